// The main window's components with their texts, hints and fonts, and where
// they go: in the stored layout at its size, the table taking the room
// beyond it; below it the table gives up room first, then the right column
// packs closer. No control is smaller than its text needs in the font it
// is drawn with.
#include "app/column_fit.h"
#include "app/port_selector.h"
#include "app/text_room.h"
#include "app/tfmain.h"
#include "app/toolbar_images.h"
#include "table/recording_grid.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

// The stored layout's measures that placing keeps.
constexpr int kColumnWidth = 113;     // the right column, as wide as the logo
constexpr int kColumnMargin = 5;      // between the column and the window's right edge
constexpr int kColumnIndent = 8;      // of the column's labels and buttons
constexpr int kConnectionOutdent = 8; // the connection label reaches left of the column
constexpr int kGridLeft = 4;          // the table's left edge
constexpr int kGridTop = 53;          // the table's top edge, below the top row
constexpr int kGridBottomMargin = 32; // below the table, over the progress bar
constexpr int kBarBottomMargin = 19;  // from the progress bar's top to the window's bottom
constexpr int kBarHeight = 12;
constexpr int kGridLeastHeight = 120; // the header and a handful of rows
constexpr int kRadioLeft = 10;        // the model buttons in their frame
constexpr int kRadioRight = 8;        // from the model buttons to the frame's right
constexpr int kRadioTop = 21;
constexpr int kRadioBelow = 7;    // below the last model button
constexpr int kRadioSpacing = 20; // from one model button to the next

