// The import dialog's work on its worker threads: reading the sources,
// converting them, and making the sound the play button plays.
#include "app/import_dialog.h"

#include "app/sound_conversion.h"
#include "app/sound_output_missing.h"
#include "audio/wav_image.h"
#include "core/operation_error.h"
#include "image/image_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// The WAV image the preview plays, as the device would play the recording.
QByteArray wavImageOf(const EncodedRecording &recording)
{
    // The builder is sized from the header's sample count and encoding; bytesWanted tells how much
    // data that takes.
    WavImageBuilder builder(recording.header.sampleCount, recording.header.encodingType);
    // Feeding no more than the builder wants leaves out any data bytes beyond the header's length.
    builder.feed(recording.data.constData(),
                 std::min<qint64>(recording.data.size(), builder.bytesWanted()));
    return builder.finish();
}

} // namespace

// Reads every sound once, for its picture and its exact length.
void ImportDialog::startReading()
{
    // The paths are copied so the worker never reads plan_.sources, which sourceRead and
    // sourceUnreadable write on the dialog thread.
    QStringList paths;
    for (const ImportSource &source : plan_.sources)
        paths << source.path;
    reader_.start(
        [this, paths] {
            // Sources are read one after another, and each result is posted back with its index as
            // soon as that file is done.
            for (qsizetype i = 0; i < paths.size(); ++i) {
                const auto source = static_cast<size_t>(i);
                try {
                    SoundOverview overview;
                    // The progress callback only checks for a stop request, so a stop takes effect
                    // while a file is being read, not only between files.
                    readSoundFile(
                        paths[i], kField24Limit - 1,
                        [&overview](std::span<const int16_t> samples) { overview.add(samples); },
                        [this](int64_t, int64_t) { reader_.throwIfStopped(); });
                    // The overview is moved into the posted task, handing it whole to the dialog
                    // thread.
                    reader_.post([this, source, overview = std::move(overview)]() mutable {
                        sourceRead(source, std::move(overview));
                    });
                } catch (const OperationError &error) {
                    // The message is copied out here, since the exception does not outlive the
                    // catch block.
                    reader_.post([this, source, problem = error.message()] {
                        sourceUnreadable(source, problem);
                    });
                } catch (const std::bad_alloc &) {
                    // Running out of memory on one sound marks only that source unreadable; the
                    // loop goes on with the next.
                    reader_.post([this, source] {
                        sourceUnreadable(source,
                                         QStringLiteral("Не хватает памяти, чтобы прочесть звук"));
                    });
                }
            }
        },
        [](std::exception_ptr) {});
}

// Runs on the dialog thread; once the overview is stored, refresh shows the exact kept length
// instead of the container's estimate.
void ImportDialog::sourceRead(size_t source, SoundOverview overview)
{
    plan_.sources[source].overview = std::move(overview);
    refresh();
}

void ImportDialog::sourceUnreadable(size_t source, const QString &problem)
{
    plan_.sources[source].problem = problem;
    refresh();
}

// The checks run in order: target clashes, then the first unreadable source, and only then the
// question about replacing files, so the user is never asked to replace files for a conversion
// that would be refused.
void ImportDialog::convert()
{
    stopPlaying();
    if (const QString clash = plan_.targetClash(); !clash.isEmpty()) {
        showError(clash);
        return;
    }
    for (const ImportSource &source : plan_.sources) {
        if (!source.problem.isEmpty()) {
            showError(source.problem);
            return;
        }
    }
    const QStringList existing = plan_.existingTargets();
    if (!existing.isEmpty() && !replacingAgreed(existing))
        return;
    startConversion();
}

// No is the default answer, so the existing files are kept unless the user picks Yes.
bool ImportDialog::replacingAgreed(const QStringList &existing)
{
    QStringList names;
    for (const QString &path : existing)
        names << QDir::toNativeSeparators(path);
    const Prompts::Message question{
        QStringLiteral("Файлы записей уже есть:\n%1\n\nЗаменить их?").arg(names.join('\n')),
        QStringLiteral("Замена файлов"), Prompts::Icon::Warning, Prompts::Buttons::YesNo,
        Prompts::Answer::No};
    return prompts_.message(question) == Prompts::Answer::Yes;
}

// Conversions, targets and settings are taken before the worker starts, so later changes in the
// dialog cannot reach it.
void ImportDialog::startConversion()
{
    std::vector<SoundConversion> conversions;
    for (size_t i = 0; i < plan_.sources.size(); ++i)
        conversions.push_back({plan_.sources[i].path, plan_.targetOf(i)});
    const QStringList targets = plan_.targets();
    setConverting(true);
    converter_.start(
        [this, conversions, settings = plan_.choice.settings] {
            // Each report checks for a stop and stores the share as thousandths for progressTimer_
            // to show: 0.4567 becomes 456.
            convertSounds(conversions, settings, [this](double share) {
                converter_.throwIfStopped();
                convertedPermille_ = static_cast<int>(share * 1000);
            });
        },
        [this, targets](std::exception_ptr failure) { conversionEnded(failure, targets); });
}

