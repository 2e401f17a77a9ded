/*
 * Checks which of the main window's controls are enabled in each state: at start-up, with and
 * without recordings, with the port placeholder or with a port picked from the dropped-down list,
 * and during and after a transfer. The last test pins the window's stored layout. statesOf
 * snapshots fourteen controls into a map keyed by name, and allEnabledBut builds the expected map,
 * so a failing EXPECT_EQ prints both maps and shows which controls differ. The window, the prompts
 * and helpers such as addRecordings and dropDownPortList come from WindowTest.
 */
#include "app/port_selector.h"
#include "table/recording_grid.h"
#include "tests/support/window_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

using ControlStates = std::map<std::string, bool>;

// The enabled state of every control the two control states touch.
ControlStates statesOf(const TFmain &w)
{
    // These keys must match those of allEnabledBut one for one: a key found in only one of the two
    // maps makes every comparison fail.
    return {
        {"sgrid", w.sgrid->isEnabled()},
        {"B_add", w.B_add->isEnabled()},
        {"B_del", w.B_del->isEnabled()},
        {"B_delall", w.B_delall->isEnabled()},
        {"B_play", w.B_play->isEnabled()},
        {"B_rec", w.B_rec->isEnabled()},
        {"ComSelect", w.ComSelect->isEnabled()},
        {"LoadBinBtn", w.LoadBinBtn->isEnabled()},
        {"RadioButton1", w.RadioButton1->isEnabled()},
        {"RadioButton2", w.RadioButton2->isEnabled()},
        {"RadioButton3", w.RadioButton3->isEnabled()},
        {"SaveBinBtn", w.SaveBinBtn->isEnabled()},
        {"GetListBtn", w.GetListBtn->isEnabled()},
        {"SaveListBtn", w.SaveListBtn->isEnabled()},
    };
}

// Every one of the fourteen names starts enabled and the given ones are then turned off; a given
// name missing from the list adds a key that statesOf never has, so the comparison fails.
ControlStates allEnabledBut(std::initializer_list<const char *> disabled)
{
    ControlStates states;
    for (const char *name : {"sgrid", "B_add", "B_del", "B_delall", "B_play", "B_rec", "ComSelect",
                             "LoadBinBtn", "RadioButton1", "RadioButton2", "RadioButton3",
                             "SaveBinBtn", "GetListBtn", "SaveListBtn"})
        states[name] = true;
    for (const char *name : disabled)
        states[name] = false;
    return states;
}

// The six controls that wait for at least one recording row.
const std::initializer_list<const char *> kRowButtons = {"B_play",      "B_rec", "SaveBinBtn",
                                                         "SaveListBtn", "B_del", "B_delall"};

} // namespace

using ControlStatesTest = WindowTest;

TEST_F(ControlStatesTest, AfterStartUp)
{
    // With no recordings the row buttons are off, and LoadBinBtn is off as well while the port box
    // shows its placeholder.
    EXPECT_EQ(statesOf(*window), allEnabledBut({"B_play", "B_rec", "SaveBinBtn", "SaveListBtn",
                                                "B_del", "B_delall", "LoadBinBtn"}));
    EXPECT_TRUE(window->RadioButton3->isChecked());
    EXPECT_EQ(window->ComSelect->currentText(), "COM-порт");
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_FALSE(window->Timer2->isActive());
}

TEST_F(ControlStatesTest, RowButtonsFollowTheRecordingsAndThePlaceholderHoldsBackUpload)
{
    // One recording turns the row buttons on except B_rec, which, like LoadBinBtn, is still held
    // back by the placeholder port.
    addRecordings(1);
    EXPECT_EQ(statesOf(*window), allEnabledBut({"B_rec", "LoadBinBtn"}));

    // Cutting the table back to its header row and refreshing turns the row buttons off again, so
    // the states follow the table as RefreshTable finds it.
    window->table().setRowCount(1);
    window->RefreshTable();
    EXPECT_EQ(statesOf(*window), allEnabledBut({"B_play", "B_rec", "SaveBinBtn", "SaveListBtn",
                                                "B_del", "B_delall", "LoadBinBtn"}));
}

TEST_F(ControlStatesTest, PortListDroppedDownLiftsThePlaceholderRule)
{
    // Once the port list has been dropped down, LoadBinBtn is enabled even with no recordings, and
    // B_rec then waits only for a row.
    dropDownPortList();
    EXPECT_EQ(statesOf(*window), allEnabledBut(kRowButtons));

    addRecordings(1);
    EXPECT_EQ(statesOf(*window), allEnabledBut({}));
}

TEST_F(ControlStatesTest, AnyPortOfARebuiltListKeepsUploadAvailable)
{
    dropDownPortList();
    // Index 0 is a port of the rebuilt list rather than the placeholder, so with two rows every
    // control is enabled.
    window->ComSelect->setCurrentIndex(0);
    addRecordings(2);
    EXPECT_EQ(statesOf(*window), allEnabledBut({}));
}

TEST_F(ControlStatesTest, TransferStateLeavesOnlyTheListSaverAsItWas)
{
    dropDownPortList();
    addRecordings(1);
    // The bar gets a value so the effect of each state on it can be seen.
    window->progressb1->setValue(40);

    window->SetTransferState();
    // Transfer turns off every listed control. SaveListBtn was on and stays on, and the bar keeps
    // 40 until SetIdleState enables everything again and resets it to 0.
    ControlStates transfer = allEnabledBut(
        {"sgrid", "B_add", "B_del", "B_delall", "B_play", "B_rec", "ComSelect", "LoadBinBtn",
         "RadioButton1", "RadioButton2", "RadioButton3", "SaveBinBtn", "GetListBtn"});
    EXPECT_EQ(statesOf(*window), transfer);
    EXPECT_EQ(window->progressb1->value(), 40);

    window->SetIdleState();
    EXPECT_EQ(statesOf(*window), allEnabledBut({}));
    EXPECT_EQ(window->progressb1->value(), 0);
}

