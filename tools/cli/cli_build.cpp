// soundloader-cli build: the image of recording files and list files, as
// "Сохранить образ" would write it from a table holding them.
#include "core/device_profile.h"
#include "tools/cli/cli_recordings.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

namespace {

const QString kAbout = QStringLiteral(
    "Строит образ флэш-памяти из файлов записей в порядке командной строки. Имена из\n"
    "списка (Windows-1251, по имени в строке) ищутся в папке списка. Перед построением\n"
    "проверяются число записей и объем для модели.");

const QString kImage = QStringLiteral("ОБРАЗ.bkr");

} // namespace

int runBuild(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli build"), kAbout);
    const QCommandLineOption model =
        line.addModel(ModelChoice::Fixed, QStringLiteral("модель устройства (по умолчанию 32)"),
                      QStringLiteral("32"));
    const QCommandLineOption list =
        line.addValue(QStringLiteral("list"), QStringLiteral("СПИСОК"),
                      QStringLiteral("файл списка записей (можно несколько, между файлами)"));
    line.addArgument(kImage, QStringLiteral("файл образа, который будет записан"));
    line.addArgument(QStringLiteral("ФАЙЛ.krd"), QStringLiteral("файлы записей"), Arity::Many);
    return line.run(args, [&] {
        const QString image = line.argument(kImage);
        RecordingTable table = recordingTableOf(recordingSources(line, list, 1));
        const qint64 length = buildCheckedImage(table, fixedProfile(line.model(model)), image);
        printOut(QStringLiteral("Готово: %1 (записей: %2, байт: %3)")
                     .arg(image, QString::number(table.rowCount() - 1), QString::number(length)));
        return kExitOk;
    });
}
