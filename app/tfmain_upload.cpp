// Handlers of the upload: starting it, the watchdog and its ends.
#include "app/tfmain.h"

#include "app/connection_status.h"
#include "image/image_fit.h"
#include "link/posted_upload_events.h"
#include "link/upload_texts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// The progress bar counts in int: a file beyond its range is shown in
// coarser units.
int barUnits(int64_t bytes, int64_t length)
{
    int shift = 0;
    while ((length >> shift) > std::numeric_limits<int>::max())
        ++shift;
    return int(bytes >> shift);
}

} // namespace

void TFmain::createUploadComponents()
{
    OD_bin.filter = QStringLiteral("*.bin; *.bkr (*.bin *.bkr)");
    // The home folder stands in for the root of the system drive.
    OD_bin.folder = QDir::homePath();
    OD_bin.place = QStringLiteral("images");
    upload_.events = std::make_unique<PostedUploadEvents>(
        *this, UploadHandlers{[this](UploadProgress progress) { showUploadProgress(progress); },
                              [this] { uploadCompleted(); }, [this] { uploadCancelled(); },
                              [this](const QString &problem) {
                                  uploadFailed(problem, Prompts::Icon::Error);
                              }});
}

void TFmain::B_recClick()
{
    StopPreview();
    if (tempDir_.isEmpty()) {
        prompts_.message({QStringLiteral("Не удалось создать временную папку для образа: %1")
                              .arg(imageFolder_.errorString()),
                          QStringLiteral("Ошибка"), Prompts::Icon::Error});
        return;
    }
    const QString path = tempDir_ + QStringLiteral("romsound.bkr");
    // The image is built before the device is asked for, so a refused
    // upload still leaves it there.
    if (BuildTableImage(path))
        guarded([&] { StartUpload(path); });
}

void TFmain::B_binClick()
{
    StopPreview();
    const QString path = prompts_.openFile(OD_bin);
    if (!path.isEmpty())
        guarded([&] {
            if (imageFitsOrUserInsists(path))
                StartUpload(path);
        });
}

// A device of the other model takes none of this model's packets: the
// upload would end in "Сбой передачи" after seconds.
bool TFmain::otherModelOrUserInsists()
{
    const std::optional<QString> other = otherModelConnected();
    if (!other)
        return true;
    const QString chosen = modelButton(chosenModel())->text();
    return userInsistsDespite(
        QStringLiteral("Подключено устройство %1, а выбрана модель %2: заливка в него, скорее "
                       "всего, не удастся.")
            .arg(*other, chosen));
}

// A file that is no image, or one the device cannot hold, would go out as
// happily as any other and end in "Заливка завершена".
bool TFmain::imageFitsOrUserInsists(const QString &path)
{
    const QString problem = imageFitProblem(path, table_.profile);
    return problem.isEmpty() || userInsistsDespite(problem);
}

bool TFmain::userInsistsDespite(const QString &problem)
{
    const Prompts::Message warning{problem + QStringLiteral("\n\nЗалить все равно?"),
                                   QStringLiteral("Ошибка"), Prompts::Icon::Warning,
                                   Prompts::Buttons::OkCancel, Prompts::Answer::Cancel};
    return prompts_.message(warning) == Prompts::Answer::Ok;
}

// A file that cannot be opened, or packets the device profile cannot
// carry, end the start here with a message; nothing is sent.
void TFmain::StartUpload(const QString &path)
{
    const QString caption = QStringLiteral("Ошибка");
    if (link_.deviceState == DeviceState::NotRecognised) {
        prompts_.message({deviceNotReadyText(), caption, Prompts::Icon::Error});
        return;
    }
    if (const QString problem = blockSizeProblem(table_.profile.blockSize); !problem.isEmpty()) {
        prompts_.message({problem, caption, Prompts::Icon::Error});
        return;
    }
    if (!otherModelOrUserInsists())
        return;
    const Prompts::Message confirmation{QStringLiteral("Подтвердите заливку"),
                                        QStringLiteral("Ожидание"), Prompts::Icon::Information,
                                        Prompts::Buttons::OkCancel, Prompts::Answer::Cancel};
    if (prompts_.message(confirmation) != Prompts::Answer::Ok)
        return;

    releaseWorker();
    std::unique_ptr<QIODevice> file = openUploadFile(path);
    const int64_t length = file->size();
    upload_.session = std::make_unique<UploadSession>(*link_.port, table_.profile, std::move(file),
                                                      *upload_.events);

    showStatusPlate(QStringLiteral("Заливка"));
    // An empty file keeps a range: 0 to 0 would turn the bar into a busy indicator.
    progressb1->setRange(0, std::max(1, barUnits(length, length)));
    progressb1->setValue(0);
    SetTransferState();
    B_rec->hide();
    B_abort->show();
    B_abort->setFocus(); // the controls that had it are off
    // The countdown to the watchdog's failure shows until the first packet is out.
    ST_wait->setText(QString::number(upload_.session->ticksLeft()));
    ST_wait->show();
    Timer2->stop();
    Timer1->start();
}

