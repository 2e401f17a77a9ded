/*
 * Drives the main window's port choice and device poll against a simulated device, calling
 * Timer2Timer by hand so that the effect of each poll tick can be checked on its own. choosePort
 * opens the port at the speed of the checked model button and starts Timer2. Each tick then asks
 * the device, and the tests read back the device state, the Connection and ConnectionAdvice labels
 * and their colour, the checked model button, the installed profile and the line speed.
 * RadioButton1 and RadioButton2 open the port at 115200 and 230400. With RadioButton3 the ticks
 * try both speeds until one answers. The fixture's prompts records each message box and supplies
 * its answers, so an upload can be started without a user.
 */
#include "app/port_selector.h"
#include "tests/support/simulator.h"
#include "tests/support/window_fixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// These are the expected text colours of the Connection label: green when the device is connected
// as chosen, red on silence or a port failure, and the warning colour when the device's model
// differs from the one chosen.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kWarning(204, 102, 0);

class LinkWindowTest : public WindowTest
{
protected:
    // Drops the list down and picks name, as the user does.
    void choosePort(const QString &name)
    {
        // Dropping the list down first closes any open port, as the drop-down test shows. Adding
        // the name and closing the list up then opens the port afresh, so calling this twice with
        // the same name reopens the port.
        window->ComSelectDropDown();
        window->ComSelect->addItem(name);
        window->ComSelect->setCurrentIndex(window->ComSelect->count() - 1);
        window->ComSelectCloseUp();
    }

    // Returns 0 when the settings cannot be read, so a closed port never matches a real speed.
    int32_t lineSpeed()
    {
        LineSettings settings;
        return window->port().getSettings(settings) ? settings.baudRate : 0;
    }

    // The label's colour is read from its palette's WindowText role, which is the role the window
    // sets for each state.
    QColor connectionColour() const
    {
        return window->Connection->palette().color(QPalette::WindowText);
    }
};

} // namespace

// In automatic mode the first tick asks at 230400, where a 32-record device is silent, and the
// second tick asks at 115200 and finds it. Once found, the device keeps its speed and state on
// later ticks.
TEST_F(LinkWindowTest, AutomaticModeFindsA32RecordDeviceAt115200OnTheSecondTickThenStays)
{
    Simulator device({"--model", "32"});
    ASSERT_FALSE(device.path().isEmpty());
    choosePort(device.portName());
    // In automatic mode the port opens at 115200, even though the first tick asks at the other
    // speed.
    EXPECT_EQ(lineSpeed(), 115200);

    EXPECT_EQ(window->Connection->text(), "Поиск устройства…");
    window->Timer2Timer(); // asks at 230400
    EXPECT_EQ(window->deviceState(), DeviceState::NotRecognised);
    EXPECT_EQ(window->Connection->text(), "Поиск устройства…");
    EXPECT_TRUE(window->RadioButton3->isChecked());

    window->Timer2Timer();
    EXPECT_EQ(window->deviceState(), DeviceState::ModePromptSeen);
    EXPECT_EQ(window->Connection->text(), "Устройство\r\nподключено");
    EXPECT_EQ(connectionColour(), kGreen);
    EXPECT_TRUE(window->RadioButton1->isChecked());
    // Recognition switches the model button from automatic to the matching model and installs that
    // model's fixed profile.
    EXPECT_EQ(window->profile(), fixedProfile(DeviceModel::Records32));
    EXPECT_EQ(lineSpeed(), 115200);

    window->Timer2Timer();
    EXPECT_EQ(window->deviceState(), DeviceState::ModePromptSeen);
    EXPECT_EQ(lineSpeed(), 115200);
}

// A 99-record device answers at the speed the first automatic tick uses, so a single tick is
// enough to recognise it.
TEST_F(LinkWindowTest, AutomaticModeFindsA99RecordDeviceAt230400AndInstallsItsFixedProfile)
{
    Simulator device({"--model", "99", "--version-line", "V1.0, B8192, S528, R32"});
    ASSERT_FALSE(device.path().isEmpty());
    choosePort(device.portName());

    window->Timer2Timer();
    EXPECT_EQ(window->deviceState(), DeviceState::VersionLineRead);
    EXPECT_EQ(window->Connection->text(), "Устройство подключено");
    EXPECT_EQ(connectionColour(), kGreen);
    EXPECT_TRUE(window->RadioButton2->isChecked());
    EXPECT_FALSE(window->RadioButton3->isChecked());
    // The model button's profile replaces the geometry the device reported.
    EXPECT_EQ(window->profile(), fixedProfile(DeviceModel::Records99));
    // The label shows the volume of the installed profile, not (8192 − 5) × 528 = 4322736, which
    // is what the reported S528 geometry would give.
    EXPECT_EQ(window->L_max2->text(), "8645472");
    EXPECT_EQ(lineSpeed(), 230400);

    window->Timer2Timer();
    EXPECT_EQ(window->deviceState(), DeviceState::VersionLineRead);
    EXPECT_EQ(lineSpeed(), 230400);
}

