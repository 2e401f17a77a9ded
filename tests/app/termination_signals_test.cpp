// Ctrl+C, TERM and a closed terminal end the window as its close button
// does: at once, with status 0, its temporary folder gone; an upload under
// way ends as "Да" ends it, without a question nobody may be there to answer.
#include "app/termination_signals.h"
#include "tests/app/window_process.h"
#include "tests/support/recording_files.h"
#include "tests/support/upload_device.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstring>

#include <unistd.h>

TEST(TerminationSignalsTest, EachEndsTheWindowAtOnceWithStatusZeroAndItsFolderGone)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        QTemporaryDir temp;
        WindowProcess window(temp.path());
        const QString folder = window.waitForRunFolder();
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_EQ(window.endWith(signal), 0) << strsignal(signal);
        EXPECT_FALSE(QFileInfo::exists(folder)) << strsignal(signal);
    }
}

namespace {

// Whether the user had asked to close, and its question is on screen.
class SignalMidUploadTest : public WindowTest, public testing::WithParamInterface<bool>
{
};

} // namespace

TEST_P(SignalMidUploadTest, EndsTheUploadAndTheProgramWithoutAQuestion)
{
    const bool questionShown = GetParam();
    QTemporaryDir files;
    UploadDevice device(DeviceModel::Records32, {"--ack-delay-ms", "10"});
    ASSERT_TRUE(connectWindowTo(*window, DeviceModel::Records32, device.portName()));
    // Bytes of no image, gone on with as the script answers every question OK.
    prompts.choices.push_back({writeFile(files.filePath("image.bkr"), imageBytes(100000))});
    window->B_binClick();
    window->Timer1->stop();
    window->Timer1Timer();
    window->Timer1Timer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->progressb1->value() > 0; }, 10000));
    window->show();
    prompts.messages.clear();

    const TerminationSignals endSignals;
    QObject::connect(&endSignals, &TerminationSignals::received, window.get(),
                     &TFmain::closeOnSignal);
    if (questionShown) {
        // The question waits in an event loop of its own, as a dialog does.
        prompts.whileShown = [](const Prompts::Message &) {
            ::kill(::getpid(), SIGTERM);
            QEventLoop().exec();
        };
        QTimer::singleShot(0, window.get(), [&] { window->close(); });
    } else {
        QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    }
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); }); // a hang fails
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_EQ(prompts.messages.size(), questionShown ? 1u : 0u);
    if (!questionShown) {
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_FALSE(window->Timer1->isActive());
    const int sent = window->progressb1->value();
    QTest::qWait(100);
    EXPECT_EQ(window->progressb1->value(), sent);
    device.stop();
    const QJsonObject report = device.report();
    EXPECT_FALSE(report["completed"].toBool());
    EXPECT_GT(report["packets"].toInt(), 0);
    EXPECT_EQ(report["badPackets"].toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(CloseAsked, SignalMidUploadTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &asked) {
                             return asked.param ? "WhileTheCloseQuestionShows" : "Unasked";
                         });