void TFmain::Timer1Timer()
{
    if (!upload_.session)
        return;
    const WatchdogStep step = upload_.session->tick();
    if (step == WatchdogStep::Over)
        return; // its end is on its way
    if (step == WatchdogStep::Failed) {
        ST_wait->hide(); // no 0 counted down behind the failure's box
        uploadFailed(upload_.session->failureText(), Prompts::Icon::Warning);
        return;
    }
    ST_wait->setText(QString::number(upload_.session->ticksLeft()));
    if (progressb1->value() != 0)
        ST_wait->hide();
}

void TFmain::showUploadProgress(UploadProgress progress)
{
    progressb1->setValue(barUnits(progress.sent, progress.length));
    Connection->setText(uploadedText(progress.percent()));
}

// The port stays open; the label keeps the last percentage until the next
// presence poll.
void TFmain::uploadCompleted()
{
    hideUploadStatus();
    Timer1->stop();
    prompts_.message(
        {uploadCompletedText(), QStringLiteral("Сообщение"), Prompts::Icon::Information});
    SetIdleState();
    progressb1->setValue(0);
    Timer2->start();
}

// The device closed the port with its cancel: the device is forgotten.
void TFmain::uploadCancelled()
{
    closePort();
    showConnection(cancelledStatus());
    hideUploadStatus();
    Timer1->stop();
    prompts_.message({uploadCancelledText(), QStringLiteral("Ошибка"), Prompts::Icon::Error});
    SetIdleState();
    Timer2->start();
}

// The watchdog gave up, or the file could not be read; the port stays open.
void TFmain::uploadFailed(const QString &text, Prompts::Icon icon)
{
    Timer1->stop();
    releaseWorker();
    // What the worker handed over before it ended is shown before the idle state.
    upload_.events->deliverQueued();
    prompts_.message({text, QStringLiteral("Ошибка"), icon});
    hideUploadStatus();
    SetIdleState();
    Timer2->start();
}

void TFmain::hideUploadStatus()
{
    StaticT1->hide();
    StaticT2->hide();
    ST_wait->hide();
    B_abort->hide();
    B_rec->show();
}

// Stopped by the user: the device keeps the packets it took, and the port
// stays open for the next try.
void TFmain::B_abortClick()
{
    if (!uploadUnderWay() || !userWantsUploadStopped())
        return;
    if (!uploadUnderWay())
        return; // it ended while the question was open, and said so
    abandonUpload();
    hideUploadStatus();
    showConnection(stoppedStatus());
    SetIdleState();
    Timer2->start();
}

bool TFmain::userWantsUploadStopped()
{
    const Prompts::Message question{QStringLiteral("Заливка не завершена. Прервать?"),
                                    QStringLiteral("Ожидание"), Prompts::Icon::Warning,
                                    Prompts::Buttons::YesNo, Prompts::Answer::No};
    return prompts_.message(question) == Prompts::Answer::Yes;
}

bool TFmain::uploadUnderWay() const
{
    return upload_.session && !upload_.session->over();
}

void TFmain::closeEvent(QCloseEvent *event)
{
    if (uploadUnderWay() && !userWantsUploadStopped()) {
        event->ignore();
        return;
    }
    abandonUpload();
    saveWindowPlace();
    event->accept();
}

void TFmain::closeOnSignal()
{
    abandonUpload();
    close();
    // A dialog still open runs an event loop of its own, and so does the
    // question of a close under way, which would refuse this close.
    QCoreApplication::exit(0);
}

// The worker ends after the packet it is sending, so the device never gets
// half a packet; no end of transmission goes out, so it does not take the
// part it has for a whole image. What the worker handed over is dropped:
// the window is going.
void TFmain::abandonUpload()
{
    Timer1->stop();
    releaseWorker();
    upload_.events->dropQueued();
}

// Waits for the worker of the last upload to end and frees it with the
// rest of that upload; a step under way ends within a read time-out.
void TFmain::releaseWorker()
{
    upload_.session.reset();
}