namespace {

// One case per device reply, given to the window while the 32-record model is chosen by hand. The
// last three fields give the geometry the profile must hold afterwards.
struct HandChosenCase {
    const char *name;
    QStringList simulator;
    DeviceState state;
    QString text;
    QColor colour;
    int32_t pageCount, pageSize, maxRecords; // what the profile holds afterwards
};

// A version line writes its numbers even when it names the other model; the label then warns
// instead of confirming. A line that breaks off after B4096 keeps that number but leaves the page
// size and record count as they were. A blank or line end before the V makes the whole line
// unrecognised.
const HandChosenCase kHandChosen[] = {
    {"PromptBehindOtherText",
     {"--model", "32", "--reply", "\\r\\nK3\\r\\nSelect mode. T (test) or L (loading) >\\r\\n"},
     DeviceState::ModePromptSeen,
     "Устройство\r\nподключено",
     kGreen,
     8192,
     528,
     32},
    // The version line tells the other model.
    {"VersionLineWithoutBlanks",
     {"--model", "99", "--version-line", "V1.0,B8192,S1056,R99"},
     DeviceState::VersionLineRead,
     "Подключено устройство K 4/99, выбрана K 3/32",
     kWarning,
     8192,
     1056,
     99},
    {"ForeignGeometryIsStoredAlone",
     {"--model", "99", "--version-line", "V1.0, B4096, S1056, R99"},
     DeviceState::VersionLineRead,
     "Подключено устройство K 4/99, выбрана K 3/32",
     kWarning,
     4096,
     1056,
     99},
    {"LeadingBlank",
     {"--model", "99", "--reply", " V1.0, B8192, S1056, R99\\r\\n"},
     DeviceState::NotRecognised,
     "Устройство не опознано",
     kRed,
     8192,
     528,
     32},
    {"LeadingLineEnd",
     {"--model", "99", "--reply", "\\r\\nV1.0, B8192, S1056, R99\\r\\n"},
     DeviceState::NotRecognised,
     "Устройство не опознано",
     kRed,
     8192,
     528,
     32},
    {"PageCountOnly",
     {"--model", "99", "--version-line", "V1.0, B4096"},
     DeviceState::NotRecognised,
     "Устройство не опознано",
     kRed,
     4096,
     528,
     32},
    {"Silent",
     {"--model", "32", "--silent"},
     DeviceState::NotRecognised,
     "Нет ответа на 115200 бод",
     kRed,
     8192,
     528,
     32},
};

// gtest calls this to print a parameter in failure output, so a failing case is named by its name
// alone and not by a dump of its fields.
void PrintTo(const HandChosenCase &tested, std::ostream *out)
{
    *out << tested.name;
}

// Combines the window fixture with a HandChosenCase parameter.
class HandChosenModelTest : public LinkWindowTest,
                            public testing::WithParamInterface<HandChosenCase>
{
};

} // namespace

// With "K 3/32" chosen by hand a tick stores what a version line gives but
// keeps the rest of the profile, the model choice and the table as they were.
TEST_P(HandChosenModelTest, ATickShowsTheAnswerAndKeepsTheChoice)
{
    const HandChosenCase &c = GetParam();
    // The window asks at 115200 whichever model's answer it is shown.
    Simulator device(c.simulator + QStringList{"--any-baud"});
    ASSERT_FALSE(device.path().isEmpty());
    // The button is checked before the port is chosen, so the port opens at 115200.
    window->RadioButton1->setChecked(true);
    addRecordings(1);
    // An empty number cell shows afterwards whether the tick rebuilt the table.
    window->table().setCell(1, ColNumber, QString()); // a refresh would number it again
    choosePort(device.portName());

    window->Timer2Timer();
    EXPECT_EQ(window->deviceState(), c.state);
    EXPECT_EQ(window->Connection->text(), c.text);
    EXPECT_EQ(connectionColour(), c.colour);
    // The expected profile starts from the fixed 32-record profile and overwrites only the three
    // numbers a version line may carry, so any other field the tick changed would fail the
    // comparison.
    DeviceProfile expected = fixedProfile(DeviceModel::Records32);
    expected.pageCount = c.pageCount;
    expected.pageSize = c.pageSize;
    expected.maxRecords = c.maxRecords;
    EXPECT_EQ(window->profile(), expected);
    EXPECT_TRUE(window->RadioButton1->isChecked());
    EXPECT_EQ(window->table().cell(1, ColNumber), "");
    EXPECT_EQ(lineSpeed(), 115200);
}

