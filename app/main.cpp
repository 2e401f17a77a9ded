#include "app/russian_language.h"
#include "app/termination_signals.h"
#include "app/tfmain.h"
#include "app/toolbar_images.h"
#include "app/window_command_line.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    if (const std::optional<int> status = earlyCommandLineEnd(argc, argv))
        return *status;
    QApplication app(argc, argv);
    if (const std::optional<int> status = commandLineEnd())
        return *status;
    const RussianLanguage russian;
    QApplication::setWindowIcon(makeProgramIcon());
    // Desktops match the window to the installed entry, and take its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("soundloader"));
    try {
        // Before the window makes its temporary folder, so that a signal
        // from then on waits for the window's event loop and closes it.
        const TerminationSignals endSignals;
        TFmain Fmain;
        QObject::connect(&endSignals, &TerminationSignals::received, &Fmain,
                         &TFmain::closeOnSignal);
        Fmain.show();
        return QApplication::exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), QString::fromUtf8(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), QString());
    }
    return 1;
}
