// Test main: a QApplication for the whole run, on the offscreen platform
// unless the environment asks for another.
#include "app/program_settings.h"

#include <QApplication>
#include <QFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test starts as a first run would: nothing remembered.
class ForgetSettings : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override { ProgramSettings().clear(); }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the program remembers goes to a folder of this run's own, never
    // the user's (Windows keeps it in the registry of the test prefix).
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    // The window's Arial is Liberation Sans where Arial is missing, as
    // fontconfig has it on Linux: Qt's offscreen platform on Windows reads
    // font files without fontconfig. A test may ask for a wider font.
    const QString arial =
        qEnvironmentVariable("SOUNDLOADER_TEST_ARIAL", QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), arial);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ForgetSettings);
    return RUN_ALL_TESTS();
}
