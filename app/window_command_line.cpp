/*
 * Reads the window program's arguments with one routine used in two passes. It borrows the parent
 * console only when there are arguments, and the scope guard gives it back on every way out.
 */
#include "app/window_command_line.h"

#include "app/parent_console.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStringList>

namespace {

enum class Mistakes { LeftForLater, Final };

std::optional<int> endOf(const QStringList &args, Mistakes mistakes)
{
    if (args.isEmpty())
        return std::nullopt; // the usual start: no console borrowed for nothing
    borrowParentConsole();
    const auto returnConsole = qScopeGuard(returnParentConsole);
    CommandLine line(
        QStringLiteral("soundloader"),
        QStringLiteral("Подготовка записей звукоимитатора и заливка их в устройство."));
    try {
        if (!line.parse(args))
            return kExitOk; // help or version printed
    } catch (const UsageError &error) {
        // Nothing is printed here, so the same arguments are parsed again and reported only in the
        // later pass.
        if (mistakes == Mistakes::LeftForLater)
            return std::nullopt;
        printError(error.text());
        return kExitUsage;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> earlyCommandLineEnd(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return endOf(args, Mistakes::LeftForLater);
}

std::optional<int> commandLineEnd()
{
    // mid(1) drops the program's own name, as the loop from 1 in earlyCommandLineEnd does.
    return endOf(QCoreApplication::arguments().mid(1), Mistakes::Final);
}
