// readRecordingFile over any file contents, and the row its header makes.
#include "fuzz/fuzz_support.h"
#include "table/recording_file.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Three significant digits with at most one decimal: off by at most half a
// unit of the last digit shown.
void checkSecondsText(const QString &text, int32_t durationMs)
{
    // The pattern and the parse below both go by the current locale's decimal separator.
    const QChar point = QLocale().decimalPoint().front();
    // The text is either one to three whole digits with exactly one decimal, or a nonzero digit
    // with up to two decimals and an exponent from E3 to E9. Being static, the pattern keeps the
    // separator it was built with on the first call.
    static const QRegularExpression shape(
        QStringLiteral("^-?(\\d{1,3}\\%1\\d|[1-9](\\%1\\d{1,2})?E[3-9])$").arg(point));
    FUZZ_CHECK(shape.match(text).hasMatch());

    QString plain = text;
    plain.replace(point, QLatin1Char('.'));
    bool parsed = false;
    const double shown = plain.toDouble(&parsed);
    FUZZ_CHECK(parsed);
    const double seconds = durationMs * 0.001;
    // The shown value may be off by half a tenth, or for large values by half a unit of the third
    // digit. For example, 1234567 ms shown as 1.23E3 is 4.567 s off, within the allowed 6.17. The
    // tiny factor absorbs floating-point error at exact halves.
    const double allowed = std::max(0.05, std::fabs(seconds) * 0.005) * (1 + 1e-9);
    FUZZ_CHECK(std::fabs(shown - seconds) <= allowed);
    // The sign is the duration's, even where the seconds round to zero ("-0.0").
    FUZZ_CHECK(text.startsWith(QLatin1Char('-')) == (durationMs < 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ScratchFile file("recording.krd");
    const QByteArray bytes = inputBytes(data, size);
    file.write(bytes);

    const RecordingFile read = readRecordingFile(file.path());
    // A file counts as valid only if it holds at least a whole header and starts with upper-case
    // KROD. Anything else, an empty file included, must report WrongFormat.
    const bool valid = bytes.size() >= RecordingHeader::kSize && bytes.startsWith("KROD");
    FUZZ_CHECK(read.check == (valid ? RecordingCheck::Valid : RecordingCheck::WrongFormat));
    if (!valid)
        return 0;

    const RecordingHeader &header = read.header;
    FUZZ_CHECK(header.hasMagic());
    // The raw little-endian words sit at offsets 4, 8 and 12 and the signed byte at 16. Comparing
    // as unsigned lets negative fields match their bytes.
    FUZZ_CHECK(static_cast<uint32_t>(header.dataLength) == littleEndian32(bytes.constData() + 4));
    FUZZ_CHECK(static_cast<uint32_t>(header.sampleCount) == littleEndian32(bytes.constData() + 8));
    FUZZ_CHECK(static_cast<uint32_t>(header.durationMs) == littleEndian32(bytes.constData() + 12));
    FUZZ_CHECK(header.encodingType == static_cast<int8_t>(bytes[16]));

    RecordingTable table;
    writeHeaderRow(table);
    appendRecordingRow(table, file.path(), header);
    FUZZ_CHECK(table.rowCount() == 2);
    FUZZ_CHECK(table.cell(1, ColPath) == file.path());
    FUZZ_CHECK(table.cell(1, ColFileName) == file.path().section(QLatin1Char('/'), -1));
    FUZZ_CHECK(table.cell(1, ColSize).toLongLong() == header.dataLength);
    FUZZ_CHECK(table.cell(1, ColSizeCopy) == table.cell(1, ColSize));
    FUZZ_CHECK(table.cell(1, ColTypeNumber).toInt() == header.encodingType);
    FUZZ_CHECK(table.cell(1, ColEnabled) == QStringLiteral("1"));
    checkSecondsText(table.cell(1, ColSeconds), header.durationMs);
    return 0;
}
