/*
 * Tests list files. ReadListLine splits bytes into names; ListFile chooses UTF-8 or Windows-1251
 * and refuses UTF-16; findListedFile resolves listed names on disk; listEntriesOf builds the names
 * a saved list holds; writeList writes Windows-1251 with CRLF and leaves the old file in place on
 * error.
 */
#include "core/operation_error.h"
#include "table/list_file.h"
#include "table/list_names.h"
#include "table/windows1251.h"
#include "tests/support/recording_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes text by value so the buffer can wrap a local copy. It collects names until ReadListLine
// returns nullopt.
QList<QByteArray> namesIn(QByteArray text)
{
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    QList<QByteArray> names;
    while (std::optional<QByteArray> name = ReadListLine(buffer))
        names << *name;
    return names;
}

} // namespace

TEST(ReadListLine, SkipsBlankLinesAndLeadingBlanksKeepsInnerAndTrailingOnes)
{
    // CRLF, a bare LF and the end of the data all end a name; blank and whitespace-only lines give
    // no name.
    EXPECT_EQ(namesIn("a.krd\r\n\r\n   \r\n\t b.krd\nc.krd"),
              (QList<QByteArray>{"a.krd", "b.krd", "c.krd"}));
    EXPECT_EQ(namesIn("  my tone.krd  \r\n"), (QList<QByteArray>{"my tone.krd  "}));
    // A tab after the name ends it, while spaces inside and after the name are kept.
    EXPECT_EQ(namesIn("tone.krd\tcomment\r\n"), (QList<QByteArray>{"tone.krd"}));
    EXPECT_EQ(namesIn(""), QList<QByteArray>{});
}

TEST(ReadListLine, CyrillicBytesAreOrdinaryAndAZeroByteEndsTheLine)
{
    // Bytes above 0x7F pass through unchanged; no decoding happens at this level.
    EXPECT_EQ(namesIn("\xE7\xE2\xF3\xEA.krd\r\n"), (QList<QByteArray>{"\xE7\xE2\xF3\xEA.krd"}));
    // The explicit length 11 is needed because a QByteArray built from a char pointer stops at the
    // first zero. The bytes from the zero to the newline are dropped.
    EXPECT_EQ(namesIn(QByteArray("a\0hidden\nb\n", 11)), (QList<QByteArray>{"a", "b"}));
    // A line that starts with a zero gives an empty name, which is skipped like a blank line.
    EXPECT_EQ(namesIn(QByteArray("\0x\nb\n", 5)), (QList<QByteArray>{"b"}));
}

TEST(ReadListLine, LongLinesComeInPiecesOf1022)
{
    // 1500 = 1022 + 478, so the name comes back as two pieces of those sizes.
    const QByteArray longName(1500, 'n');
    const QList<QByteArray> names = namesIn(longName + "\r\nlast\r\n");
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], longName.left(1022));
    EXPECT_EQ(names[1], longName.mid(1022));
    EXPECT_EQ(names[2], "last");
}

TEST(ReadListLine, AReadErrorIsReported)
{
    // Opening /proc/self/mem succeeds on Linux, but reading at offset 0 fails because address 0 is
    // not mapped.
    QFile unreadable(QStringLiteral("/proc/self/mem"));
    ASSERT_TRUE(unreadable.open(QIODevice::ReadOnly));
    EXPECT_THROW(ReadListLine(unreadable), OperationError);
}

struct EncodingCase {
    const char *what;
    QByteArray text;
    ListEncoding encoding;
    QStringList names;
};

// Editors on Linux save UTF-8; everything else reads as Windows-1251.
TEST(ListFile, ReadsUtf8WhenTheWholeFileIsUtf8BeyondAsciiElseWindows1251)
{
    // One byte that is not valid UTF-8, including a lead byte cut off at the end, turns the whole
    // file to Windows-1251. The valid UTF-8 names then come out as fromWindows1251 of their bytes.
    // Pure ASCII is reported as Windows-1251, and the UTF-8 mark is stripped.
    const EncodingCase cases[] = {
        {"Windows-1251",
         "\xE7\xE2\xF3\xEA.krd\r\nb.krd\r\n",
         ListEncoding::Windows1251,
         {"звук.krd", "b.krd"}},
        {"UTF-8", "звук.krd\r\nb.krd\n", ListEncoding::Utf8, {"звук.krd", "b.krd"}},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "a.krd\r\n",
         ListEncoding::Utf8,
         {"a.krd"}},
        {"ASCII", "a.krd\r\n", ListEncoding::Windows1251, {"a.krd"}},
        {"UTF-8 but for one byte",
         "звук.krd\r\n\xE7.krd\r\n",
         ListEncoding::Windows1251,
         {fromWindows1251("звук.krd"), "з.krd"}},
        {"UTF-8 cut off at the end", "a.krd\r\n\xD0", ListEncoding::Windows1251, {"a.krd", "Р"}},
        {"a zero byte ends its line only",
         QByteArray("a.krd\r\nb\0.krd\r\nc.krd", 20),
         ListEncoding::Windows1251,
         {"a.krd", "b", "c.krd"}},
    };
    QTemporaryDir dir;
    for (const EncodingCase &test : cases) {
        SCOPED_TRACE(test.what);
        // Every case rewrites the same list.txt in the one folder.
        ListFile list(writeFile(dir.filePath("list.txt"), test.text));
        EXPECT_EQ(list.encoding(), test.encoding);
        QStringList names;
        while (const std::optional<QString> name = list.nextName())
            names << *name;
        EXPECT_EQ(names, test.names);
    }
}

