#include "app/import_dialog.h"

#include "app/sound_conversion.h"
#include "app/waveform_view.h"
#include "audio/wav_image.h"
#include "core/operation_error.h"
#include "image/image_format.h"
#include "table/recording_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

enum SourceColumn { ColSource, ColFormat, ColLength, ColChannels, ColRate, ColTarget, ColBytes };

const QString kPlayText = QStringLiteral("▶ Прослушать");
const QString kStopText = QStringLiteral("■ Остановить");

QString lengthText(int64_t ms)
{
    if (ms < 60'000)
        return QStringLiteral("%1 с").arg(QLocale().toString(double(ms) / 1000, 'f', 1));
    return QStringLiteral("%1:%2").arg(ms / 60'000).arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
}

QString channelsText(int channels)
{
    if (channels == 1)
        return QStringLiteral("моно");
    if (channels == 2)
        return QStringLiteral("стерео");
    return QString::number(channels);
}

int64_t msOfSamples(int64_t samples)
{
    return samples * 1000 / kRecordingSampleRate;
}

// The WAV image the preview plays, as the device would play the recording.
QByteArray wavImageOf(const EncodedRecording &recording)
{
    WavImageBuilder builder(recording.header.sampleCount, recording.header.encodingType);
    builder.feed(recording.data.constData(),
                 std::min<qint64>(recording.data.size(), builder.bytesWanted()));
    return builder.finish();
}

void setCell(QTableWidget *list, int row, int column, const QString &text, const QString &hint = {})
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(hint.isEmpty() ? text : hint);
    list->setItem(row, column, item);
}

} // namespace

ImportDialog::ImportDialog(ImportPlan plan, const RecordingTable &table,
                           const DeviceProfile &profile, Prompts &prompts, QWidget *parent)
    : QDialog(parent),
      plan_(std::move(plan)),
      table_(table),
      profile_(profile),
      prompts_(prompts)
{
    setObjectName(QStringLiteral("ImportDialog"));
    // In the window's family, as the other dialogs.
    if (parent) {
        QFont family = font();
        family.setFamily(parent->font().family());
        setFont(family);
    }
    createControls();
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    showChoice();
    fillSourceList();
    connectControls();
    refresh();
    startReading();
}

// The workers use the members below; they end first.
ImportDialog::~ImportDialog()
{
    converter_.stopAndWait();
    previewer_.stopAndWait();
    reader_.stopAndWait();
    soundOut_.stop();
}

void ImportDialog::connectControls()
{
    connect(sourceList, &QTableWidget::itemSelectionChanged, this, [this] {
        stopPlaying();
        showWaveform();
    });
    connect(encodingBox, &QComboBox::currentIndexChanged, this, &ImportDialog::settingsChanged);
    connect(normalizeBox, &QCheckBox::toggled, this, &ImportDialog::settingsChanged);
    connect(trimBox, &QCheckBox::toggled, this, &ImportDialog::settingsChanged);
    connect(trimLevel, &QDoubleSpinBox::valueChanged, this, &ImportDialog::settingsChanged);
    connect(intoFolder, &QRadioButton::toggled, this, &ImportDialog::targetPlaceChanged);
    connect(folderButton, &QPushButton::clicked, this, &ImportDialog::chooseFolder);
    connect(playButton, &QPushButton::clicked, this, &ImportDialog::playClicked);
    connect(convertButton, &QPushButton::clicked, this, &ImportDialog::convert);
    connect(closeButton, &QPushButton::clicked, this, &ImportDialog::reject);
    connect(progressTimer_, &QTimer::timeout, this,
            [this] { progressBar->setValue(convertedPermille_); });
}

// The controls show the choice the plan came with.
void ImportDialog::showChoice()
{
    const ImportChoice &choice = plan_.choice;
    encodingBox->setCurrentIndex(static_cast<int>(choice.settings.encoding));
    normalizeBox->setChecked(choice.settings.normalize);
    trimBox->setChecked(choice.settings.trimBelowDbfs.has_value());
    trimLevel->setValue(choice.settings.trimBelowDbfs.value_or(kDefaultTrimDbfs));
    (choice.folder.isEmpty() ? besideSources : intoFolder)->setChecked(true);
    folderLabel->setText(QDir::toNativeSeparators(choice.folder));
    playButton->setText(kPlayText);
}

void ImportDialog::fillSourceList()
{
    sourceList->setRowCount(static_cast<int>(plan_.sources.size()));
    for (int row = 0; row < sourceList->rowCount(); ++row)
        showSourceRow(row);
    sourceList->resizeColumnsToContents();
    sourceList->selectRow(0);
}

