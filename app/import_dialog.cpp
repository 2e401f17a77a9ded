/*
 * Holds an ImportPlan and keeps the dialog's controls in step with it. A change to a control
 * writes into plan_.choice, and refresh() then redraws every source row, the fit label and the
 * waveform from the plan. Three BackgroundWork objects read, convert and preview away from the
 * dialog's thread, and the destructor stops all three before the members they use are destroyed.
 * The constructor's order matters: controls are made, the plan's choice is shown and the rows are
 * filled before the signals are connected, so that setting them up fires no handler.
 */
#include "app/import_dialog.h"

#include "app/waveform_view.h"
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

// Under a minute gives seconds with one decimal in the user's locale, such as 4500 ms giving "4,5
// с" or "4.5 с". Longer gives minutes and padded seconds, such as 125000 ms giving 2 and 125 % 60
// = 5, shown as "2:05".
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
    // Any count other than one or two shows as the bare number.
    return QString::number(channels);
}

void setCell(QTableWidget *list, int row, int column, const QString &text, const QString &hint = {})
{
    auto *item = new QTableWidgetItem(text);
    // The tooltip repeats the cell's text unless a fuller hint, such as the whole path, is given.
    item->setToolTip(hint.isEmpty() ? text : hint);
    // setItem gives the table ownership of the new item.
    list->setItem(row, column, item);
}

} // namespace

ImportDialog::ImportDialog(ImportPlan plan, const RecordingTable &table,
                           const DeviceProfile &profile, std::shared_ptr<SoundOutput> soundOut,
                           Prompts &prompts, QWidget *parent)
    : QDialog(parent),
      plan_(std::move(plan)),
      table_(table),
      profile_(profile),
      prompts_(prompts),
      soundOut_(std::move(soundOut))
{
    setObjectName(QStringLiteral("ImportDialog"));
    // In the window's family, as the other dialogs.
    if (parent) {
        // Only the family is taken from the parent, so the dialog keeps its own size and other
        // font settings.
        QFont family = font();
        family.setFamily(parent->font().family());
        setFont(family);
    }
    createControls();
    // The worker writes only the atomic convertedPermille_, and this timer copies it into the bar
    // on the dialog's thread every 100 ms.
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    showChoice();
    fillSourceList();
    connectControls();
    refresh();
    // Reading starts last, once the rows and controls its results update are in place.
    startReading();
}

// The workers use the members below; they end first.
ImportDialog::~ImportDialog()
{
    converter_.stopAndWait();
    previewer_.stopAndWait();
    reader_.stopAndWait();
    // The output is shared and can outlive the dialog, so anything still playing is stopped here.
    soundOut_->stop();
}

void ImportDialog::connectControls()
{
    connect(sourceList, &QTableWidget::itemSelectionChanged, this, [this] {
        // What plays belongs to the previously selected source.
        stopPlaying();
        showWaveform();
    });
    connect(encodingBox, &QComboBox::currentIndexChanged, this, &ImportDialog::settingsChanged);
    connect(normalizeBox, &QCheckBox::toggled, this, &ImportDialog::settingsChanged);
    connect(trimBox, &QCheckBox::toggled, this, &ImportDialog::settingsChanged);
    connect(trimLevel, &QDoubleSpinBox::valueChanged, this, &ImportDialog::settingsChanged);
    // Only intoFolder's toggle is connected: the two radio buttons share a group and exclude each
    // other, so any switch between them toggles intoFolder and reaches this one handler.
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
    // The index maps straight onto Encoding because createSettingsPart adds the type names in the
    // encoding types' order.
    encodingBox->setCurrentIndex(static_cast<int>(choice.settings.encoding));
    normalizeBox->setChecked(choice.settings.normalizing != Normalizing::Off);
    trimBox->setChecked(choice.settings.trimBelowDbfs.has_value());
    // With no trim level in the choice, the spin box still shows kDefaultTrimDbfs, so ticking the
    // box starts from that value.
    trimLevel->setValue(choice.settings.trimBelowDbfs.value_or(kDefaultTrimDbfs));
    trimLevel->setEnabled(trimBox->isChecked());
    (choice.folder.isEmpty() ? besideSources : intoFolder)->setChecked(true);
    folderLabel->setText(QDir::toNativeSeparators(choice.folder));
    playButton->setText(kPlayText);
}

void ImportDialog::fillSourceList()
{
    sourceList->setRowCount(static_cast<int>(plan_.sources.size()));
    for (int row = 0; row < sourceList->rowCount(); ++row)
        showSourceRow(row);
    // The signals are not connected yet, so this selection draws no waveform; the refresh() in the
    // constructor draws it.
    sourceList->selectRow(0);
}

