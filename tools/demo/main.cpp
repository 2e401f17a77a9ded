// Writes the demo recordings into the folder given: run at build time, so
// that the recordings come from the same code as the program.
#include "tools/common/command_line.h"
#include "tools/demo/demo_set.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CommandLine line(QStringLiteral("demo-recordings"),
                     QStringLiteral("Записывает демонстрационные записи и их список в папку."));
    line.addArgument(QStringLiteral("ПАПКА"),
                     QStringLiteral("куда записать; создается, если ее нет"));
    return line.run(app.arguments().mid(1), [&] {
        writeDemoRecordings(line.argument(QStringLiteral("ПАПКА")));
        return kExitOk;
    });
}
