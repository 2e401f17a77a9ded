// soundloader-cli inspect: what an image file holds and whether it keeps
// every promise of its format.
#include "image/image_reader.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kAbout = QStringLiteral(
    "Показывает каталог и оглавление образа (начальный адрес, число отсчетов, тип,\n"
    "длина в страницах) и проверяет его: \"OK\" или первое несоответствие со смещением.\n"
    "Код выхода 0 только для целого образа.");

// The offset is given in decimal and in hex, for example "4096 (0x1000)".
QString faultText(const ImageFault &fault)
{
    return QStringLiteral("Несоответствие по смещению %1 (0x%2): %3")
        .arg(fault.offset)
        .arg(fault.offset, 0, 16)
        .arg(fault.text);
}

// The plain report is built from the length, the catalogue numbered from 1, and the directory
// table, then an upload-fill note, then the verdict. Column widths in the directory rows line up
// with the header row above them.
QString plainReport(const ImageInspection &image)
{
    QStringList lines;
    lines << QStringLiteral("Длина файла: %1 байт").arg(image.fileLength);
    lines << QStringLiteral("Каталог:");
    for (int i = 0; i < image.catalogue.size(); ++i)
        lines << QStringLiteral("%1. %2").arg(i + 1, 3).arg(image.catalogue[i]);
    lines << QStringLiteral("Оглавление:");
    lines << QStringLiteral("    №   адрес  отсчетов  тип  страниц");
    for (size_t i = 0; i < image.directory.size(); ++i) {
        const DirectoryEntry &entry = image.directory[i];
        lines << QStringLiteral("%1  %2  %3  %4  %5")
                     .arg(i + 1, 5)
                     .arg(entry.startAddress, 6)
                     .arg(entry.sampleCount, 8)
                     .arg(entry.encodingType, 3)
                     .arg(entry.pages, 7);
    }
    // The FF-fill note appears only when there is trailing fill.
    if (image.uploadFill > 0)
        lines << QStringLiteral("После конца образа %1 байт FF: конец последнего пакета заливки")
                     .arg(image.uploadFill);
    // The last line is always either the first fault or "OK".
    lines << (image.fault ? faultText(*image.fault) : QStringLiteral("OK"));
    return lines.join(QLatin1Char('\n'));
}

// The JSON report holds the same data as the plain one plus a "consistent" flag. The "fault" key
// is present only when a fault exists.
QString jsonReport(const ImageInspection &image)
{
    QJsonArray directory;
    for (const DirectoryEntry &entry : image.directory)
        directory.append(QJsonObject{{"start", entry.startAddress},
                                     {"samples", entry.sampleCount},
                                     {"type", entry.encodingType},
                                     {"pages", entry.pages}});
    QJsonObject report{{"length", image.fileLength},
                       {"uploadFill", image.uploadFill},
                       {"catalogue", QJsonArray::fromStringList(image.catalogue)},
                       {"directory", directory},
                       {"consistent", image.consistent()}};
    if (image.fault)
        report.insert("fault",
                      QJsonObject{{"offset", image.fault->offset}, {"text", image.fault->text}});
    // trimmed() drops the newline that the indented toJson output ends with.
    return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented)).trimmed();
}

} // namespace

int runInspect(const QStringList &args)
{
    CommandLine line(QStringLiteral("soundloader-cli inspect"), kAbout);
    const QCommandLineOption json =
        line.addFlag(QStringLiteral("json"), QStringLiteral("отчет в формате JSON"));
    line.addArgument(QStringLiteral("ОБРАЗ.bkr"), QStringLiteral("файл образа"));
    return line.run(args, [&] {
        const QString path = line.argument(QStringLiteral("ОБРАЗ.bkr"));
        const ImageInspection image = inspectImage(path);
        // The recording check runs only for an inconsistent image. That way a file that is really
        // a recording points the user to info, while a consistent image is never probed as one.
        if (!image.consistent() && isRecordingFile(path)) {
            printError(QStringLiteral("%1 - файл записи, а не образ (о записи: soundloader-cli "
                                      "info)")
                           .arg(path));
            return kExitFailed;
        }
        printOut(line.isSet(json) ? jsonReport(image) : plainReport(image));
        // A broken image still gets its full report printed, but the exit status reports failure.
        return image.consistent() ? kExitOk : kExitFailed;
    });
}
