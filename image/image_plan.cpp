/*
 * Turns a recording table into an upload plan. Row 0 is skipped, and each further row gives one
 * catalogue line and one directory entry. planImage checks the row count against kMaxEntries and
 * builds the catalogue text. It then opens each row's recording in order, reads and checks its
 * header, and gives it the next start address in 132-byte units; each recording takes whole image
 * pages. The opened files stay in the plan with their header fields, and the address after the
 * last recording becomes the end address.
 */
#include "image/image_plan.h"

#include "core/file_errors.h"
#include "core/operation_error.h"
#include "table/recording_file.h"
#include "table/windows1251.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Encodes the name with windows1251Name and rejects any byte below 0x20, tab and carriage return
// included, so that every catalogue line ends only at its own line feed.
QByteArray catalogueName(const QString &name)
{
    QByteArray bytes = windows1251Name(name, QStringLiteral("каталог образа"));
    // A line feed or other control byte would break the catalogue's lines.
    if (std::any_of(bytes.begin(), bytes.end(),
                    [](char byte) { return static_cast<uint8_t>(byte) < 0x20; }))
        throw OperationError(QStringLiteral("Имя файла %1 нельзя записать в каталог образа: "
                                            "в нем есть управляющие знаки")
                                 .arg(name));
    return bytes;
}

QByteArray catalogueOf(const RecordingTable &table)
{
    QByteArray catalogue;
    // The line number is the row number, so row 3 named a.wav gives " 3. a.wav" and a line feed.
    for (int row = 1; row < table.rowCount(); ++row)
        catalogue += catalogueLinePrefix(row) + catalogueName(table.cell(row, ColFileName)) + '\n';
    // The extra byte is the zero that must follow the last line; the capacity is the 3168 bytes of
    // pages 1 to 3.
    if (catalogue.size() + 1 > kCatalogueCapacity)
        throw OperationError(QStringLiteral("Имена файлов не помещаются в каталог образа: "
                                            "нужно %1 байт, а в нем %2. Сократите имена файлов.")
                                 .arg(catalogue.size() + 1)
                                 .arg(kCatalogueCapacity));
    return catalogue;
}

std::unique_ptr<QFile> openRecording(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QFileInfo info(path);
        // A failed open counts as a missing recording when nothing, or a directory, is at the
        // path; any other failure is a plain open error.
        if (!info.exists() || info.isDir())
            throw OperationError(recordingWarning(path, RecordingCheck::Missing));
        throwFileError(FileAction::Open, *file);
    }
    return file;
}

RecordingHeader headerOf(QFile &file)
{
    char bytes[RecordingHeader::kSize];
    const qint64 read = file.read(bytes, sizeof bytes);
    if (read < 0)
        throwFileError(FileAction::Read, file);
    // A file shorter than a header is reported as the wrong format, not as a read error; a full
    // read leaves the file positioned just past the header.
    if (read < RecordingHeader::kSize)
        throw OperationError(recordingWarning(file.fileName(), RecordingCheck::WrongFormat));
    return RecordingHeader::parse(bytes);
}

void checkFields(const QString &path, const RecordingHeader &header)
{
    // A negative length would move the next start address backwards, over
    // data already laid out.
    if (header.dataLength < 0)
        throw OperationError(QStringLiteral("Файл %1 - неверная длина данных: %2")
                                 .arg(path, QString::number(header.dataLength)));
    // The sample count goes into a 24-bit directory field, so 16777215 is the largest count
    // accepted.
    if (header.sampleCount < 0 || header.sampleCount >= kField24Limit)
        throw OperationError(QStringLiteral("Файл %1: число отсчетов %2 не помещается в образ "
                                            "(допустимо от 0 до %3)")
                                 .arg(path, QString::number(header.sampleCount),
                                      QString::number(kField24Limit - 1)));
}

} // namespace

ImagePlan planImage(const RecordingTable &table)
{
    // Row 0 is not a recording. With an empty table, count is 0 or -1, and both loops below do
    // nothing.
    const int count = table.rowCount() - 1;
    if (count > kMaxEntries)
        throw OperationError(QStringLiteral("Записей в таблице %1, а образ вмещает не больше %2")
                                 .arg(count)
                                 .arg(kMaxEntries));

    ImagePlan plan;
    plan.catalogue = catalogueOf(table);
    // Addresses are counted in 64 bits: the limits below keep every written
    // value where 32-bit arithmetic gives the same.
    int64_t address = kFirstAddress;
    for (int row = 1; row <= count; ++row) {
        const QString &path = table.cell(row, ColPath);
        std::unique_ptr<QFile> file = openRecording(path);
        const RecordingHeader header = headerOf(*file);
        checkFields(path, header);
        // Only the start address must fit 16 bits, so the last recording may run past 65535 as
        // long as it starts below it; its end is bounded by the region check instead.
        if (address >= kAddressLimit)
            throw OperationError(QStringLiteral("Запись %1 (%2) не помещается в образ: "
                                                "ее начальный адрес %3 больше %4")
                                     .arg(QString::number(row), table.cell(row, ColFileName),
                                          QString::number(address),
                                          QString::number(kAddressLimit - 1)));
        plan.recordings.push_back({path, std::move(file), header.dataLength, header.sampleCount,
                                   header.encodingType, static_cast<int32_t>(address)});
        // A 2000-byte recording takes 2 pages, which moves the address on by 16, so a recording
        // starting at 40 is followed by one at 56.
        address += imagePagesOf(header.dataLength) * kUnitsPerPage;
    }

    // The checksum region runs from the directory page to the end of the last recording. With no
    // recordings, address 40 is 5 pages, and 5280 - 4224 gives 1056 bytes, the directory page
    // alone.
    const int64_t region = address / kUnitsPerPage * kImagePageSize - kDirectoryOffset;
    if (region >= kField24Limit)
        throw OperationError(
            QStringLiteral("Записи не помещаются в образ: область контрольной суммы "
                           "заняла бы %1 байт, а допустимо не больше %2")
                .arg(region)
                .arg(kField24Limit - 1));
    // The reader turns the stored region length back into this same address, so the two must stay
    // inverse to each other.
    plan.endAddress = static_cast<int32_t>(address);
    return plan;
}