void ImportDialog::showSourceRow(int row)
{
    const auto source = static_cast<size_t>(row);
    const ImportSource &sound = plan_.sources[source];
    const SoundFileInfo &info = sound.info;
    setCell(sourceList, row, ColSource, QFileInfo(sound.path).fileName(),
            QDir::toNativeSeparators(sound.path));
    setCell(sourceList, row, ColFormat, info.format,
            info.format + QStringLiteral(", ") + info.codec);
    const int64_t ms =
        sound.overview ? msOfSamples(sound.overview->sampleCount()) : info.durationMs;
    setCell(sourceList, row, ColLength, lengthText(ms));
    setCell(sourceList, row, ColChannels, channelsText(info.channels));
    setCell(sourceList, row, ColRate, QStringLiteral("%1 Гц").arg(info.sampleRate));
    const QString target = plan_.targetOf(source);
    setCell(sourceList, row, ColTarget, QFileInfo(target).fileName(),
            QDir::toNativeSeparators(target));
    if (!sound.problem.isEmpty()) {
        setCell(sourceList, row, ColBytes, QStringLiteral("не читается"), sound.problem);
        for (int column = 0; column < sourceList->columnCount(); ++column)
            sourceList->item(row, column)->setForeground(Qt::red);
        return;
    }
    // Until the sound is read, its size is reckoned from the container's
    // duration, and trimming is not counted yet.
    const QString bytes = QString::number(plan_.deviceBytes(source)) + QStringLiteral(" байт");
    setCell(sourceList, row, ColBytes, sound.overview ? bytes : QStringLiteral("≈ ") + bytes);
}

void ImportDialog::settingsChanged()
{
    ImportSettings &settings = plan_.choice.settings;
    settings.encoding = static_cast<Encoding>(encodingBox->currentIndex());
    settings.normalize = normalizeBox->isChecked();
    settings.trimBelowDbfs =
        trimBox->isChecked() ? std::optional(trimLevel->value()) : std::nullopt;
    trimLevel->setEnabled(trimBox->isChecked());
    // What plays no longer matches the choice.
    stopPlaying();
    refresh();
}

void ImportDialog::targetPlaceChanged()
{
    if (intoFolder->isChecked() && plan_.choice.folder.isEmpty()) {
        chooseFolder();
        if (plan_.choice.folder.isEmpty())
            besideSources->setChecked(true);
        return;
    }
    if (besideSources->isChecked())
        plan_.choice.folder.clear();
    folderLabel->setText(QDir::toNativeSeparators(plan_.choice.folder));
    refresh();
}

void ImportDialog::chooseFolder()
{
    Prompts::FileDialog dialog;
    dialog.title = QStringLiteral("Папка для записей");
    dialog.folder = plan_.choice.folder.isEmpty()
                        ? QFileInfo(plan_.sources.front().path).absolutePath()
                        : plan_.choice.folder;
    const QString folder = prompts_.chooseFolder(dialog);
    if (folder.isEmpty())
        return;
    plan_.choice.folder = QDir::cleanPath(folder);
    intoFolder->setChecked(true);
    folderLabel->setText(QDir::toNativeSeparators(plan_.choice.folder));
    refresh();
}

void ImportDialog::refresh()
{
    for (int row = 0; row < sourceList->rowCount(); ++row)
        showSourceRow(row);
    showFit();
    showWaveform();
}

void ImportDialog::showFit()
{
    const TableFit fit = plan_.fitAfterAdding(table_, profile_);
    const VolumeLabels volume = volumeLabelsOf(fit.totals, profile_.maxVolume);
    const QString counts = QStringLiteral("записей %1 из %2, объем %3 из %4 байт")
                               .arg(fit.totals.numberedCount)
                               .arg(profile_.maxRecords)
                               .arg(volume.used, volume.max);
    const bool fits = fit.check == LimitCheck::Passed;
    fitLabel->setText(fits ? QStringLiteral("С новыми записями в таблице %1; свободно %2 байт.")
                                 .arg(counts, volume.free)
                           : QStringLiteral("Таблица не поместится в устройство: %1 (%2).")
                                 .arg(limitMessage(fit.check).toLower(), counts));
    QPalette palette = fitLabel->palette();
    palette.setColor(QPalette::WindowText, fits ? QColor(0, 0, 0) : QColor(255, 0, 0));
    fitLabel->setPalette(palette);
}

