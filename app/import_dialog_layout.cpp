// The import dialog's controls and their places.
#include "app/import_dialog.h"
#include "app/waveform_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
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

#include <algorithm>

namespace {

const QStringList kSourceColumns{
    QStringLiteral("Звуковой файл"), QStringLiteral("Формат"),  QStringLiteral("Длина"),
    QStringLiteral("Каналы"),        QStringLiteral("Частота"), QStringLiteral("Запись"),
    QStringLiteral("В устройстве"),
};

// Room around each label, a character on either side, so that no label
// touches its column's lines.
class RoomyHeader : public QHeaderView
{
public:
    explicit RoomyHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        size.rwidth() += 2 * fontMetrics().averageCharWidth();
        return size;
    }
};

// A column sized to its cells keeps a character's room after the longest.
class RoomyList : public QTableWidget
{
public:
    RoomyList(int columns, QWidget *parent) : QTableWidget(0, columns, parent) {}

protected:
    int sizeHintForColumn(int column) const override
    {
        return QTableWidget::sizeHintForColumn(column) + fontMetrics().averageCharWidth();
    }
};

// Gives the list's first column the room the others leave, and never less
// than its names and label need: a long name makes the list scroll sideways
// rather than cut the label.
class FirstColumnFiller : public QObject
{
public:
    explicit FirstColumnFiller(QTableView *list) : QObject(list), list_(list)
    {
        list->viewport()->installEventFilter(this);
        connect(list->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section) {
            if (section != 0)
                fill();
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fill();
        return false;
    }

private:
    void fill()
    {
        QHeaderView *header = list_->horizontalHeader();
        int others = 0;
        for (int section = 1; section < header->count(); ++section)
            others += header->sectionSize(section);
        const QAbstractItemView *view = list_; // where sizeHintForColumn() is public
        const int needed = std::max(view->sizeHintForColumn(0), header->sectionSizeHint(0));
        header->resizeSection(0, std::max(needed, list_->viewport()->width() - others));
    }

    QTableView *list_;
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

    // The progress shows in the room it keeps beside the buttons, and the
    // close button is as wide for "Остановить" as for "Отмена": nothing
    // moves when a conversion starts or ends.
    auto *buttons = new QHBoxLayout;
    statusLabel = new QLabel(this);
    buttons->addWidget(statusLabel);
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 1000);
    progressBar->setTextVisible(false);
    QSizePolicy keptPlace = progressBar->sizePolicy();
    keptPlace.setRetainSizeWhenHidden(true);
    progressBar->setSizePolicy(keptPlace);
    progressBar->hide();
    buttons->addWidget(progressBar, 1);
    convertButton = new QPushButton(QStringLiteral("Перевести и добавить"), this);
    convertButton->setDefault(true);
    closeButton = new QPushButton(kStopConversionText, this);
    const int stopWidth = closeButton->sizeHint().width();
    closeButton->setText(kCloseText);
    closeButton->setMinimumWidth(std::max(stopWidth, closeButton->sizeHint().width()));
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
    sourceList = new RoomyList(static_cast<int>(kSourceColumns.size()), part);
    sourceList->setHorizontalHeader(new RoomyHeader(sourceList));
    // A selected row leaves the labels as they are, not all of them bold.
    sourceList->horizontalHeader()->setHighlightSections(false);
    sourceList->setHorizontalHeaderLabels(kSourceColumns);
    sourceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    sourceList->setSelectionMode(QAbstractItemView::SingleSelection);
    sourceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sourceList->verticalHeader()->hide();
    // Each column as wide as its contents, as they change while the sounds
    // are read; the sound's name takes the room left.
    sourceList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sourceList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    new FirstColumnFiller(sourceList);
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