// Uses each case's name as the test name; every name in kHandChosen is already letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Answers, HandChosenModelTest, testing::ValuesIn(kHandChosen),
                         [](const testing::TestParamInfo<HandChosenCase> &tested) {
                             return std::string(tested.param.name);
                         });

// Whichever model is chosen, opening the port must stop Timer1 and start the poll, and it must
// leave no tooltip behind.
TEST_F(LinkWindowTest, ThePortOpensAtTheChosenModelsSpeedAndThePollTakesOver)
{
    Simulator device({"--model", "32"});
    ASSERT_FALSE(device.path().isEmpty());
    const struct {
        QRadioButton *model;
        int32_t speed;
    } cases[] = {
        {window->RadioButton2, 230400},
        {window->RadioButton1, 115200},
        {window->RadioButton3, 115200},
    };
    // Each round chooses the same port again; choosePort's drop-down closes the port, so it
    // reopens at the new button's speed.
    for (const auto &c : cases) {
        c.model->setChecked(true);
        window->Timer1->start();
        choosePort(device.portName());
        EXPECT_TRUE(window->port().isOpen());
        EXPECT_EQ(lineSpeed(), c.speed) << c.model->text().toStdString();
        EXPECT_FALSE(window->Timer1->isActive());
        EXPECT_TRUE(window->Timer2->isActive());
        EXPECT_EQ(window->Connection->toolTip(), "");
    }
}

// The list dropped down and left with Escape leaves no port open: the
// device is forgotten at once, and an upload is refused as for no device.
TEST_F(LinkWindowTest, DroppingTheListDownClosesThePortForgetsTheDeviceAndStopsThePoll)
{
    // Its first tick asks at 230400: this device answers at any speed.
    Simulator device({"--model", "32", "--any-baud"});
    ASSERT_FALSE(device.path().isEmpty());
    choosePort(device.portName());
    ASSERT_TRUE(window->Timer2->isActive());
    window->Timer2Timer();
    ASSERT_EQ(window->deviceState(), DeviceState::ModePromptSeen);

    // Dropping the list down by itself is enough to reset everything: the port closes, the poll
    // stops, the selection is cleared and the device state goes back to NotRecognised.
    window->ComSelectDropDown();
    EXPECT_FALSE(window->port().isOpen());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_EQ(window->ComSelect->currentIndex(), -1);
    EXPECT_EQ(window->ComSelect->findText(TFmain::kPortPlaceholder), -1);
    EXPECT_EQ(window->deviceState(), DeviceState::NotRecognised);
    EXPECT_EQ(window->Connection->text(), "");
    // With no device the upload ends at a single message box, and it never starts Timer1.
    window->StartUpload(QStringLiteral("/nowhere/image.bkr"));
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Устройство не готово"});
    EXPECT_FALSE(window->Timer1->isActive());

    // The same port again opens it again.
    window->ComSelect->addItem(device.portName());
    window->ComSelect->setCurrentIndex(window->ComSelect->count() - 1);
    window->ComSelectCloseUp();
    EXPECT_TRUE(window->Timer2->isActive());
    window->Timer2Timer();
    EXPECT_EQ(window->deviceState(), DeviceState::ModePromptSeen);
}

