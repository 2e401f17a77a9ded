// soundloader --help and --version print and end without a window, also on
// a machine with no display; a mistake is named as soundloader-cli names it.
#include "tests/app/window_process.h"
#include "tests/support/cli_run.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// display: whether one is there (the offscreen one); without, Qt could make
// no window at all.
CliRun runWindowProgram(const QStringList &args, bool display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return runProgram(windowProgram(), args, {}, environment);
}

} // namespace

TEST(WindowCommandLineTest, HelpAndVersionPrintWithoutADisplay)
{
    for (const char *help : {"--help", "-h"}) {
        const CliRun run = runWindowProgram({help}, false);
        EXPECT_EQ(run.status, 0) << help;
        EXPECT_TRUE(run.out.startsWith("Использование: soundloader\n")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("\n  -h, --help ")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("\n  --version ")) << run.out.toStdString();
        EXPECT_EQ(run.err, "");
    }
    const CliRun version = runWindowProgram({"--version"}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "soundloader 5.01\n");
}

// Qt's own options are no mistake, and leave the help as it is.
TEST(WindowCommandLineTest, AMistakeIsNamedWithStatusTwoAndQtsOwnOptionsAreNone)
{
    const struct {
        QStringList args;
        QString mistake;
    } mistakes[] = {
        {{"--frob"}, "неизвестный параметр --frob"},
        {{"list.pls"}, "лишний параметр list.pls"},
        {{"-style", "fusion", "--frob"}, "неизвестный параметр --frob"},
    };
    for (const auto &[args, mistake] : mistakes) {
        const CliRun run = runWindowProgram(args, true);
        EXPECT_EQ(run.status, 2) << args.join(u' ').toStdString();
        // Qt may have had a word of its own to say before.
        EXPECT_TRUE(
            run.err.contains("soundloader: " + mistake
                             + "\nИспользование: soundloader\nПодробнее: soundloader --help\n"))
            << run.err.toStdString();
        EXPECT_EQ(run.out, "");
    }
    const CliRun help = runWindowProgram({"-platform", "offscreen", "--help"}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, runWindowProgram({"--help"}, false).out);
}