void ImportDialog::showSourceRow(int row)
{
    const auto source = static_cast<size_t>(row);
    // row must be within plan_.sources, which sets the row count.
    const ImportSource &sound = plan_.sources[source];
    const SoundFileInfo &info = sound.info;
    setCell(sourceList, row, ColSource, QFileInfo(sound.path).fileName(),
            QDir::toNativeSeparators(sound.path));
    // The codec is told when the format's name does not tell it ("WAV, ИКМ 16 бит").
    setCell(sourceList, row, ColFormat, info.format,
            info.format.contains(info.codec) ? info.format
                                             : info.format + QStringLiteral(", ") + info.codec);
    // Once the sound is read, the length comes from its sample count; before that, from the
    // duration the container reports.
    const int64_t ms =
        sound.overview ? int64_t(msOfSamples(sound.overview->sampleCount())) : info.durationMs;
    setCell(sourceList, row, ColLength, lengthText(ms));
    setCell(sourceList, row, ColChannels, channelsText(info.channels));
    setCell(sourceList, row, ColRate, QStringLiteral("%1 Гц").arg(info.sampleRate));
    const QString target = plan_.targetOf(source);
    setCell(sourceList, row, ColTarget, QFileInfo(target).fileName(),
            QDir::toNativeSeparators(target));
    // An unreadable source shows in red across all its cells, with no size and with its problem as
    // the size cell's tooltip.
    if (!sound.problem.isEmpty()) {
        setCell(sourceList, row, ColBytes, QStringLiteral("не читается"), sound.problem);
        // Every cell in the row was set just above, so item() finds one in each column.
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
    // Only Each is set when the box is ticked, while showChoice ticks it for any mode other than
    // Off.
    settings.normalizing = normalizeBox->isChecked() ? Normalizing::Each : Normalizing::Off;
    settings.trimBelowDbfs =
        trimBox->isChecked() ? std::optional(trimLevel->value()) : std::nullopt;
    trimLevel->setEnabled(trimBox->isChecked());
    // What plays no longer matches the choice.
    stopPlaying();
    refresh();
}

void ImportDialog::targetPlaceChanged()
{
    // Choosing a folder target with no folder yet opens the prompt. If that is cancelled,
    // besideSources is checked, which toggles intoFolder off and re-enters here to clear the label
    // and refresh.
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
    // The prompt starts in the current folder or, without one, in the first source's folder, so
    // front() needs at least one source.
    dialog.folder = plan_.choice.folder.isEmpty()
                        ? QFileInfo(plan_.sources.front().path).absolutePath()
                        : plan_.choice.folder;
    const QString folder = prompts_.chooseFolder(dialog);
    // A cancelled prompt returns an empty name and leaves the choice as it was.
    if (folder.isEmpty())
        return;
    plan_.choice.folder = QDir::cleanPath(folder);
    // If intoFolder was not checked yet, this re-enters targetPlaceChanged, which now finds a
    // folder set and refreshes as well.
    intoFolder->setChecked(true);
    folderLabel->setText(QDir::toNativeSeparators(plan_.choice.folder));
    refresh();
}

void ImportDialog::refresh()
{
    // Every row is redrawn because target names and device sizes depend on the whole choice.
    for (int row = 0; row < sourceList->rowCount(); ++row)
        showSourceRow(row);
    showFit();
    showWaveform();
}

void ImportDialog::showFit()
{
    // The fit counts the table's recordings together with every source under the current settings.
    const TableFit fit = plan_.fitAfterAdding(table_, profile_);
    const VolumeLabels volume = volumeLabelsOf(fit.totals, profile_.maxVolume);
    const QString counts = QStringLiteral("записей %1 из %2, объем %3 из %4 байт")
                               .arg(fit.totals.numberedCount)
                               .arg(profile_.maxRecords)
                               .arg(volume.used, volume.max);
    // Any check other than Passed shows limitMessage's reason, lowercased to sit inside the
    // sentence, with the label in red.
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
    // Selection is of single whole rows, so the top row of the first range is the selected source;
    // -1 means nothing is selected.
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
    // Until its reading ends a source has no overview, and the view shows either a reading note or
    // the source's problem.
    if (!sound.overview) {
        waveform->setSound(nullptr, {},
                           sound.problem.isEmpty() ? QStringLiteral("Звук читается...")
                                                   : sound.problem);
        return;
    }
    // The kept span follows the trim level, so changing it redraws the span on the next refresh.
    waveform->setSound(&*sound.overview,
                       sound.overview->keptSpan(plan_.choice.settings.trimBelowDbfs));
}

QString ImportDialog::status() const
{
    return statusLabel->text();
}

void ImportDialog::showError(const QString &text)
{
    prompts_.message({text, QStringLiteral("Ошибка"), Prompts::Icon::Error});
}
