/*
 * Tests BuildImage by building a table into out.bkr and comparing the bytes. The image is made of
 * 1056-byte pages. The catalogue text starts at 1056. The directory starts at 4224, in 8-byte
 * entries ending with an end entry. Recording data starts at 5280, and each recording is padded to
 * whole pages. Every byte from 4224 to the end must add up to zero modulo 256. The first start
 * address is 0x28, and each page a recording takes moves the next start address up by 8.
 */
#include "image/build_image.h"
#include "tests/image/image_fixture.h"

namespace {

QByteArray bytes(int count, char value)
{
    return QByteArray(count, value);
}

uint8_t byteAt(const QByteArray &image, int offset)
{
    return static_cast<uint8_t>(image[offset]);
}

// The modulo-256 sum of the region from the directory to the end of the image. The tests expect it
// to be zero.
uint8_t regionSum(const QByteArray &image)
{
    uint8_t sum = 0;
    for (qsizetype i = 4224; i < image.size(); ++i)
        sum = static_cast<uint8_t>(sum + byteAt(image, static_cast<int>(i)));
    return sum;
}

} // namespace

class BuildImageTest : public ImageTest
{
protected:
    QByteArray build()
    {
        const QString out = path("out.bkr");
        // The returned length must match the size of the file actually written.
        const qint64 length = BuildImage(table, out);
        QByteArray image = contentsOf(out);
        EXPECT_EQ(length, image.size());
        return image;
    }
};

TEST_F(BuildImageTest, OneToneRecordingByteForByte)
{
    add("tone.krd", {1000, 2000, 0, 0, bytes(1000, '\x01')});

    QByteArray expected = QByteArray::fromHex("0600") + bytes(1054, '\xFF');
    expected += QByteArray::fromHex("20312E20746F6E652E6B72640A") + QByteArray(1, '\0');
    expected += bytes(4224 - 1070, '\xFF');
    expected += QByteArray::fromHex("2800 30F8FF 00 0000"
                                    "FFFF C0F7FF");
    expected += bytes(5279 - 4237, '\0') + QByteArray::fromHex("15");
    // The 1000 data bytes are padded with 56 zeros to fill one page.
    expected += bytes(1000, '\x01') + bytes(56, '\0');
    EXPECT_EQ(build(), expected);
}

TEST_F(BuildImageTest, EmptyTableIsFivePagesWithTheEndEntryAlone)
{
    const QByteArray image = build();
    // Five pages with no recordings, holding only the catalogue's zero and the directory's end
    // entry.
    ASSERT_EQ(image.size(), 5280);
    EXPECT_EQ(image.mid(1056, 2), QByteArray::fromHex("00FF"));
    EXPECT_EQ(image.mid(1057, 4224 - 1057), bytes(4224 - 1057, '\xFF'));
    EXPECT_EQ(image.mid(4224, 5), QByteArray::fromHex("FFFFE0FBFF"));
    EXPECT_EQ(image.mid(4229, 5279 - 4229), bytes(5279 - 4229, '\0'));
    // The last byte makes the region sum to zero: FF + FF + E0 + FB + FF = 1240, and 1240 + 0x28 =
    // 1280 = 5 × 256.
    EXPECT_EQ(byteAt(image, 5279), 0x28);
}

TEST_F(BuildImageTest, RecordingsTakeWholePagesAndEmptyOnesTakeNone)
{
    add("a.krd", filled(1056, '\x0A'));
    add("empty.krd", filled(0, 0));
    add("b.krd", filled(1057, '\x0B'));

    const QByteArray image = build();
    // 1056 bytes take one page, 0 take none and 1057 take two, so 5 + 1 + 2 = 8 pages, or 8448
    // bytes.
    ASSERT_EQ(image.size(), 8448);
    EXPECT_EQ(image.mid(4224, 2), QByteArray::fromHex("2800"));
    EXPECT_EQ(image.mid(4232, 2), QByteArray::fromHex("3000")); // 0 bytes: no page, same start
    EXPECT_EQ(image.mid(4240, 2), QByteArray::fromHex("3000"));
    EXPECT_EQ(image.mid(4248, 5), QByteArray::fromHex("FFFF80EFFF"));
    EXPECT_EQ(image.mid(5280, 1056), bytes(1056, '\x0A'));
    EXPECT_EQ(image.mid(6336, 1057), bytes(1057, '\x0B'));
    // Only the second recording's last page has room left after its data, and the rest of that
    // page is zero.
    EXPECT_EQ(image.mid(7393), bytes(8448 - 7393, '\0'));
    EXPECT_EQ(regionSum(image), 0);
}

