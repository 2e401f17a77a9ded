/*
 * Checks the recording-file layer end to end: secondsText turning milliseconds into the seconds
 * text, RecordingHeader::parse reading a raw header, readRecordingFile sorting paths into Valid,
 * WrongFormat or Missing, appendRecordingRow turning a header into table text, and
 * recordingWarning wording a failed check. Files on disk are built with the recordingBytes and
 * writeRecording helpers inside a per-fixture temporary directory.
 */
#include "core/operation_error.h"
#include "table/recording_file.h"
#include "tests/support/recording_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The cases trace the rule. 12345 ms is 12.345 s, which gives "12.3". 99950 ms rounds up to
// "100.0". From 999500 ms, where 999.5 s would round to 1000, the text switches to exponent form
// with trailing zeros dropped, so 1234567 gives "1.23E3" and 2000000 gives "2E3". The sign is
// kept, even on "-0.0".
TEST(SecondsText, ThreeSignificantDigitsAndOneDecimal)
{
    struct Case {
        int32_t ms;
        const char *text;
    };
    // The pairs 40/50 and 250 show rounding at the halfway point goes up: 0.05 s gives "0.1" and
    // 0.25 s gives "0.3". INT32_MIN is included so the most negative input is formatted without
    // overflowing.
    for (const Case &c :
         {Case{0, "0.0"}, Case{40, "0.0"}, Case{50, "0.1"}, Case{250, "0.3"}, Case{2500, "2.5"},
          Case{12345, "12.3"}, Case{99950, "100.0"}, Case{123456, "123.0"}, Case{999499, "999.0"},
          Case{999500, "1E3"}, Case{1234567, "1.23E3"}, Case{2000000, "2E3"},
          Case{2100000, "2.1E3"}, Case{-2500, "-2.5"}, Case{-1234567, "-1.23E3"}, Case{-40, "-0.0"},
          Case{2147483647, "2.15E6"}, Case{INT32_MIN, "-2.15E6"}})
        EXPECT_EQ(secondsText(c.ms, QLatin1Char('.')), QLatin1String(c.text)) << c.ms;
}

// The separator replaces the point in the plain form and in the exponent form alike.
TEST(SecondsText, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(secondsText(2500, QLatin1Char(',')), "2,5");
    EXPECT_EQ(secondsText(1234567, QLatin1Char(',')), "1,23E3");
}

TEST(RecordingHeader, FieldsAreLittleEndianAndTheTypeIsSigned)
{
    // The fields go in as dataLength, sampleCount, durationMs and encodingType, then the payload,
    // as the assertions below read them back. The type byte 0x80 must come back as -128, not 128.
    const QByteArray bytes = recordingBytes({10000, 20000, 2500, static_cast<int8_t>(0x80), {}});
    const RecordingHeader header = RecordingHeader::parse(bytes.constData());
    EXPECT_TRUE(header.hasMagic());
    EXPECT_EQ(header.dataLength, 10000);
    EXPECT_EQ(header.sampleCount, 20000);
    EXPECT_EQ(header.durationMs, 2500);
    EXPECT_EQ(header.encodingType, -128);
}

class RecordingFileTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Each test gets a fresh directory, and QTemporaryDir deletes it when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(RecordingFileTest, ChecksExistenceLengthAndMagic)
{
    writeRecording(path("good.krd"), {100, 200, 300, 1, QByteArray(100, 'x')});
    RecordingFields lowerCase;
    // The magic is compared case-sensitively, so the lower-case spelling is WrongFormat rather
    // than Valid.
    lowerCase.magic = "krod";
    writeRecording(path("lower.krd"), lowerCase);
    // The header is cut one byte short, so a file that ends early counts as a wrong format, not as
    // missing.
    writeFile(path("short.krd"), recordingBytes({}).left(511));
    // A directory carrying a recording's name is reported as Missing, just like an absent path.
    QDir(dir.path()).mkdir("folder.krd");

    const RecordingFile good = readRecordingFile(path("good.krd"));
    EXPECT_EQ(good.check, RecordingCheck::Valid);
    EXPECT_EQ(good.header.dataLength, 100);
    EXPECT_EQ(readRecordingFile(path("lower.krd")).check, RecordingCheck::WrongFormat);
    EXPECT_EQ(readRecordingFile(path("short.krd")).check, RecordingCheck::WrongFormat);
    EXPECT_EQ(readRecordingFile(path("none.krd")).check, RecordingCheck::Missing);
    EXPECT_EQ(readRecordingFile(path("folder.krd")).check, RecordingCheck::Missing);
}

// A read failure is thrown as OperationError instead of being folded into a RecordingCheck, and
// the message must carry the path.
TEST_F(RecordingFileTest, AFileThatCannotBeReadIsAnErrorNamingIt)
{
    // Exists and opens, but every read fails.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    try {
        readRecordingFile(unreadable);
        FAIL() << "no error";
    } catch (const OperationError &error) {
        EXPECT_TRUE(error.message().contains(unreadable)) << error.message().toStdString();
    }
}

// After one append the table has two rows, so the recording lands at row 1 behind the row the
// table starts with.
TEST_F(RecordingFileTest, AppendedRowHoldsTheHeaderAsText)
{
    RecordingTable table;
    RecordingHeader header;
    header.dataLength = 10000;
    header.durationMs = 2500;
    header.encodingType = 0;
    // The Cyrillic folder checks that the path reaches the table unchanged and that only the last
    // segment becomes the file name.
    appendRecordingRow(table, QStringLiteral("/data/звуки/tone.krd"), header);

    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cell(1, ColFileName), "tone.krd");
    // The seconds cell follows the current locale's decimal point, so the expected text is built
    // with that same separator.
    EXPECT_EQ(table.cell(1, ColSeconds), secondsText(2500, QLocale().decimalPoint().front()));
    EXPECT_EQ(table.cell(1, ColSize), "10000");
    EXPECT_EQ(table.cell(1, ColSizeCopy), "10000");
    EXPECT_EQ(table.cell(1, ColPath), "/data/звуки/tone.krd");
    EXPECT_EQ(table.cell(1, ColTypeNumber), "0");
    // A freshly appended recording is enabled, marked by the exact text "1".
    EXPECT_EQ(table.cell(1, ColEnabled), "1");
    EXPECT_EQ(fileNameOf(QStringLiteral("bare.krd")), "bare.krd");
}

// The warning quotes the path exactly as passed; a relative path is not made absolute.
TEST(RecordingWarning, NamesThePathAsGiven)
{
    EXPECT_EQ(recordingWarning("a/b.krd", RecordingCheck::Missing), "Файл a/b.krd не найден");
    EXPECT_EQ(recordingWarning("a/b.krd", RecordingCheck::WrongFormat),
              "Файл a/b.krd - неверный формат");
}