// No failure means every target was written: the list is kept in written_ and the dialog closes as
// accepted. An empty failure text means the user stopped the work.
void ImportDialog::conversionEnded(std::exception_ptr failure, const QStringList &targets)
{
    setConverting(false);
    if (!failure) {
        written_ = targets;
        accept();
        return;
    }
    const QString text = failureText(failure);
    if (text.isEmpty()) {
        statusLabel->setText(QStringLiteral("Перевод остановлен, записи не созданы"));
        return;
    }
    statusLabel->setText(QStringLiteral("Записи не созданы"));
    showError(text);
}

// While converting, only stopping is possible.
void ImportDialog::setConverting(bool converting)
{
    // The close button stays enabled and becomes the stop button, because reject only asks the
    // converter to stop.
    for (QWidget *control : std::initializer_list<QWidget *>{
             sourceList, playButton, encodingBox, normalizeBox, trimBox, trimLevel, besideSources,
             intoFolder, folderButton, convertButton})
        control->setEnabled(!converting);
    // trimLevel is usable only while trimming is checked, so it is set again after the loop.
    trimLevel->setEnabled(!converting && trimBox->isChecked());
    closeButton->setText(converting ? kStopConversionText : kCloseText);
    progressBar->setVisible(converting);
    // Progress resets at both start and end, so each conversion starts its bar from zero.
    convertedPermille_ = 0;
    progressBar->setValue(0);
    if (converting) {
        statusLabel->setText(QStringLiteral("Звуки переводятся в записи..."));
        progressTimer_->start();
    } else {
        progressTimer_->stop();
    }
}

// While converting, closing only asks for a stop; the dialog stays open and conversionEnded
// reports the stop.
void ImportDialog::reject()
{
    if (converter_.running()) {
        converter_.requestStop();
        return;
    }
    stopPlaying();
    // The reader is stopped and waited for, so it no longer runs once the dialog has closed.
    reader_.stopAndWait();
    QDialog::reject();
}

void ImportDialog::playClicked()
{
    // The button toggles: a preview being prepared or a sound playing is stopped instead.
    if (!playingImage_.isNull() || previewer_.running()) {
        stopPlaying();
        return;
    }
    const int row = selectedSource();
    if (row < 0)
        return;
    playButton->setText(kStopText);
    statusLabel->setText(QStringLiteral("Звук готовится к прослушиванию..."));
    // The preview is converted with the dialog's current settings on a worker, which also builds
    // the WAV image and posts it to startPlaying.
    previewer_.start(
        [this, path = plan_.sources[static_cast<size_t>(row)].path,
         settings = plan_.choice.settings] {
            const EncodedRecording recording =
                importSound(path, settings, [this](double) { previewer_.throwIfStopped(); });
            previewer_.post([this, image = wavImageOf(recording)] { startPlaying(image); });
        },
        [this](std::exception_ptr failure) { playingEnded(failure); });
}

void ImportDialog::startPlaying(const QByteArray &image)
{
    // The state is reset before the missing-output message is shown.
    if (!soundOut_->playLooped(image)) {
        stopPlaying();
        prompts_.message(soundOutputMissing());
        return;
    }
    playingImage_ = image;
    statusLabel->setText(QStringLiteral("Звучит так, как сыграет устройство"));
}

void ImportDialog::playingEnded(std::exception_ptr failure)
{
    // A successful preview has already posted startPlaying, so nothing is left to do; a stop gives
    // empty text and no error box.
    if (!failure)
        return;
    stopPlaying();
    if (const QString text = failureText(failure); !text.isEmpty())
        showError(text);
}

void ImportDialog::stopPlaying()
{
    // Taken before stopping, since afterwards both conditions are false; the status is cleared
    // only when something was playing, so other messages stay.
    const bool wasPlaying = previewer_.running() || !playingImage_.isNull();
    previewer_.stopAndWait();
    soundOut_->stop();
    if (wasPlaying)
        statusLabel->clear();
    playingImage_ = QByteArray();
    playButton->setText(kPlayText);
}

// A stop request maps to an empty string, which the callers take as stopped by the user, with
// nothing to report.
QString ImportDialog::failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const WorkStopped &) {
        return {};
    } catch (const OperationError &error) {
        return error.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Не хватает памяти, чтобы перевести звук");
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Звук не переведен: непредвиденная ошибка");
    }
}