TEST_F(ControlStatesTest, TransferStateKeepsADisabledListSaverDisabled)
{
    // A fresh window has SaveListBtn off, and transfer state leaves it off rather than enabling
    // it.
    window->SetTransferState();
    EXPECT_FALSE(window->SaveListBtn->isEnabled());
}

TEST_F(ControlStatesTest, StoredLayout)
{
    // Exact values, so any change to the stored title, size or font fails here.
    EXPECT_EQ(window->windowTitle(), " Заливка звукоимитатора  v5.01");
    EXPECT_EQ(window->size(), QSize(678, 681));
    EXPECT_EQ(window->font().family(), "Arial");
    EXPECT_EQ(window->font().pixelSize(), 11);

    // ImageList1 is expected to hold seven images.
    EXPECT_EQ(window->ImageList1.size(), 7);
    EXPECT_EQ(window->ToolBar1->geometry(), QRect(41, 8, 195, 33));
    EXPECT_EQ(window->B_add->toolTip(), "Добавить в список");
    EXPECT_EQ(window->B_del->toolTip(), "Удалить строку");
    EXPECT_EQ(window->B_delall->toolTip(), "Очистить список");
    EXPECT_EQ(window->B_play->toolTip(), "Озвучивание вкл/выкл");
    EXPECT_EQ(window->GetListBtn->geometry(), QRect(264, 12, 105, 25));
    EXPECT_EQ(window->SaveListBtn->geometry(), QRect(376, 12, 105, 25));
    EXPECT_EQ(window->SaveListBtn->text(), "Сохранить список");
    EXPECT_EQ(window->sgrid->geometry(), QRect(4, 53, 550, 596));
    EXPECT_EQ(window->ComSelect->toolTip(), "Выбор COM - порта");
    EXPECT_EQ(window->ComSelect->width(), 88);
    EXPECT_FALSE(window->ComSelect->isEditable());
    EXPECT_EQ(window->RadioGroup1->title(), "Модель");
    EXPECT_EQ(window->RadioButton1->toolTip(), "Кродан-3, Vexlor-3 (до 32 записей)");
    EXPECT_EQ(window->RadioButton2->toolTip(), "Кродан-4 (до 99 записей)");
    EXPECT_EQ(window->RadioButton3->toolTip(), "Автоматическое распознавание модели устройства");
    EXPECT_EQ(window->B_rec->size(), QSize(96, 32));
    EXPECT_EQ(window->B_rec->toolTip(), "Заливка из списка");
    EXPECT_EQ(window->LoadBinBtn->text(), "Залить образ");
    EXPECT_EQ(window->SaveBinBtn->toolTip(), "Создать BKR-файл образа по таблице");
    // Its bottom where it was; above, room for four lines of a warning.
    EXPECT_EQ(window->Connection->geometry(), QRect(552, 604, 121, 72));
    EXPECT_TRUE(window->Connection->font().bold());
    EXPECT_EQ(window->progressb1->geometry(), QRect(2, 662, 519, 12));
    EXPECT_EQ(window->progressb1->maximum(), 100);
    EXPECT_EQ(window->StaticT2->text(), "Передача данных ");
    EXPECT_EQ(window->ST_wait->text(), "5");
    // The transfer labels and the wait counter start hidden.
    for (QWidget *hidden : {window->StaticT1, window->StaticT2, window->ST_wait})
        EXPECT_TRUE(hidden->isHidden());
    // Timer intervals in milliseconds: one second and two seconds.
    EXPECT_EQ(window->Timer1->interval(), 1000);
    EXPECT_EQ(window->Timer2->interval(), 2000);

    // Where the rest of the window is, in its parent's coordinates.
    const std::pair<QWidget *, QRect> places[] = {
        {window->ToolBar2, {485, 8, 70, 33}},
        {window->Image1, {560, 8, 113, 49}},
        {window->Label2, {568, 66, 100, 14}},
        {window->ComSelect, {568, 82, 88, 22}},
        {window->RadioGroup1, {560, 114, 113, 86}},
        {window->RadioButton1, {10, 21, 95, 18}},
        {window->RadioButton2, {10, 41, 95, 18}},
        {window->RadioButton3, {10, 61, 95, 18}},
        {window->Label1, {568, 214, 100, 14}},
        {window->L_list2, {568, 230, 100, 14}},
        {window->Label3, {568, 254, 100, 14}},
        {window->L_max2, {568, 270, 100, 14}},
        {window->freelabel, {568, 294, 100, 14}},
        {window->L_free, {568, 310, 100, 14}},
        {window->ConnectionAdvice, {560, 334, 113, 136}},
        {window->B_rec, {568, 476, 96, 32}},
        {window->B_abort, {568, 476, 96, 32}},
        {window->LoadBinBtn, {568, 520, 97, 33}},
        {window->SaveBinBtn, {568, 564, 97, 33}},
        {window->StaticT1, {156, 104, 189, 33}},
        {window->StaticT2, {171, 112, 139, 20}},
        {window->ST_wait, {320, 112, 12, 20}},
    };
    // The class name in the failure message tells which control moved.
    for (const auto &[control, place] : places)
        EXPECT_EQ(control->geometry(), place) << control->metaObject()->className();
}