TEST(ListFile, PlainlyUtf16IsRefusedSayingSo)
{
    QTemporaryDir dir;
    // Four inputs: UTF-16 with a little-endian mark and with a big-endian mark, then both byte
    // orders without a mark, recognised from their zero bytes.
    for (const QByteArray &text :
         {QByteArray("\xFF\xFE"
                     "a\0.\0k\0r\0d\0",
                     12),
          QByteArray("\xFE\xFF\0a\0.", 6), QByteArray("a\0.\0k\0r\0d\0\r\0\n\0", 14),
          QByteArray("\0a\0.\0k", 6)}) {
        const QString path = writeFile(dir.filePath("list.txt"), text);
        try {
            ListFile list(path);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "not refused: " << text.toHex().toStdString();
        } catch (const OperationError &error) {
            EXPECT_EQ(error.message(),
                      "Список " + path
                          + " записан в кодировке UTF-16, а списки читаются в Windows-1251 или "
                            "UTF-8. Сохраните его в одной из них.");
        }
    }
}

// A name not found as written is looked for once as Windows would match it.
TEST(ListedNames, FoundAsWrittenElseAsWindowsWouldIfExactlyOneFileMatches)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows itself matches names so, and keeps no two names that differ in case";
#endif
    QTemporaryDir dir;
    // twin.krd and TWIN.krd differ only in case, which makes "Twin.krd" match two files.
    for (const char *name : {"Tone.KRD", "exact.krd", "twin.krd", "TWIN.krd", "Звук.krd"})
        writeFile(dir.filePath(name), "x");
    // sub/folder.krd is a directory, so "sub/FOLDER.krd" matches no file.
    QDir(dir.path()).mkpath("sub/folder.krd");
    // When matching as Windows would, case is ignored and trailing dots and spaces are dropped. A
    // name with no match comes back as written, joined to the folder; an absolute path is kept as
    // it is.
    const struct {
        QString listed;
        QString found;
    } cases[] = {
        {"exact.krd", dir.filePath("exact.krd")},
        {"tone.krd", dir.filePath("Tone.KRD")},
        {"Tone.KRD  . ", dir.filePath("Tone.KRD")},
        {"звук.KRD.", dir.filePath("Звук.krd")},
        {"twin.krd", dir.filePath("twin.krd")},
        {"Twin.krd", dir.filePath("Twin.krd")}, // two match: reported as written
        {"missing.krd ", dir.filePath("missing.krd ")},
        {"sub/FOLDER.krd", dir.filePath("sub/FOLDER.krd")}, // folders are no files
        {dir.filePath("TONE.krd"), dir.filePath("Tone.KRD")},
        {"/lists/a.krd", "/lists/a.krd"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(findListedFile(test.listed, dir.path()), test.found) << test.listed.toStdString();
}

// Bare names for the recordings in the list's folder, full paths for others.
TEST(ListedNames, ASavedListNamesEachRecordingSoThatItLoadsBack)
{
    const QString root = QDir::rootPath(); // "/", or the drive on Windows
    RecordingTable table;
    // Row 0 is the header, so rows 1 to 4 hold the recordings.
    table.setRowCount(5);
    table.setCell(1, ColPath, root + "lists/a.krd");
    table.setCell(2, ColPath, root + "sounds/b.krd");
    table.setCell(3, ColPath, root + "lists/sub/c.krd");
    table.setCell(4, ColPath, root + "lists/ d.krd");
    // Only a.krd sits directly in the list's folder. " d.krd" keeps its full path because
    // ReadListLine drops leading blanks, so a bare name would not load back.
    EXPECT_EQ(listEntriesOf(table, root + "lists/list.txt"),
              (QStringList{"a.krd", root + "sounds/b.krd", root + "lists/sub/c.krd",
                           root + "lists/ d.krd"}));
}

TEST(WriteList, Windows1251WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("list.txt");
    writeList(path, {"звук.krd", "b c.krd"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every name, the last one included, ends in CRLF.
    EXPECT_EQ(file.readAll(), "\xE7\xE2\xF3\xEA.krd\r\nb c.krd\r\n");
}

TEST(WriteList, ANameWindows1251CannotHoldLeavesTheOldFile)
{
    QTemporaryDir dir;
    // The old content is written first so the check after the error can show it was left alone.
    const QString path = writeFile(dir.filePath("list.txt"), "old\r\n");
    try {
        writeList(path, {"a.krd", "音.krd"});
        FAIL() << "no error";
    } catch (const OperationError &error) {
        EXPECT_TRUE(error.message().contains("音.krd"));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old\r\n");
}

TEST(WriteList, AFolderThatCannotTakeTheFileIsAnError)
{
    // /proc does not let a new file be created there, and the failure must come out as an
    // OperationError.
    EXPECT_THROW(writeList("/proc/no-such-dir/list.txt", {"a.krd"}), OperationError);
}
