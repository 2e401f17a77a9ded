// Test main: a QApplication for the whole run, on the offscreen platform
// unless the environment asks for another.
#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window's Arial is Liberation Sans where Arial is missing, as
    // fontconfig has it on Linux: Qt's offscreen platform on Windows reads
    // font files without fontconfig.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
