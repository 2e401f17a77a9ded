// soundloader-cli info: what the table shows for recording files.
#include "core/operation_error.h"
#include "table/recording_file.h"
#include "table/refresh_table.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

#include <QLocale>

namespace {

const QString kAbout =
    QStringLiteral("Для каждого файла выводит то, что покажет таблица (имя файла, секунды,\n"
                   "размер, тип), и число отсчетов из заголовка; для файла, который нельзя\n"
                   "добавить, - то же предупреждение, что и окно.");

// Encoding types that typeNameOf cannot name are shown as "неизвестный (N)" with the raw number.
QString typeText(int type)
{
    const QString name = typeNameOf(type);
    return name.isEmpty() ? QStringLiteral("неизвестный (%1)").arg(type) : name;
}

QString rowOf(const QString &path, const RecordingHeader &header)
{
    // Fields are tab-separated in the header's order. Seconds use the current locale's decimal
    // point, so the output can read "1,5" or "1.5".
    return QStringList{fileNameOf(path),
                       secondsText(header.durationMs, QLocale().decimalPoint().front()),
                       QString::number(header.dataLength), typeText(header.encodingType),
                       QString::number(header.sampleCount)}
        .join(QLatin1Char('\t'));
}

// Shows each file's row; a file that cannot be shown fails the verb.
int showRows(const QStringList &paths)
{
    // The header line is printed even when every file then fails.
    printOut(QStringLiteral("Имя файла\tСекунды\tРазмер\tТип\tОтсчетов"));
    int status = kExitOk;
    for (const QString &path : paths) {
        try {
            const RecordingFile file = readRecordingFile(path);
            if (file.check == RecordingCheck::Valid) {
                printOut(rowOf(path, file.header));
                continue;
            }
            // An invalid file gets the window's warning and a read exception gets its message;
            // both go to stderr.
            printError(recordingWarning(path, file.check));
        } catch (const OperationError &error) {
            printError(error.message());
        }
        // This is reached only for a file that was not shown. The loop goes on, so the remaining
        // files are still listed, but the verb exits with failure.
        status = kExitFailed;
    }
    return status;
}

} // namespace

int runInfo(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli info"), kAbout);
    line.addArgument(QStringLiteral("ЗАПИСЬ.krd"), QStringLiteral("файлы записей"),
                     Arity::OneOrMore);
    return line.run(args, [&] { return showRows(line.arguments(QStringLiteral("ЗАПИСЬ.krd"))); });
}
