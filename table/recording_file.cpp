/*
 * Checks a file before it is added, reads and writes its fixed-size header, and turns the header
 * into a table row. readRecordingFile reads kSize bytes and hands them to RecordingHeader::parse,
 * which takes the little-endian 32-bit fields with int32At, while bytes() writes the same fields
 * back at the same offsets. secondsText formats the duration through Decimal, which rounds on the
 * decimal digits snprintf prints rather than on the binary double.
 */
#include "table/recording_file.h"

#include "core/file_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the highest byte first so each shift moves it up: bytes 01 00 00 00 give 1. The cast to
// uint8_t keeps a byte above 0x7F from spreading its sign into the upper bits.
int32_t int32At(const char *bytes, int offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return static_cast<int32_t>(value);
}

// A positive value's 15 significant decimal digits, as a decimal calculator
// would hold them, and the decimal position of the first one.
struct Decimal {
    char digits[15];
    int exponent;

    int digitAt(int position) const
    {
        const int index = exponent - position;
        return index >= 0 && index < 15 ? digits[index] - '0' : 0;
    }

    // Rounded half up at a decimal position (0: units, -1: tenths, 1: tens),
    // as a count of units of that position.
    int64_t unitsAt(int position) const
    {
        // Collects the digits from the first one down to position, then adds one if the next digit
        // is 5 or more: 12.35 at position -1 collects 123, and the 5 below makes it 124 tenths.
        int64_t units = 0;
        for (int p = exponent; p >= position; --p)
            units = units * 10 + digitAt(p);
        return digitAt(position - 1) >= 5 ? units + 1 : units;
    }
};

Decimal decimalOf(double positive)
{
    char text[32];
    // %.14e prints one digit, a point and 14 more, so text[0] and text[2] onwards hold the 15
    // significant digits; rounding to 15 digits first lets a value held just below a decimal half
    // count as that half.
    std::snprintf(text, sizeof text, "%.14e", positive);
    Decimal decimal;
    decimal.digits[0] = text[0];
    std::memcpy(decimal.digits + 1, text + 2, 14);
    decimal.exponent = std::atoi(std::strchr(text, 'e') + 1);
    return decimal;
}

} // namespace

RecordingHeader RecordingHeader::parse(const char *bytes)
{
    RecordingHeader header;
    header.magic = QByteArray(bytes, 4);
    header.dataLength = int32At(bytes, 4);
    header.sampleCount = int32At(bytes, 8);
    header.durationMs = int32At(bytes, 12);
    header.encodingType = static_cast<int8_t>(bytes[16]);
    return header;
}

QByteArray RecordingHeader::bytes() const
{
    QByteArray header(kSize, '\0');
    // A shorter magic leaves the rest of its slot zero and a longer one is cut to four; the
    // replaced span and its replacement have the same length, so the array stays kSize long.
    header.replace(0, std::min<int>(4, magic.size()), magic.left(4));
    const auto put = [&header](int offset, int32_t value) {
        for (int i = 0; i < 4; ++i)
            header[offset + i] =
                static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    };
    put(4, dataLength);
    put(8, sampleCount);
    put(12, durationMs);
    header[16] = static_cast<char>(encodingType);
    return header;
}

RecordingFile readRecordingFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder counts as Missing, and nothing is opened in either case; only a file that exists
    // but cannot be opened or read throws.
    if (!info.exists() || info.isDir())
        return {RecordingCheck::Missing, {}};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throwFileError(FileAction::Open, file);
    char bytes[RecordingHeader::kSize];
    const qint64 read = file.read(bytes, sizeof bytes);
    if (read < 0)
        throwFileError(FileAction::Read, file);
    if (read < RecordingHeader::kSize)
        return {RecordingCheck::WrongFormat, {}};

    RecordingHeader header = RecordingHeader::parse(bytes);
    if (!header.hasMagic())
        return {RecordingCheck::WrongFormat, {}};
    return {RecordingCheck::Valid, header};
}

QString recordingWarning(const QString &path, RecordingCheck check)
{
    return check == RecordingCheck::Missing
               ? QStringLiteral("Файл ") + path + QStringLiteral(" не найден")
               : QStringLiteral("Файл ") + path + QStringLiteral(" - неверный формат");
}

void appendRecordingRow(RecordingTable &table, const QString &path, const RecordingHeader &header)
{
    const int row = table.rowCount();
    table.setRowCount(row + 1);
    const QString size = QString::number(header.dataLength);
    table.setCell(row, ColFileName, fileNameOf(path));
    table.setCell(row, ColSeconds,
                  secondsText(header.durationMs, QLocale().decimalPoint().front()));
    table.setCell(row, ColSize, size);
    table.setCell(row, ColPath, path);
    table.setCell(row, ColTypeNumber, QString::number(header.encodingType));
    table.setCell(row, ColSizeCopy, size);
    table.setCell(row, ColEnabled, QStringLiteral("1"));
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString secondsText(int32_t durationMs, QChar decimalPoint)
{
    const double seconds = durationMs * 0.001;
    const double magnitude = std::fabs(seconds);
    if (magnitude == 0)
        return QStringLiteral("0") + decimalPoint + QLatin1Char('0');

    // Keep three significant digits, but never more than one decimal.
    const Decimal decimal = decimalOf(magnitude);
    // Two below the first digit keeps three significant digits, but never below tenths: 2500 ms is
    // 2.5 s, exponent 0, position -1, units 25, text 2.5.
    const int position = std::max(decimal.exponent - 2, -1);
    const int64_t units = decimal.unitsAt(position);

    QString text;
    // Rounding can carry units to 1000 at position 0: 999.5 s gives 1000, which goes to the
    // exponent form as 1E3.
    const bool fixed = position == -1 || (position == 0 && units < 1000);
    if (fixed) {
        const int64_t whole = position == -1 ? units / 10 : units;
        const int64_t tenths = position == -1 ? units % 10 : 0;
        text = QString::number(whole) + decimalPoint + QString::number(tenths);
    } else {
        QString mantissa = QString::number(units);
        // 1234567 ms is 1234.567 s: position 1, units 123, exponent 1 + 3 - 1 = 3, text 1.23E3.
        const int exponent = position + static_cast<int>(mantissa.size()) - 1;
        while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        text = mantissa.left(1);
        if (mantissa.size() > 1)
            text += decimalPoint + mantissa.mid(1);
        text += QLatin1Char('E') + QString::number(exponent);
    }
    // A negative duration keeps its sign also where it rounds to zero.
    return seconds < 0 ? QLatin1Char('-') + text : text;
}
