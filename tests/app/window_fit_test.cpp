// The window on the screen the test environment gives it (the offscreen
// platform's screen, scaled as Windows scales laptops' screens, the
// taskbar's room taken off) and in the font it gives for Arial: it opens
// within the screen's available area, and at every size it can take there
// every control lies inside it, apart from the others, showing its whole
// text, whatever the connection label says.
#include "app/connection_status.h"
#include "tests/app/window_checks.h"
#include "tests/support/window_fixture.h"

#include <QLabel>
#include <QScreen>

namespace {

// A title bar and borders as Windows draws them, which the offscreen
// platform's frame is much narrower than: the room a maximised window has.
const QMargins kWindowFrame(8, 31, 8, 8);

std::vector<ConnectionStatus> everyConnectionStatus()
{
    const QString port = QStringLiteral("/dev/ttyUSB10");
    return {
        {},
        searchingStatus(),
        answerStatus(DeviceAnswer::ModePrompt),
        answerStatus(DeviceAnswer::Unrecognised),
        answerStatus(DeviceAnswer::ModePrompt, QStringLiteral("K 3/32"), QStringLiteral("K 4/99")),
        silenceStatus(0),
        openFailureStatus({OpenStatus::NoPermission,
                           QStringLiteral("добавьте себя в группу dialout и войдите заново")},
                          port),
        openFailureStatus({OpenStatus::Failed, QStringLiteral("Ошибка ввода-вывода")}, port),
        portGoneStatus(port),
        stoppedStatus(),
    };
}

class WindowFitTest : public WindowTest
{
protected:
    QRect available() const { return window->screen()->availableGeometry(); }

    // Every status at the window's present size.
    void expectWholeAtEveryStatus()
    {
        for (const ConnectionStatus &status : everyConnectionStatus()) {
            window->showConnection(status);
            const std::string at = QStringLiteral("%1x%2, \"%3\"")
                                       .arg(window->width())
                                       .arg(window->height())
                                       .arg(status.text)
                                       .toStdString();
            EXPECT_EQ(outsideTheWindow(*window), std::vector<std::string>()) << at;
            EXPECT_EQ(clippedTexts(*window), std::vector<std::string>()) << at;
            EXPECT_EQ(overlaps(*window, {}), std::vector<std::string>()) << at;
        }
    }
};

} // namespace

TEST_F(WindowFitTest, OpensWithinTheScreenFirstAndAfterALargerScreen)
{
    window->show();
    EXPECT_TRUE(available().contains(window->frameGeometry())) << describe(window.get());

    // A place remembered on a larger screen.
    window->resize(1900, 1060);
    window->move(300, 200);
    window->close();
    window = std::make_unique<TFmain>(&prompts);
    window->show();
    EXPECT_TRUE(available().contains(window->frameGeometry())) << describe(window.get());
}

TEST_F(WindowFitTest, EveryControlIsReachableAndWholeAtEverySizeTheScreenAllows)
{
    window->show();
    const QSize least = window->minimumSize();
    ASSERT_TRUE(available().size().shrunkBy(kWindowFrame).expandedTo(least)
                == available().size().shrunkBy(kWindowFrame))
        << "the least window, " << least.width() << "x" << least.height()
        << ", is larger than the screen allows";
    expectWholeAtEveryStatus();                                // as it opened
    window->resize(available().size().shrunkBy(kWindowFrame)); // maximised
    expectWholeAtEveryStatus();
    window->resize(least);
    expectWholeAtEveryStatus();
}
