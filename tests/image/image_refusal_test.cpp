/*
 * Tests that BuildImage refuses tables it cannot turn into an image, with the exact OperationError
 * message. expectRefused puts an old image in place first, then checks afterwards that its bytes
 * and the folder listing did not change. A refusal therefore has to happen before anything is
 * written. Each case builds one table just inside a limit and one just past it, resetting the
 * table with clearTable between them.
 */
#include "core/operation_error.h"
#include "image/build_image.h"
#include "tests/image/image_fixture.h"

#include <QDir>
#include <QFile>

// Every refusal comes before the image file is touched: the old image stays
// as it was and nothing else appears beside it.
class ImageRefusalTest : public ImageTest
{
protected:
    QString image() const { return path("out.bkr"); }

    void expectRefused(const QString &message)
    {
        writeFile(image(), "old image");
        // The folder listing before the build, so a leftover temporary file would show up as a
        // difference.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        try {
            BuildImage(table, image());
            ADD_FAILURE() << "built, expected: " << message.toStdString();
        } catch (const OperationError &error) {
            EXPECT_EQ(error.message(), message);
        }
        EXPECT_EQ(contentsOf(image()), "old image");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    }

    void expectBuilt() { EXPECT_NO_THROW(BuildImage(table, image())); }

    void clearTable()
    {
        // A fresh table needs its header row again before rows are added.
        table = RecordingTable();
        writeHeaderRow(table);
    }
};

TEST_F(ImageRefusalTest, HeaderFieldsOutsideWhatTheDirectoryHolds)
{
    // The largest count that fits: its negation is 000001 in 24 bits, after
    // the start address 40 (28 00); then the type and two zeros, and the end
    // entry with the negated length of the region, -1056.
    add("r%1.krd", {0, 16777215, 0, 0, {}});
    // 16777215 is 2^24 − 1, the largest count that fits in 24 bits.
    expectBuilt();
    EXPECT_EQ(contentsOf(image()).mid(4224, 13),
              QByteArray::fromHex("2800 010000 00 0000 FFFF E0FBFF"));

    struct Case {
        int32_t dataLength;
        int32_t sampleCount;
        const char *reason; // follows "Файл <path>"
    };
    for (const Case &c :
         {Case{0, 16777216,
               ": число отсчетов 16777216 не помещается в образ (допустимо от 0 до 16777215)"},
          Case{0, -1, ": число отсчетов -1 не помещается в образ (допустимо от 0 до 16777215)"},
          Case{-1, 0, " - неверная длина данных: -1"},
          Case{INT32_MIN, 0, " - неверная длина данных: -2147483648"}}) {
        SCOPED_TRACE(c.reason);
        clearTable();
        // A name that looks like a placeholder must come out as it is.
        const QString file = add("r%2.krd", {c.dataLength, c.sampleCount, 0, 0, {}});
        // The message is built by concatenation, so the expected text keeps "%2" literally and a
        // wrong substitution would show.
        expectRefused(QStringLiteral("Файл ") + file + QString::fromUtf8(c.reason));
    }
}

TEST_F(ImageRefusalTest, StartAddressesStayBelow65536)
{
    // 8186 pages leave the second recording at 65528, 8187 at 65536. The
    // files hold no data: the lengths come from their headers.
    add("a.krd", {8186 * 1056, 0, 0, 0, {}});
    // One byte still takes a page. The second recording starts at 0x28 + 8 × 8186 = 65528, or
    // F8FF.
    add("b%3.krd", {1, 0, 0, 0, {}});
    expectBuilt();
    EXPECT_EQ(contentsOf(image()).mid(4232, 2), QByteArray::fromHex("F8FF"));

    // The first file's header is rewritten to 8187 pages after it was added, which moves the
    // second start address to 65536.
    writeRecording(path("a.krd"), {8187 * 1056, 0, 0, 0, {}});
    expectRefused(QStringLiteral(
        "Запись 2 (b%3.krd) не помещается в образ: ее начальный адрес 65536 больше 65535"));
}