// A device of the model not chosen is named in the label; an upload into it
// starts only after a warning the user overrides.
TEST_F(LinkWindowTest, ADeviceOfTheOtherModelIsNamedAndAnUploadIntoItIsWarnedOf)
{
    Simulator device({"--model", "32"});
    ASSERT_FALSE(device.path().isEmpty());
    window->RadioButton2->setChecked(true);
    choosePort(device.portName());
    // The port opened at 230400 for RadioButton2; setting 115200 by hand lets the first tick reach
    // this device.
    setLineSpeed(window->port(), 115200); // where this device answers
    window->Timer2Timer();
    EXPECT_EQ(window->deviceState(), DeviceState::ModePromptSeen);
    EXPECT_EQ(window->Connection->text(), "Подключено устройство K 3/32, выбрана K 4/99");
    EXPECT_EQ(connectionColour(), kWarning);
    EXPECT_TRUE(window->RadioButton2->isChecked());

    // The answers are used in order. The first upload cancels at the warning. The second passes
    // the warning with Ok and then cancels at the confirmation, so neither upload starts.
    prompts.answers = {Prompts::Answer::Cancel, Prompts::Answer::Ok, Prompts::Answer::Cancel};
    window->StartUpload(QStringLiteral("/nowhere/image.bkr"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    const Prompts::Message warning{
        "Подключено устройство K 3/32, а выбрана модель K 4/99: заливка в него, скорее всего, не "
        "удастся.\n\nЗалить все равно?",
        "Ошибка", Prompts::Icon::Warning, Prompts::Buttons::OkCancel, Prompts::Answer::Cancel};
    EXPECT_EQ(prompts.messages[0], warning);
    window->StartUpload(QStringLiteral("/nowhere/image.bkr"));
    ASSERT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.messages[1], warning);
    EXPECT_EQ(prompts.messages[2].text, "Подтвердите заливку");
    EXPECT_FALSE(window->Timer1->isActive());

    // Chosen to match, it is connected as any other.
    window->RadioButton1->setChecked(true);
    window->Timer2Timer();
    EXPECT_EQ(window->Connection->text(), "Устройство\r\nподключено");
    EXPECT_EQ(connectionColour(), kGreen);
}

// A port that cannot be opened is named in the label, with the reason and
// what to do under the model choice; no message box interrupts the choice.
TEST_F(LinkWindowTest, AFailedOpenSaysWhyInTheWindowAndForgetsTheDevice)
{
    // Its first tick asks at 230400: this device answers at any speed.
    Simulator device({"--model", "32", "--any-baud"});
    ASSERT_FALSE(device.path().isEmpty());
    choosePort(device.portName());
    window->Timer2Timer();
    ASSERT_EQ(window->deviceState(), DeviceState::ModePromptSeen);

    // Closing the list up with nothing selected opens nothing and leaves the label empty.
    window->ComSelectDropDown();
    window->ComSelectCloseUp(); // nothing chosen: nothing to say
    EXPECT_FALSE(window->port().isOpen());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_EQ(window->Connection->text(), "");
    EXPECT_EQ(window->deviceState(), DeviceState::NotRecognised);

    // A second open of the same path keeps it busy, so the window's own open fails with the busy
    // reason.
    const auto otherProgram = makeSerialLine();
    ASSERT_TRUE(otherProgram->open(device.path()).opened());
    choosePort(device.portName());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_EQ(window->Connection->text(), "Порт занят");
    EXPECT_EQ(connectionColour(), kRed);
    EXPECT_TRUE(window->ConnectionAdvice->text().contains("занят другой программой"));

    // A name with no device behind it gives the not-found reason, and the tooltip repeats the
    // advice text.
    choosePort(QStringLiteral("ttyGone"));
    EXPECT_EQ(window->Connection->text(), "Порт не найден");
    EXPECT_TRUE(window->ConnectionAdvice->text().contains("Порт ttyGone не найден"));
    EXPECT_EQ(window->Connection->toolTip(), window->ConnectionAdvice->text());
    EXPECT_TRUE(prompts.messages.empty());

    // Once the other holder releases the path, the same choice opens normally, and the earlier
    // advice is cleared.
    otherProgram->close();
    choosePort(device.portName());
    EXPECT_TRUE(window->Timer2->isActive());
    EXPECT_EQ(window->Connection->text(), "Поиск устройства…");
    EXPECT_EQ(window->ConnectionAdvice->text(), "");
}

// A device answers only at its own model's speed: with the other model
// chosen by hand, two polls without an answer make the next one ask at the
// other speed, which names the device without making it usable as chosen.
TEST_F(LinkWindowTest, AModelChosenByHandAtTheOtherSpeedIsToldWhatIsConnected)
{
    // The device has no --any-baud, so it answers only at 115200, while RadioButton2 opens the
    // port at 230400.
    Simulator device({"--model", "32"});
    ASSERT_FALSE(device.path().isEmpty());
    window->RadioButton2->setChecked(true);
    choosePort(device.portName());

    for (int poll = 0; poll < 2; ++poll) {
        window->Timer2Timer();
        EXPECT_EQ(window->Connection->text(), "Нет ответа на 230400 бод");
        EXPECT_EQ(connectionColour(), kRed);
    }
    // The third tick asks at 115200 and hears the device. The device is named in a warning but
    // stays NotRecognised, the 99-record profile stays, and the line goes back to 230400.
    window->Timer2Timer();
    EXPECT_EQ(window->Connection->text(), "Подключено устройство K 3/32, выбрана K 4/99");
    EXPECT_EQ(connectionColour(), kWarning);
    EXPECT_EQ(window->ConnectionAdvice->text(), "Выберите модель K\u00A03/32 или «Авто».");
    EXPECT_EQ(window->deviceState(), DeviceState::NotRecognised);
    EXPECT_EQ(window->profile(), fixedProfile(DeviceModel::Records99));
    EXPECT_EQ(lineSpeed(), 230400);
    EXPECT_TRUE(window->RadioButton2->isChecked());

    window->Timer2Timer(); // silent again at 230400: the warning stands
    EXPECT_EQ(window->Connection->text(), "Подключено устройство K 3/32, выбрана K 4/99");

    // After switching to the matching button, the next tick connects the device and clears the
    // advice.
    window->RadioButton1->setChecked(true);
    window->Timer2Timer();
    EXPECT_EQ(window->Connection->text(), "Устройство\r\nподключено");
    EXPECT_EQ(window->ConnectionAdvice->text(), "");
}

TEST_F(LinkWindowTest, SilenceIsToldAtTheChosenSpeedOrAfterBothSpeedsInAutomaticMode)
{
    // In automatic mode the first silent tick, at 230400, still shows the search text. Only after
    // the second tick, at 115200, does the label report that the device does not answer, naming
    // both speeds.
    Simulator device({"--model", "32", "--silent"});
    ASSERT_FALSE(device.path().isEmpty());
    choosePort(device.portName());
    window->Timer2Timer();
    EXPECT_EQ(window->Connection->text(), "Поиск устройства…");
    window->Timer2Timer();
    EXPECT_EQ(window->Connection->text(), "Устройство не отвечает");
    EXPECT_EQ(connectionColour(), kRed);
    EXPECT_TRUE(
        window->ConnectionAdvice->text().startsWith("Нет ответа ни на 115200, ни на 230400 бод."));

    // With a model chosen, silence is reported at that model's speed on every tick, and the line
    // is left at that speed.
    window->RadioButton1->setChecked(true);
    for (int poll = 0; poll < 3; ++poll) { // the third asks at 230400 in vain
        window->Timer2Timer();
        EXPECT_EQ(window->Connection->text(), "Нет ответа на 115200 бод");
        EXPECT_EQ(lineSpeed(), 115200);
    }
}

TEST_F(LinkWindowTest, AnUnpluggedPortIsClosedAndToldOf)
{
    // --any-baud lets the first tick, at 230400, recognise this device.
    Simulator device({"--model", "32", "--any-baud"});
    ASSERT_FALSE(device.path().isEmpty());
    choosePort(device.portName());
    window->Timer2Timer();
    ASSERT_EQ(window->deviceState(), DeviceState::ModePromptSeen);

    // Stopping the simulator takes the port away. The next tick notices this, closes the port,
    // stops the poll and names the port in the advice.
    device.stop();
    window->Timer2Timer();
    EXPECT_EQ(window->Connection->text(), "Порт отключен");
    EXPECT_EQ(connectionColour(), kRed);
    EXPECT_TRUE(window->ConnectionAdvice->text().startsWith("Порт " + device.portName() + " "));
    EXPECT_FALSE(window->port().isOpen());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_EQ(window->deviceState(), DeviceState::NotRecognised);
}

TEST_F(LinkWindowTest, ThePollRunsOnItsOwnEveryTwoSeconds)
{
    // No tick is called by hand here: Timer2's own timeouts must recognise the device within 20
    // seconds. The first automatic tick asks at 230400, the speed at which a 99-record device
    // answers.
    Simulator device({"--model", "99"});
    ASSERT_FALSE(device.path().isEmpty());
    choosePort(device.portName());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->deviceState() == DeviceState::VersionLineRead; }, 20000));
    EXPECT_TRUE(window->RadioButton2->isChecked());
}