QFont arial(int pixelHeight, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

// A control of the stored size, which is also the least it is given.
template <typename Widget>
Widget *sized(Widget *widget, int width, int height)
{
    widget->setMinimumSize(width, height);
    widget->resize(width, height);
    return widget;
}

QLabel *label(QWidget *parent, const QString &text, int width = 100)
{
    return sized(new QLabel(text, parent), width, 14);
}

QPushButton *pushButton(QWidget *parent, const QString &text, const QString &hint, int width,
                        int height)
{
    auto *button = sized(new QPushButton(text, parent), width, height);
    button->setToolTip(hint);
    return button;
}

QToolButton *toolButton(QWidget *toolBar, const QIcon &icon, const QString &hint, int left)
{
    constexpr int kButtonWidth = 35;
    constexpr int kButtonHeight = 26;
    auto *button = new QToolButton(toolBar);
    button->setGeometry(left, 0, kButtonWidth, kButtonHeight);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// Places control at left, top in the room its text needs; returns where
// it ends, right and below.
QPoint placeAt(QWidget *control, int left, int top)
{
    const QSize room = leastRoomOf(*control);
    control->setGeometry(left, top, room.width(), room.height());
    return {left + room.width(), top + room.height()};
}

int radioButtonHeight(const QList<QRadioButton *> &buttons)
{
    int height = 0;
    for (const QRadioButton *button : buttons)
        height = std::max(height, leastRoomOf(*button).height());
    return height;
}

} // namespace

void TFmain::createComponents()
{
    setFont(arial(11));
    ImageList1 = makeToolbarImages();
    createToolBar();

    GetListBtn = pushButton(this, QStringLiteral("Добавить список"),
                            QStringLiteral("Добавить файлы из списка"), 105, 25);
    SaveListBtn = pushButton(this, QStringLiteral("Сохранить список"),
                             QStringLiteral("Сохранить список файлов"), 105, 25);

    Image1 = sized(new QLabel(this), kColumnWidth, 49);
    Image1->setPixmap(makeLogo());
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setToolTip(QStringLiteral("Заливка звукоимитатора: записи, образ, загрузка"));

    sgrid = new RecordingGrid(table_.rows, this);
    sgrid->setFont(arial(11));

    createRightColumn();
    createStatusArea();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setInterval(2000);

    createTableComponents();
    createUploadComponents();
}

void TFmain::createToolBar()
{
    // From the left: two narrow separators, add, delete, a 2-pixel separator,
    // clear, a 35-pixel separator, preview.
    ToolBar1 = sized(new QWidget(this), 195, 33);
    B_add = toolButton(ToolBar1, ImageList1[0], QStringLiteral("Добавить в список"), 16);
    B_del = toolButton(ToolBar1, ImageList1[1], QStringLiteral("Удалить строку"), 51);
    B_delall = toolButton(ToolBar1, ImageList1[2], QStringLiteral("Очистить список"), 88);
    B_play = toolButton(ToolBar1, ImageList1[4], QStringLiteral("Озвучивание вкл/выкл"), 158);

    // ToolBar1 ends too near GetListBtn for two more buttons: undo and redo
    // follow the list buttons, in the room before the logo.
    ToolBar2 = sized(new QWidget(this), 70, 33);
    B_undo = toolButton(ToolBar2, makeUndoPicture(), QStringLiteral("Отменить (Ctrl+Z)"), 0);
    B_redo = toolButton(ToolBar2, makeRedoPicture(), QStringLiteral("Вернуть (Ctrl+Shift+Z)"), 35);
}

void TFmain::createRightColumn()
{
    Label2 = label(this, QStringLiteral("Выбор порта"));
    ComSelect = sized(new PortSelector(this), 88, 22);
    ComSelect->addItem(kPortPlaceholder);
    ComSelect->setToolTip(QStringLiteral("Выбор COM - порта"));

    // The buttons sit below the frame's title, which this style draws above the frame.
    RadioGroup1 = sized(new QGroupBox(QStringLiteral("Модель"), this), kColumnWidth, 86);
    RadioButton1 = sized(new QRadioButton(QStringLiteral("K 3/32"), RadioGroup1), 95, 18);
    RadioButton1->setToolTip(QStringLiteral("Кродан-3, Vexlor-3 (до 32 записей)"));
    RadioButton2 = sized(new QRadioButton(QStringLiteral("K 4/99"), RadioGroup1), 95, 18);
    RadioButton2->setToolTip(QStringLiteral("Кродан-4 (до 99 записей)"));
    RadioButton3 = sized(new QRadioButton(QStringLiteral("Авто"), RadioGroup1), 95, 18);
    RadioButton3->setToolTip(QStringLiteral("Автоматическое распознавание модели устройства"));
    RadioButton3->setChecked(true);

    Label1 = label(this, QStringLiteral("Общий объем"));
    L_list2 = label(this, QStringLiteral("0"));
    Label3 = label(this, QStringLiteral("Макс. объем"));
    L_max2 = label(this, QStringLiteral("0"));
    freelabel = label(this, QStringLiteral("Свободно"));
    L_free = label(this, QStringLiteral("0"));

    B_rec =
        pushButton(this, QStringLiteral("Записать"), QStringLiteral("Заливка из списка"), 96, 32);
    B_rec->setIcon(ImageList1[6]);
    LoadBinBtn = pushButton(this, QStringLiteral("Залить образ"),
                            QStringLiteral("Залить готовый BIN/BKR файл"), 97, 33);
    SaveBinBtn = pushButton(this, QStringLiteral("Сохранить образ"),
                            QStringLiteral("Создать BKR-файл образа по таблице"), 97, 33);
    B_abort = pushButton(this, QStringLiteral("Прервать"), QStringLiteral("Прервать заливку (Esc)"),
                         96, 32);
    B_abort->setShortcut(Qt::Key_Escape);
    B_abort->hide();
}

void TFmain::createStatusArea()
{
    // Taller than its two lines need: "Подключено устройство K 3/32,
    // выбрана K 4/99" takes four.
    Connection = sized(new QLabel(this), kColumnWidth + kConnectionOutdent, 72);
    Connection->setFont(arial(13, true));
    // The table, as wide as its columns, reaches two pixels into the label.
    Connection->setContentsMargins(2, 0, 0, 0);
    Connection->setAlignment(Qt::AlignCenter);
    Connection->setWordWrap(true);

    // In the free room of the right column, just above the upload buttons
    // it explains; under the table where the column has no room for it.
    ConnectionAdvice = new QLabel(this);
    ConnectionAdvice->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    ConnectionAdvice->setWordWrap(true);

    progressb1 = new QProgressBar(this);
    progressb1->setRange(0, 100);
    progressb1->setValue(0);
    progressb1->setTextVisible(false);

    StaticT1 = sized(new QLabel(this), 189, 33);
    StaticT1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    StaticT1->setAutoFillBackground(true);
    StaticT1->hide();

    StaticT2 = sized(new QLabel(QStringLiteral("Передача данных "), this), 139, 20);
    StaticT2->setFont(arial(13, true));
    StaticT2->hide();

    ST_wait = sized(new QLabel(QStringLiteral("5"), this), 12, 20);
    ST_wait->setFont(arial(13, true));
    ST_wait->hide();
}

// The right column's width: the logo's, or what its widest text needs.
// The volumes' captions are wider than any value they stand over.
int TFmain::columnWidth() const
{
    int width = kColumnWidth;
    for (QWidget *control : std::initializer_list<QWidget *>{
             Label2, ComSelect, Label1, Label3, freelabel, B_rec, B_abort, LoadBinBtn, SaveBinBtn})
        width = std::max(width, kColumnIndent + leastRoomOf(*control).width());
    for (QRadioButton *model : {RadioButton1, RadioButton2, RadioButton3})
        width = std::max(width, kRadioLeft + leastRoomOf(*model).width() + kRadioRight);
    return width;
}

// The controls of the right column below the logo, top to bottom, with the
// stored room above each and the least it may shrink to; the advice takes
// the room to spare, the connection label ends the column.
std::vector<ColumnSlot> TFmain::columnSlots(int adviceHeight) const
{
    const auto height = [](const QWidget *control) { return leastRoomOf(*control).height(); };
    return {
        {height(Label2), 9, 3},
        {height(ComSelect), 2, 1},
        {modelFrameHeight(), 10, 4},
        {height(Label1), 14, 4},
        {height(L_list2), 2, 0},
        {height(Label3), 10, 2},
        {height(L_max2), 2, 0},
        {height(freelabel), 10, 2},
        {height(L_free), 2, 0},
        {adviceHeight, 10, 2, true},
        {height(B_rec), 6, 2},
        {height(LoadBinBtn), 12, 4},
        {height(SaveBinBtn), 11, 4},
        {connectionHeight(), 7, 2},
        {0, 5, 3}, // the window's bottom edge
    };
}

int TFmain::modelFrameHeight() const
{
    const int buttons = radioButtonHeight({RadioButton1, RadioButton2, RadioButton3});
    const int spacing = std::max(kRadioSpacing, buttons + 2);
    return kRadioTop + 2 * spacing + buttons + kRadioBelow;
}

int TFmain::connectionHeight() const
{
    return std::max(Connection->minimumHeight(),
                    wrappedHeightOf(*Connection, columnWidth() + kConnectionOutdent));
}

// The top row's controls from the left, each after the one before it;
// returns where the row ends, right and below.
QPoint TFmain::placeTopRow()
{
    const QPoint tools = placeAt(ToolBar1, 41, 8);
    const QPoint getList = placeAt(GetListBtn, std::max(264, tools.x() + 28), 12);
    const QPoint saveList = placeAt(SaveListBtn, getList.x() + 7, 12);
    const QPoint undo = placeAt(ToolBar2, saveList.x() + 4, 8);
    return {undo.x(), std::max({tools.y(), getList.y(), saveList.y()})};
}

void TFmain::placeModelButtons()
{
    const QList<QRadioButton *> models{RadioButton1, RadioButton2, RadioButton3};
    const int spacing = std::max(kRadioSpacing, radioButtonHeight(models) + 2);
    for (int i = 0; i < models.size(); ++i)
        placeAt(models[i], kRadioLeft, kRadioTop + i * spacing);
}

// The right column from the logo down. The advice stays in it while the
// column has room for its lines; returns whether it has.
bool TFmain::placeRightColumn(int left, int width)
{
    Image1->setGeometry(left, 8, width, Image1->minimumHeight());
    const int top = 8 + Image1->height();
    const int advice = wrappedHeightOf(*ConnectionAdvice, width);
    std::optional<std::vector<ColumnPlace>> places = fitColumn(columnSlots(advice), top, height());
    const bool adviceInColumn = places.has_value();
    if (!adviceInColumn)
        places = fitColumn(columnSlots(0), top, height());
    if (!places) // smaller than the window may be: the column as least packed
        places = fitColumn(columnSlots(0), top, top + leastColumnHeight());
    const std::array<QWidget *, 14> column{
        Label2,    ComSelect, RadioGroup1,      Label1, L_list2,    Label3,     L_max2,
        freelabel, L_free,    ConnectionAdvice, B_rec,  LoadBinBtn, SaveBinBtn, Connection};
    for (size_t i = 0; i < column.size(); ++i) {
        const ColumnPlace place = (*places)[i];
        QWidget *control = column[i];
        if (control == RadioGroup1 || control == ConnectionAdvice)
            control->setGeometry(left, place.top, width, place.height);
        else if (control == Connection)
            control->setGeometry(left - kConnectionOutdent, place.top, width + kConnectionOutdent,
                                 place.height);
        else
            control->setGeometry(left + kColumnIndent, place.top, leastRoomOf(*control).width(),
                                 place.height);
    }
    B_abort->setGeometry(left + kColumnIndent, B_rec->y(), leastRoomOf(*B_abort).width(),
                         B_rec->height());
    placeModelButtons();
    return adviceInColumn;
}

// The table, the advice under it where the column had no room for it, and
// the progress bar along the bottom.
void TFmain::placeLeftArea(int top, int columnLeft, bool adviceInColumn)
{
    // What the window has beyond the stored layout's width, and the column does not take.
    const int widthGained = columnLeft - (kClientWidth - kColumnMargin - kColumnWidth);
    const int gridWidth = gridWidthOf(table_.columnWidths) + widthGained;
    int gridBottom = height() - kGridBottomMargin;
    if (!adviceInColumn) {
        const int barTop = height() - kBarBottomMargin;
        const int advice = wrappedHeightOf(*ConnectionAdvice, gridWidth);
        ConnectionAdvice->setGeometry(kGridLeft, barTop - 4 - advice, gridWidth, advice);
        gridBottom = ConnectionAdvice->y() - 4;
    }
    sgrid->setGeometry(kGridLeft, top, gridWidth, gridBottom - top);
    progressb1->setGeometry(2, height() - kBarBottomMargin, 519 + widthGained, kBarHeight);
}

// The plate over the table, wide enough for its text and the countdown after it.
void TFmain::placeStatusPlate()
{
    const QPoint text = placeAt(StaticT2, 171, 112);
    const QPoint countdown = placeAt(ST_wait, text.x() + 10, 112);
    StaticT1->setGeometry(156, 104, std::max(StaticT1->minimumWidth(), countdown.x() + 13 - 156),
                          std::max(StaticT1->minimumHeight(), text.y() + 5 - 104));
}

void TFmain::showStatusPlate(const QString &text)
{
    StaticT2->setText(text);
    placeStatusPlate();
    StaticT1->show();
    StaticT2->show();
}

void TFmain::placeComponents()
{
    const QPoint topRow = placeTopRow();
    const int width = columnWidth();
    const int left = this->width() - kColumnMargin - width;
    const bool adviceInColumn = placeRightColumn(left, width);
    placeLeftArea(std::max(kGridTop, topRow.y() + 12), left, adviceInColumn);
    placeStatusPlate();
}

int TFmain::leastColumnHeight() const
{
    int height = 0;
    for (const ColumnSlot &slot : columnSlots(0))
        height += slot.leastGap + slot.height;
    return height;
}

// The least client size: the top row beside the column, and the column
// packed as close as it goes below the logo.
QSize TFmain::leastClientSize()
{
    ensurePolished();
    const int width = placeTopRow().x() + 5 + columnWidth() + kColumnMargin;
    const int height = 8 + Image1->minimumHeight() + leastColumnHeight();
    return {width, std::max(height, kGridTop + kGridLeastHeight + kGridBottomMargin)};
}
