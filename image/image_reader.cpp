/*
 * Validates an image file against the flash layout. The first kDataOffset bytes (header page,
 * catalogue and directory) are read into memory, then checked in a fixed order: header page marks
 * and fill, catalogue lines ending in a zero byte, directory entries up to the end entry, the end
 * entry's region length and the fill after it, the file length, and finally the checksum over the
 * directory page and the data. Each step returns false at its first fault, which is stored with
 * its byte offset and ends the chain, whereas file read errors throw. Results build up in the
 * caller's ImageInspection as the steps run, so after a fault it holds what was read before it.
 */
#include "image/image_reader.h"

#include "core/file_errors.h"
#include "image/image_format.h"
#include "table/windows1251.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>

namespace {

// Data past the first pages is summed in blocks of this size, so the file is never held in memory
// whole.
constexpr qint64 kBlockSize = 128 * 1024;

// Two upper-case hexadecimal digits, for example 6 gives "06" and 255 gives "FF".
QString hexByte(uint8_t value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// Walks the image from its first byte and stops at the first fault.
class ImageInspector
{
public:
    ImageInspector(QFile &file, ImageInspection &result) : file_(file), result_(result) {}

    // The steps are chained with && because each uses state left by the ones before: checkEndEntry
    // needs endEntryOffset_, checkLength needs regionLength_, and checkSum needs uploadFill and
    // the file position just after the head.
    void run()
    {
        result_.fileLength = file_.size();
        // For a short file head_ holds fewer bytes, and within() then turns each access past its
        // end into a fault.
        head_ = readBlock(kDataOffset);
        (void)(checkHeaderPage() && readCatalogue() && readDirectory() && checkEndEntry()
               && checkLength() && checkSum());
    }

private:
    // Always returns false, so a check can end with return fault(...) and stop the chain.
    bool fault(qint64 offset, const QString &text)
    {
        result_.fault = ImageFault{offset, text};
        return false;
    }

    // Throws only on a device error. A short read without an error returns fewer bytes, which
    // callers treat as the file ending.
    QByteArray readBlock(qint64 length)
    {
        QByteArray block = file_.read(length);
        if (file_.error() != QFileDevice::NoError)
            throwFileError(FileAction::Read, file_);
        return block;
    }

    // Whether the first five pages reach up to end; a fault where the file
    // ends before.
    bool within(qint64 end)
    {
        return end <= head_.size() || fault(head_.size(), QStringLiteral("файл обрывается"));
    }

    bool byteAt(qint64 offset, uint8_t &value)
    {
        if (!within(offset + 1))
            return false;
        value = static_cast<uint8_t>(head_[offset]);
        return true;
    }

    bool expectByte(qint64 offset, uint8_t expected, const QString &where)
    {
        uint8_t value = 0;
        if (!byteAt(offset, value))
            return false;
        if (value != expected)
            return fault(offset, QStringLiteral("%1: ожидался байт %2, записан %3")
                                     .arg(where, hexByte(expected), hexByte(value)));
        return true;
    }

    bool expectFill(qint64 from, qint64 to, uint8_t expected, const QString &where)
    {
        for (qint64 offset = from; offset < to; ++offset)
            if (!expectByte(offset, expected, where))
                return false;
        return true;
    }

    // No bounds check: callers make sure through within() that all width bytes are in head_. Bytes
    // 34 12 read as 0x1234.
    uint32_t littleEndianAt(qint64 offset, int width)
    {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(head_[offset + i]);
        return value;
    }

    bool checkHeaderPage()
    {
        const QString where = QStringLiteral("страница заголовка");
        // The header mark, a zero byte, then 0xFF up to the catalogue's first page.
        return expectByte(0, kHeaderMark, where) && expectByte(1, 0x00, where)
               && expectFill(2, kCatalogueOffset, 0xFF, where);
    }

    bool readCatalogue()
    {
        qint64 offset = kCatalogueOffset;
        // Lines are numbered from 1. A zero byte where a line would begin ends the catalogue, and
        // running into the directory page without one is a fault.
        for (int number = 1;; ++number) {
            uint8_t first = 0;
            if (offset >= kDirectoryOffset)
                return fault(offset,
                             QStringLiteral("каталог не кончается нулевым байтом до оглавления"));
            if (!byteAt(offset, first))
                return false;
            if (first == 0x00)
                break;
            if (!readCatalogueLine(number, offset))
                return false;
        }
        // Every byte after the terminating zero, up to the directory page, must be 0xFF.
        return expectFill(offset + 1, kDirectoryOffset, 0xFF,
                          QStringLiteral("заполнение после каталога"));
    }

    // "%2d. name\n" from offset on; offset ends past the line feed.
    bool readCatalogueLine(int number, qint64 &offset)
    {
        const QString where = QStringLiteral("каталог, строка %1").arg(number);
        for (const char expected : catalogueLinePrefix(number))
            if (!expectByte(offset++, static_cast<uint8_t>(expected), where))
                return false;
        const qint64 nameStart = offset;
        // The name runs up to the line feed. Any other byte below 0x20 is a fault, mirroring the
        // bytes the writer refuses.
        for (uint8_t byte = 0;; ++offset) {
            if (offset >= kDirectoryOffset)
                return fault(offset, where + QStringLiteral(": строка не кончается до оглавления"));
            if (!byteAt(offset, byte))
                return false;
            if (byte == '\n')
                break;
            if (byte < 0x20)
                return fault(
                    offset,
                    where
                        + QStringLiteral(": управляющий байт %1 в имени файла").arg(hexByte(byte)));
        }
        // The name is stored without its line feed; the offset then steps past the line feed to
        // the next line.
        result_.catalogue << fromWindows1251(
            QByteArrayView(head_).sliced(nameStart, offset - nameStart));
        ++offset;
        return true;
    }

    bool readDirectory()
    {
        // Entries pair one to one with catalogue lines. The end entry, whose address bytes are
        // both FF, may not come before there is an entry for every line, a further entry may not
        // come after the last line, and at most kMaxEntries (131) entries may precede the end
        // entry.
        const auto lines = static_cast<int>(result_.catalogue.size());
        for (int index = 0;; ++index) {
            const qint64 offset = kDirectoryOffset + qint64{kEntrySize} * index;
            uint8_t low = 0;
            uint8_t high = 0;
            // Only the two address bytes are checked here; the rest of a regular entry is checked
            // before readEntry, and the rest of the end entry in checkEndEntry.
            if (!byteAt(offset, low) || !byteAt(offset + 1, high))
                return false;
            if (low == 0xFF && high == 0xFF) {
                endEntryOffset_ = offset;
                if (index < lines)
                    return fault(
                        offset,
                        QStringLiteral("оглавление кончается раньше каталога: записей %1, строк %2")
                            .arg(index)
                            .arg(lines));
                return true;
            }
            if (index == kMaxEntries)
                return fault(
                    offset,
                    QStringLiteral("в оглавлении нет концевой записи (записей: %1)").arg(index));
            if (index == lines)
                return fault(
                    offset,
                    QStringLiteral("у записи %1 оглавления нет строки в каталоге").arg(index + 1));
            if (!within(offset + kEntrySize) || !readEntry(offset, index))
                return false;
        }
    }

    bool readEntry(qint64 offset, int index)
    {
        const QString where = QStringLiteral("запись %1 оглавления").arg(index + 1);
        DirectoryEntry entry;
        // Bytes 0 and 1 hold the start address. Bytes 2 to 4 hold the sample count stored negated,
        // which negated24 undoes: FF FF FF gives 1. Byte 5 is the encoding type, and bytes 6 and 7
        // must be zero.
        entry.startAddress = static_cast<int32_t>(littleEndianAt(offset, 2));
        entry.sampleCount = static_cast<int32_t>(negated24(littleEndianAt(offset + 2, 3)));
        entry.encodingType = static_cast<uint8_t>(head_[offset + 5]);
        // The first recording must start at kFirstAddress, 40, the first unit after the directory
        // page.
        if (index == 0 && entry.startAddress != kFirstAddress)
            return fault(offset, where
                                     + QStringLiteral(
                                           ": начальный адрес %1, а первая запись начинается с %2")
                                           .arg(entry.startAddress)
                                           .arg(kFirstAddress));
        if (index > 0 && !followsPrevious(entry.startAddress))
            return fault(
                offset, where
                            + QStringLiteral(
                                  ": начальный адрес %1 не следует целыми страницами за адресом %2")
                                  .arg(entry.startAddress)
                                  .arg(result_.directory.back().startAddress));
        if (!expectFill(offset + 6, offset + kEntrySize, 0x00, where))
            return false;
        // The previous entry's page count is known only once the next start is known; the last
        // entry gets its count from the end entry.
        closePreviousEntry(entry.startAddress);
        result_.directory.push_back(entry);
        return true;
    }

    bool followsPrevious(int64_t address) const
    {
        const int64_t previous = result_.directory.back().startAddress;
        // An equal address passes, so a recording of zero pages is accepted; otherwise the gap
        // must be whole pages of 8 units.
        return address >= previous && (address - previous) % kUnitsPerPage == 0;
    }

    // The previous recording's pages end where the next one starts.
    void closePreviousEntry(int32_t nextAddress)
    {
        if (!result_.directory.empty()) {
            DirectoryEntry &previous = result_.directory.back();
            // A previous start of 40 and a next start of 56 give 2 pages.
            previous.pages = (nextAddress - previous.startAddress) / kUnitsPerPage;
        }
    }

    bool checkEndEntry()
    {
        const qint64 lengthOffset = endEntryOffset_ + 2;
        if (!within(endEntryOffset_ + kEndEntrySize))
            return false;
        // The region length is stored negated in 24 bits, like sample counts.
        regionLength_ = negated24(littleEndianAt(lengthOffset, 3));
        // A zero or partial-page region is rejected, so the end address below always falls on a
        // page boundary.
        if (regionLength_ == 0 || regionLength_ % kImagePageSize != 0)
            return fault(lengthOffset,
                         QStringLiteral("концевая запись: длина области контрольной суммы %1 "
                                        "не кратна странице %2 байт")
                             .arg(regionLength_)
                             .arg(kImagePageSize));
        // A region of 2112 bytes ends at (2112 + 4224) / 1056 = 6 pages, which is address 48, the
        // inverse of the plan's computation.
        const int64_t endAddress =
            (regionLength_ + kDirectoryOffset) / kImagePageSize * kUnitsPerPage;
        // The region may end exactly where the last recording starts (zero pages), but not before
        // it.
        if (!result_.directory.empty() && endAddress < result_.directory.back().startAddress)
            return fault(lengthOffset,
                         QStringLiteral("концевая запись: область контрольной суммы (%1 байт) "
                                        "кончается раньше начала записи %2")
                             .arg(regionLength_)
                             .arg(result_.directory.size()));
        closePreviousEntry(static_cast<int32_t>(endAddress));
        // Every byte between the end entry and the checksum byte must be zero.
        return expectFill(endEntryOffset_ + kEndEntrySize, kChecksumOffset, 0x00,
                          QStringLiteral("заполнение после концевой записи"));
    }

    bool checkLength()
    {
        const qint64 expected = kDirectoryOffset + regionLength_;
        if (result_.fileLength < expected)
            return fault(result_.fileLength,
                         QStringLiteral("файл обрывается: по концевой записи в образе %1 байт, "
                                        "а в файле %2")
                             .arg(expected)
                             .arg(result_.fileLength));
        const qint64 excess = result_.fileLength - expected;
        // Extra bytes are accepted only when there are fewer than a page of them and all are 0xFF.
        // They are recorded as uploadFill and left out of the checksum.
        if (excess > 0 && !(excess < kImagePageSize && isUploadFill(expected, excess)))
            return fault(expected,
                         QStringLiteral(
                             "после конца образа (%1 байт по концевой записи) в файле еще %2 байт")
                             .arg(expected)
                             .arg(excess));
        result_.uploadFill = excess;
        return true;
    }

    bool isUploadFill(qint64 from, qint64 length)
    {
        // The position is restored because checkSum goes on reading sequentially from kDataOffset,
        // where the head read stopped.
        const qint64 position = file_.pos();
        file_.seek(from);
        const QByteArray fill = readBlock(length);
        file_.seek(position);
        return fill.size() == length && fill.count('\xFF') == length;
    }

    bool checkSum()
    {
        // head_ is complete here, since checkLength required at least 4224 bytes plus a nonzero
        // multiple of 1056. The directory page, checksum byte included, is summed first, and a
        // correct image sums to zero modulo 256.
        auto sum = byteSum(head_.constData() + kDirectoryOffset, kDataOffset - kDirectoryOffset);
        // Only the data up to the recorded end is summed; an unexpectedly empty block stops the
        // loop rather than spinning.
        for (qint64 left = result_.fileLength - result_.uploadFill - kDataOffset; left > 0;) {
            const QByteArray block = readBlock(std::min(kBlockSize, left));
            if (block.isEmpty())
                break;
            sum = static_cast<uint8_t>(sum + byteSum(block.constData(), block.size()));
            left -= block.size();
        }
        if (sum == 0)
            return true;
        // The needed byte is the written one minus the total, which brings the sum to zero:
        // written 0x10 with a total of 0x03 needs 0x0D.
        const auto written = static_cast<uint8_t>(head_[kChecksumOffset]);
        return fault(
            kChecksumOffset,
            QStringLiteral("контрольная сумма не сходится: записан байт %1, а должен быть %2")
                .arg(hexByte(written), hexByte(static_cast<uint8_t>(written - sum))));
    }

    QFile &file_;
    ImageInspection &result_;
    QByteArray head_;
    // Set by readDirectory and used by checkEndEntry.
    qint64 endEntryOffset_ = 0;
    // Set by checkEndEntry and used by checkLength.
    qint64 regionLength_ = 0;
};

} // namespace

// An unopenable file throws; format faults come back in the result's fault field instead.
ImageInspection inspectImage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(FileAction::Open, file);
    ImageInspection result;
    ImageInspector(file, result).run();
    return result;
}