TEST_F(BuildImageTest, CatalogueNumbersTakeTwoCharacters)
{
    for (int i = 1; i <= 10; ++i)
        add(QStringLiteral("r%1.krd").arg(i), filled(0, 0));
    const QByteArray image = build();
    // Numbers are right-aligned in two characters, so " 9." and "10." line up.
    EXPECT_TRUE(image.mid(1056).startsWith(" 1. r1.krd\n 2. r2.krd\n"));
    const qsizetype tenth = image.indexOf("10. r10.krd\n", 1056);
    EXPECT_EQ(image.mid(tenth - 11, 11), " 9. r9.krd\n");
    // The line "10. r10.krd\n" is 12 bytes, and the zero after it ends the catalogue.
    EXPECT_EQ(byteAt(image, static_cast<int>(tenth) + 12), 0x00);
}

TEST_F(BuildImageTest, CatalogueHoldsWindows1251Names)
{
    add("звук.krd", filled(0, 0));
    // The four Cyrillic letters take one byte each in Windows-1251, which makes a 13-byte line
    // plus the zero.
    EXPECT_EQ(build().mid(1056, 14),
              QByteArray(" 1. \xE7\xE2\xF3\xEA.krd\n") + QByteArray(1, '\0'));
}

TEST_F(BuildImageTest, ShortRecordingFileReadsAsFFInDataAndChecksum)
{
    add("short.krd", {5000, 0, 0, 0, bytes(10, '\x02')});
    const QByteArray image = build();
    // The header claims 5000 bytes, which round up to 5 pages even though the file holds only 10.
    ASSERT_EQ(image.size(), 5280 + 5 * 1056);
    EXPECT_EQ(image.mid(5280, 10), bytes(10, '\x02'));
    // The 4990 missing bytes are written as FF and counted in the checksum. The last 280 bytes of
    // the fifth page are zero padding.
    EXPECT_EQ(image.mid(5290, 4990), bytes(4990, '\xFF'));
    EXPECT_EQ(image.mid(10280), bytes(280, '\0'));
    EXPECT_EQ(regionSum(image), 0);
}

// The table's columns may be stale: the files say what goes in, and every
// row goes in whether it is numbered or not.
TEST_F(BuildImageTest, HeadersComeFromTheFilesAndEveryRowIsBuilt)
{
    const QString first = add("first.krd", filled(10, '\x01'));
    add("second.krd", filled(10, '\x02'));
    table.setCell(2, ColEnabled, QStringLiteral("0"));
    // The first file is rewritten after its row was added. The image must follow the new header,
    // which has 2000 bytes, type 2 and 77 samples.
    writeRecording(first, {2000, 77, 0, 2, bytes(2000, '\x03')});

    const QByteArray image = build();
    ASSERT_EQ(image.size(), 5280 + 2 * 1056 + 1056);
    // 2000 bytes take two pages, so the second recording starts at 0x28 + 16 = 0x38. The second
    // row is marked not enabled, yet its data is still placed after those two pages.
    EXPECT_EQ(image.mid(4224, 8), QByteArray::fromHex("2800 B3FFFF 02 0000"));
    EXPECT_EQ(image.mid(4232, 2), QByteArray::fromHex("3800"));
    EXPECT_EQ(image.mid(5280 + 2 * 1056, 10), bytes(10, '\x02'));
}
