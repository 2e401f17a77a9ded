#include "app/tfmain.h"

#include "app/application_events.h"
#include "app/port_selector.h"
#include "app/program_settings.h"
#include "app/qt_prompts.h"
#include "table/recording_grid.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

const QString TFmain::kPortPlaceholder = QStringLiteral("COM-порт");

namespace {

Prompts *realPromptsIfNone(Prompts *given, std::unique_ptr<Prompts> &own, QWidget *window)
{
    if (given)
        return given;
    own = std::make_unique<QtPrompts>(window);
    return own.get();
}

void setAlarm(QLabel *label, bool alarm)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, alarm ? QColor(255, 0, 0) : QColor(0, 0, 0));
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(alarm);
    label->setFont(font);
}

} // namespace

TFmain::TFmain(Prompts *prompts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      prompts_(*realPromptsIfNone(prompts, ownPrompts_, this))
{
    setObjectName(QStringLiteral("Fmain"));
    setWindowTitle(QStringLiteral(" Заливка звукоимитатора  v5.01"));
    createComponents();
    connectHandlers();
    // Below the stored layout's size the table and the right column give up
    // room, down to what the controls and their texts need.
    setMinimumSize(leastClientSize());
    resize(kClientWidth, kClientHeight);
    move(225, 151);
    FormCreate();
    restoreWindowPlace();
}

void TFmain::restoreWindowPlace()
{
    restoreGeometry(ProgramSettings().value(QStringLiteral("window/geometry")).toByteArray());
}

void TFmain::saveWindowPlace() const
{
    ProgramSettings().setValue(QStringLiteral("window/geometry"), saveGeometry());
}

void TFmain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeComponents();
}

void TFmain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        keepOnScreen();
}

// A first start, or a place remembered from a larger screen, may reach past
// the screen's available area; the frame is known once the window is made,
// or guessed as a usual title bar and border.
void TFmain::keepOnScreen()
{
    if (isMaximized() || isFullScreen() || !screen())
        return;
    const QRect area = screen()->availableGeometry();
    const QRect client = geometry();
    const QRect framed = frameGeometry();
    const QMargins known(client.left() - framed.left(), client.top() - framed.top(),
                         framed.right() - client.right(), framed.bottom() - client.bottom());
    // Until the frame is known, a place is the client area's.
    const QMargins frame = known.isNull() ? QMargins(8, 31, 8, 8) : known;
    const QPoint placeOfFrame = known.isNull() ? QPoint(frame.left(), frame.top()) : QPoint();
    resize(size().boundedTo(area.size().shrunkBy(frame)).expandedTo(minimumSize()));
    const QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()), size().grownBy(frame));
    const int left = std::clamp(outer.left(), area.left(),
                                std::max(area.left(), area.right() + 1 - outer.width()));
    const int top = std::clamp(outer.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - outer.height()));
    move(QPoint(left, top) + placeOfFrame);
}
// Child widgets outlive the members (QWidget deletes them later); the grid
// shows table_.rows, so it goes first.
TFmain::~TFmain()
{
    releaseWorker(); // closing the window ends an upload under way at once
    // A shown window hides its children on the way out (the port selector
    // then closes its list): no handler may run in a window half gone.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
    delete sgrid;
}

void TFmain::connectHandlers()
{
    connect(B_add, &QToolButton::clicked, this, &TFmain::B_addClick);
    connect(B_del, &QToolButton::clicked, this, &TFmain::B_delClick);
    connect(B_delall, &QToolButton::clicked, this, &TFmain::B_delallClick);
    connect(B_undo, &QToolButton::clicked, this, &TFmain::B_undoClick);
    connect(B_redo, &QToolButton::clicked, this, &TFmain::B_redoClick);
    connect(B_play, &QToolButton::clicked, this, &TFmain::B_playClick);
    connect(GetListBtn, &QPushButton::clicked, this, &TFmain::GetListBtnClick);
    connect(SaveListBtn, &QPushButton::clicked, this, &TFmain::SaveListBtnClick);
    connect(sgrid, &RecordingGrid::gridClick, this, &TFmain::sgridClick);
    connect(sgrid, &RecordingGrid::keyDown, this, &TFmain::sgridKeyDown);
    connect(ComSelect, &PortSelector::dropDown, this, &TFmain::ComSelectDropDown);
    connect(ComSelect, &PortSelector::closeUp, this, &TFmain::ComSelectCloseUp);
    // A model button raises its click whenever it becomes selected, by the
    // user or from code; "Авто" has no handler.
    for (QRadioButton *model : {RadioButton1, RadioButton2}) {
        connect(model, &QRadioButton::toggled, this, [this](bool selected) {
            if (selected)
                RadioGroup1Click();
        });
    }
    connect(B_rec, &QPushButton::clicked, this, &TFmain::B_recClick);
    connect(LoadBinBtn, &QPushButton::clicked, this, &TFmain::B_binClick);
    connect(SaveBinBtn, &QPushButton::clicked, this, &TFmain::SaveBinBtnClick);
    connect(B_abort, &QPushButton::clicked, this, &TFmain::B_abortClick);
    connect(Timer1, &QTimer::timeout, this, &TFmain::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &TFmain::Timer2Timer);
    connect(AEvents, &ApplicationEvents::shortCut, this, &TFmain::AEventsShortCut);
}