TEST_F(ImageRefusalTest, ChecksumRegionStaysBelow2To24Bytes)
{
    // The region covers the directory page plus 15887 data pages: 15888 × 1056 = 16777728 bytes,
    // past 2^24 − 1.
    add("long.krd", {15887 * 1056, 0, 0, 0, {}});
    expectRefused(
        QStringLiteral("Записи не помещаются в образ: область контрольной суммы заняла бы "
                       "16777728 байт, а допустимо не больше 16777215"));
}

TEST_F(ImageRefusalTest, CatalogueWithItsZeroFitsPagesOneToThree)
{
    // " 1. " + 27 characters + LF: 99 such lines and the zero take 3169 bytes.
    const auto name = [](int row, int length) {
        // The zero-padded row number is filled with 'x' up to length − 4, and ".krd" brings the
        // name to exactly length characters.
        return QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')).leftJustified(length - 4, 'x')
               + ".krd";
    };
    // 98 lines of 32 bytes, one of 31 and the zero make exactly 3168, the three pages from 1056 to
    // 4224.
    for (int row = 1; row <= 99; ++row)
        add(name(row, row < 99 ? 27 : 26), {});
    expectBuilt();
    const QByteArray built = contentsOf(image());
    // The last line's newline and the catalogue's zero end just before the directory's first start
    // address at 4224.
    EXPECT_EQ(built.mid(4222, 4), QByteArray::fromHex("0A002800"));

    clearTable();
    for (int row = 1; row <= 99; ++row)
        add(name(row, 27), {});
    expectRefused(QStringLiteral(
        "Имена файлов не помещаются в каталог образа: нужно 3169 байт, а в нем 3168. "
        "Сократите имена файлов."));
}

TEST_F(ImageRefusalTest, DirectoryPageHoldsAtMost131Entries)
{
    const QString file = writeRecording(path("r.krd"), {});
    // 131 entries of 8 bytes plus the 8-byte end entry fill the 1056-byte page exactly.
    for (int row = 1; row <= 131; ++row)
        addRow(table, file);
    expectBuilt();
    EXPECT_EQ(contentsOf(image()).mid(4224 + 131 * 8, 2), QByteArray::fromHex("FFFF"));

    addRow(table, file);
    expectRefused(QStringLiteral("Записей в таблице 132, а образ вмещает не больше 131"));
}

TEST_F(ImageRefusalTest, RecordingFilesGoneOrCutAfterTheyWereAdded)
{
    const QString gone = add("gone.krd", {});
    QFile::remove(gone);
    expectRefused(QStringLiteral("Файл %1 не найден").arg(gone));

    clearTable();
    const QString folder = add("folder.krd", {});
    QFile::remove(folder);
    // A folder standing where the file was is also reported as not found.
    QDir(dir.path()).mkdir("folder.krd");
    expectRefused(QStringLiteral("Файл %1 не найден").arg(folder));

    clearTable();
    const QString cut = add("cut.krd", {});
    // The recording is cut to 511 bytes, one short of its header-only bytes.
    writeFile(cut, recordingBytes({}).left(511));
    expectRefused(QStringLiteral("Файл %1 - неверный формат").arg(cut));
}

TEST_F(ImageRefusalTest, NamesTheCatalogueCannotHold)
{
    // These characters have no Windows-1251 encoding.
    add("录音.krd", {});
    expectRefused(QStringLiteral("Имя файла 录音.krd нельзя записать в каталог образа: "
                                 "в кодировке Windows-1251 нет его знаков"));

    // Windows allows no control characters in a file's name.
#ifndef _WIN32
    clearTable();
    add("two\nlines.krd", {});
    expectRefused(QStringLiteral("Имя файла two\nlines.krd нельзя записать в каталог образа: "
                                 "в нем есть управляющие знаки"));
#endif
}

TEST_F(ImageRefusalTest, ImageInAMissingFolder)
{
    add("r.krd", {});
    const QString target = path("missing/out.bkr");
    // Only the start of the message is checked, because the system's text follows the prefix.
    try {
        BuildImage(table, target);
        ADD_FAILURE() << "built";
    } catch (const OperationError &error) {
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("Не удалось записать файл %1: ").arg(target)))
            << error.message().toStdString();
    }
}
