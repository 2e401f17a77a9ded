// soundloader-cli ports: the serial ports the window's port selector offers.
#include "link/port_enumeration.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

namespace {

const QString kAbout =
    QStringLiteral("Выводит последовательные порты, по одному имени в строке, в том же порядке,\n"
                   "что и список выбора порта в окне программы.");

} // namespace

int runPorts(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli ports"), kAbout);
    // An empty port list is reported on stderr, yet the verb still exits OK. Names are printed one
    // per line in enumeration order.
    return line.run(args, [] {
        const QStringList names = enumeratePortNames();
        if (names.isEmpty())
            printError(QStringLiteral("Последовательные порты не найдены"));
        for (const QString &name : names)
            printOut(name);
        return kExitOk;
    });
}