void TFmain::FormCreate()
{
    table_.columnWidths = startupColumnWidths();
    sgrid->setColumnWidths(table_.columnWidths);
    placeComponents();
    writeHeaderRow(table_.rows);
    table_.profile = startupProfile();
    link_.port->close();
    ComSelect->setCurrentIndex(0);
    SetIdleState();
    // The shared temporary folder is no place for a file of a fixed name:
    // another user's file there cannot be replaced.
    tempDir_ = imageFolder_.isValid() ? imageFolder_.path() + QLatin1Char('/') : QString();
    link_.deviceState = DeviceState::NotRecognised;
    RefreshTable();
}

void TFmain::SetTransferState()
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             sgrid, B_add, B_del, B_delall, B_play, B_rec, ComSelect, LoadBinBtn, RadioButton1,
             RadioButton2, RadioButton3, SaveBinBtn, GetListBtn, B_undo, B_redo})
        control->setEnabled(false);
}

void TFmain::SetIdleState()
{
    sgrid->setEnabled(true);
    B_add->setEnabled(true);
    enableUndoButtons();
    const bool hasRecordings = table_.rows.hasRecordings();
    for (QWidget *control :
         std::initializer_list<QWidget *>{B_play, B_rec, SaveBinBtn, SaveListBtn, B_del, B_delall})
        control->setEnabled(hasRecordings);
    for (QWidget *control : std::initializer_list<QWidget *>{
             ComSelect, LoadBinBtn, RadioButton1, RadioButton2, RadioButton3, GetListBtn})
        control->setEnabled(true);
    progressb1->setValue(0);
    // Until the port list has been dropped down once, there is nowhere to upload to.
    const bool placeholderSelected = ComSelect->count() > 0 && ComSelect->currentIndex() == 0
                                     && ComSelect->itemText(0) == kPortPlaceholder;
    if (placeholderSelected) {
        B_rec->setEnabled(false);
        LoadBinBtn->setEnabled(false);
    }
}

void TFmain::RefreshTable()
{
    sgrid->setFixedRows(table_.rows.hasRecordings() ? 1 : 0);
    applyColumnLayout(table_.columnWidths, table_.profile.maxRecords);
    sgrid->setColumnWidths(table_.columnWidths);
    placeComponents();
    SetIdleState();
    table_.totals = refreshRows(table_.rows, table_.profile.pageSize);
    sgrid->rowsChanged();
    if (table_.rows.hasRecordings() && sgrid->row() == 0)
        sgrid->setRow(1);
    applyVolumeLabels();
}

void TFmain::applyVolumeLabels()
{
    const VolumeLabels labels = volumeLabelsOf(table_.totals, table_.profile.maxVolume);
    L_max2->setText(labels.max);
    L_list2->setText(labels.used);
    freelabel->setText(labels.freeCaption);
    L_free->setText(labels.free);
    setAlarm(L_free, labels.overflow);
    setAlarm(L_list2, labels.overflow);
}

void TFmain::showOperationError(const OperationError &error)
{
    prompts_.message({error.message(), QStringLiteral("Ошибка"), Prompts::Icon::Error});
}

void TFmain::RadioGroup1Click()
{
    const auto install = [this](DeviceModel model) {
        setLineSpeed(*link_.port, lineSpeedOf(model));
        table_.profile = fixedProfile(model);
    };
    if (RadioButton1->isChecked())
        install(DeviceModel::Records32);
    if (RadioButton2->isChecked())
        install(DeviceModel::Records99);
    RefreshTable();
}