int ImportDialog::selectedSource() const
{
    const QList<QTableWidgetSelectionRange> ranges = sourceList->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

void ImportDialog::showWaveform()
{
    const int row = selectedSource();
    if (row < 0) {
        waveform->setSound(nullptr, {});
        return;
    }
    const ImportSource &sound = plan_.sources[static_cast<size_t>(row)];
    if (!sound.overview) {
        waveform->setSound(nullptr, {},
                           sound.problem.isEmpty() ? QStringLiteral("Звук читается...")
                                                   : sound.problem);
        return;
    }
    waveform->setSound(&*sound.overview,
                       sound.overview->keptSpan(plan_.choice.settings.trimBelowDbfs));
}

// Reads every sound once, for its picture and its exact length.
void ImportDialog::startReading()
{
    QStringList paths;
    for (const ImportSource &source : plan_.sources)
        paths << source.path;
    reader_.start(
        [this, paths] {
            for (qsizetype i = 0; i < paths.size(); ++i) {
                const auto source = static_cast<size_t>(i);
                try {
                    const std::vector<int16_t> samples =
                        readSoundFile(paths[i], kField24Limit - 1,
                                      [this](int64_t, int64_t) { reader_.throwIfStopped(); });
                    reader_.post([this, source, overview = SoundOverview(samples)]() mutable {
                        sourceRead(source, std::move(overview));
                    });
                } catch (const OperationError &error) {
                    reader_.post([this, source, problem = error.message()] {
                        sourceUnreadable(source, problem);
                    });
                } catch (const std::bad_alloc &) {
                    reader_.post([this, source] {
                        sourceUnreadable(source,
                                         QStringLiteral("Не хватает памяти, чтобы прочесть звук"));
                    });
                }
            }
        },
        [](std::exception_ptr) {});
}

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

void ImportDialog::startConversion()
{
    std::vector<SoundConversion> conversions;
    for (size_t i = 0; i < plan_.sources.size(); ++i)
        conversions.push_back({plan_.sources[i].path, plan_.targetOf(i)});
    const QStringList targets = plan_.targets();
    setConverting(true);
    converter_.start(
        [this, conversions, settings = plan_.choice.settings] {
            convertSounds(conversions, settings, [this](double share) {
                converter_.throwIfStopped();
                convertedPermille_ = static_cast<int>(share * 1000);
            });
        },
        [this, targets](std::exception_ptr failure) { conversionEnded(failure, targets); });
}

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
    for (QWidget *control : std::initializer_list<QWidget *>{
             sourceList, playButton, encodingBox, normalizeBox, trimBox, trimLevel, besideSources,
             intoFolder, folderButton, convertButton})
        control->setEnabled(!converting);
    trimLevel->setEnabled(!converting && trimBox->isChecked());
    closeButton->setText(converting ? QStringLiteral("Остановить") : QStringLiteral("Отмена"));
    progressBar->setVisible(converting);
    convertedPermille_ = 0;
    progressBar->setValue(0);
    if (converting) {
        statusLabel->setText(QStringLiteral("Звуки переводятся в записи..."));
        progressTimer_->start();
    } else {
        progressTimer_->stop();
    }
}

void ImportDialog::reject()
{
    if (converter_.running()) {
        converter_.requestStop();
        return;
    }
    stopPlaying();
    reader_.stopAndWait();
    QDialog::reject();
}

void ImportDialog::playClicked()
{
    if (!playingImage_.isNull() || previewer_.running()) {
        stopPlaying();
        return;
    }
    const int row = selectedSource();
    if (row < 0)
        return;
    playButton->setText(kStopText);
    statusLabel->setText(QStringLiteral("Звук готовится к прослушиванию..."));
    previewer_.start(
        [this, path = plan_.sources[static_cast<size_t>(row)].path,
         settings = plan_.choice.settings] {
            const PreparedSound sound = prepareSound(
                path, settings, [this](int64_t, int64_t) { previewer_.throwIfStopped(); });
            const EncodedRecording recording = encodeRecording(
                sound, settings.encoding, [this](int64_t) { previewer_.throwIfStopped(); });
            previewer_.post([this, image = wavImageOf(recording)] { startPlaying(image); });
        },
        [this](std::exception_ptr failure) { playingEnded(failure); });
}

void ImportDialog::startPlaying(const QByteArray &image)
{
    playingImage_ = image;
    soundOut_.playLooped(playingImage_);
    statusLabel->setText(QStringLiteral("Звучит так, как сыграет устройство"));
}

void ImportDialog::playingEnded(std::exception_ptr failure)
{
    if (!failure)
        return;
    stopPlaying();
    if (const QString text = failureText(failure); !text.isEmpty())
        showError(text);
}

void ImportDialog::stopPlaying()
{
    const bool wasPlaying = previewer_.running() || !playingImage_.isNull();
    previewer_.stopAndWait();
    soundOut_.stop();
    if (wasPlaying)
        statusLabel->clear();
    playingImage_ = QByteArray();
    playButton->setText(kPlayText);
}

QString ImportDialog::status() const
{
    return statusLabel->text();
}

void ImportDialog::showError(const QString &text)
{
    prompts_.message({text, QStringLiteral("Ошибка"), Prompts::Icon::Error});
}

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
