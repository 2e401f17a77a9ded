// soundloader-cli build: the image of recording files and list files, as
// "Сохранить образ" would write it from a table holding them.
#include "core/device_profile.h"
#include "core/operation_error.h"
#include "tools/cli/cli_files.h"
#include "tools/cli/cli_recordings.h"
#include "tools/cli/verbs.h"
#include "tools/common/command_line.h"
#include "tools/common/console_output.h"

namespace {

const QString kAbout = QStringLiteral(
    "Строит образ флеш-памяти из файлов записей в порядке командной строки. Имена из\n"
    "списка (Windows-1251, по имени в строке) ищутся в папке списка. Перед построением\n"
    "проверяются число записей и объем для модели.");

const QString kImage = QStringLiteral("ОБРАЗ.bkr");

// The files the image is built from: the lists and every recording they and
// the command line name.
QStringList inputsOf(const QList<RecordingSource> &sources, const RecordingTable &table)
{
    QStringList inputs;
    for (const RecordingSource &source : sources)
        if (source.isList)
            inputs << source.path;
    for (int row = 1; row < table.rowCount(); ++row)
        inputs << table.cell(row, ColPath);
    return inputs;
}

// An image written over one of its own inputs, or over a recording when
// the image's name was forgotten, would lose a file the user still needs.
void refuseLosingAFile(const QString &image, const QStringList &inputs)
{
    for (const QString &input : inputs)
        if (sameFile(image, input))
            throw OperationError(
                QStringLiteral("Образ не может заменить файл, из которого он строится: %1")
                    .arg(image));
    if (isRecordingFile(image))
        throw OperationError(QStringLiteral("%1 - файл записи: образ не может его заменить "
                                            "(первым указывается файл образа)")
                                 .arg(image));
}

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
        const QList<RecordingSource> sources = recordingSources(line, list, 1);
        if (sources.isEmpty())
            line.refuse(QStringLiteral("не указан ни один файл записи или список (--list)"));
        RecordingTable table = recordingTableOf(sources);
        refuseLosingAFile(image, inputsOf(sources, table));
        const qint64 length = buildCheckedImage(table, fixedProfile(line.model(model)), image);
        printOut(QStringLiteral("Готово: %1 (записей: %2, байт: %3)")
                     .arg(image, QString::number(table.rowCount() - 1), QString::number(length)));
        return kExitOk;
    });
}
