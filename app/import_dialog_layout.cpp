// The import dialog's controls and their places.
#include "app/import_dialog.h"
#include "app/waveform_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QStringList kSourceColumns{
    QStringLiteral("Звуковой файл"), QStringLiteral("Формат"),  QStringLiteral("Длина"),
    QStringLiteral("Каналы"),        QStringLiteral("Частота"), QStringLiteral("Запись"),
    QStringLiteral("В устройстве"),
};

} // namespace

void ImportDialog::createControls()
{
    setWindowTitle(QStringLiteral("Перевод звуковых файлов в записи"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createSourcesPart(), 1);
    auto *choices = new QHBoxLayout;
    choices->addWidget(createSettingsPart());
    choices->addWidget(createTargetPart(), 1);
    layout->addLayout(choices);

    fitLabel = new QLabel(this);
    fitLabel->setWordWrap(true);
    layout->addWidget(fitLabel);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 1000);
    progressBar->setTextVisible(false);
    progressBar->hide();
    layout->addWidget(progressBar);

    auto *buttons = new QHBoxLayout;
    statusLabel = new QLabel(this);
    buttons->addWidget(statusLabel, 1);
    convertButton = new QPushButton(QStringLiteral("Перевести и добавить"), this);
    convertButton->setDefault(true);
    closeButton = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addWidget(convertButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    resize(860, 600);
}

QWidget *ImportDialog::createSourcesPart()
{
    auto *part = new QWidget(this);
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    sourceList = new QTableWidget(0, static_cast<int>(kSourceColumns.size()), part);
    sourceList->setHorizontalHeaderLabels(kSourceColumns);
    sourceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sourceList->setSelectionMode(QAbstractItemView::SingleSelection);
    sourceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sourceList->verticalHeader()->hide();
    sourceList->horizontalHeader()->setStretchLastSection(true);
    sourceList->setMinimumHeight(120);
    layout->addWidget(sourceList, 1);

    waveform = new WaveformView(part);
    playButton = new QPushButton(part);
    playButton->setToolTip(QStringLiteral("Прослушать выбранный звук так, как его сыграет "
                                          "устройство"));
    auto *picture = new QHBoxLayout;
    picture->addWidget(waveform, 1);
    picture->addWidget(playButton, 0, Qt::AlignTop);
    layout->addLayout(picture, 1);
    return part;
}

QWidget *ImportDialog::createSettingsPart()
{
    auto *group = new QGroupBox(QStringLiteral("Запись"), this);
    auto *layout = new QVBoxLayout(group);
    encodingBox = new QComboBox(group);
    for (int type = 0; type < 3; ++type)
        encodingBox->addItem(typeNameOf(type));
    auto *encoding = new QHBoxLayout;
    encoding->addWidget(new QLabel(QStringLiteral("Кодирование:"), group));
    encoding->addWidget(encodingBox, 1);
    layout->addLayout(encoding);

    normalizeBox = new QCheckBox(QStringLiteral("Нормализовать (пик до %1 дБ)")
                                     .arg(QLocale().toString(kNormalizedPeakDbfs, 'f', 1)),
                                 group);
    layout->addWidget(normalizeBox);
    trimBox = new QCheckBox(QStringLiteral("Обрезать тишину тише"), group);
    trimLevel = new QDoubleSpinBox(group);
    trimLevel->setRange(-120, -1);
    trimLevel->setDecimals(0);
    trimLevel->setSuffix(QStringLiteral(" дБ"));
    auto *trim = new QHBoxLayout;
    trim->addWidget(trimBox);
    trim->addWidget(trimLevel);
    trim->addStretch(1);
    layout->addLayout(trim);
    return group;
}

QWidget *ImportDialog::createTargetPart()
{
    auto *group = new QGroupBox(QStringLiteral("Куда записать"), this);
    auto *layout = new QVBoxLayout(group);
    besideSources =
        new QRadioButton(QStringLiteral("Рядом с каждым звуковым файлом, ИМЯ.krd"), group);
    intoFolder = new QRadioButton(QStringLiteral("В папку:"), group);
    folderLabel = new QLabel(group);
    folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    folderButton = new QPushButton(QStringLiteral("Выбрать..."), group);
    auto *folder = new QHBoxLayout;
    folder->addWidget(intoFolder);
    folder->addWidget(folderLabel, 1);
    folder->addWidget(folderButton);
    layout->addWidget(besideSources);
    layout->addLayout(folder);
    layout->addStretch(1);
    return group;
}
