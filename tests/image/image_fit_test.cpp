/*
 * Tests imageFitProblem, which inspects an image file against a device profile. It returns an
 * empty string when the image fits and a message naming the file when it does not. A file that
 * does not parse as an image, too many recordings for the model, and an image longer than the
 * flash are each reported, while Records99 accepts the same large images. A missing file throws an
 * OperationError instead of returning a message.
 */
#include "core/operation_error.h"
#include "image/build_image.h"
#include "image/image_fit.h"
#include "tests/image/image_fixture.h"

#include <QFile>

namespace {

class ImageFitTest : public ImageTest
{
protected:
    // Builds the current table into the named file and returns its path.
    QString image(const QString &name)
    {
        QString file = path(name);
        BuildImage(table, file);
        return file;
    }
};

} // namespace

// What "Залить образ" warns about before a file goes to the device.
TEST_F(ImageFitTest, AFileFitsOnlyAsAConsistentImageTheDeviceCanHold)
{
    const DeviceProfile records32 = fixedProfile(DeviceModel::Records32);
    const DeviceProfile records99 = fixedProfile(DeviceModel::Records99);

    add("one.krd", filled(1000, 'a'));
    const QString small = image("small.bkr");
    EXPECT_EQ(imageFitProblem(small, records32), "");
    EXPECT_EQ(imageFitProblem(small, records99), "");

    const QString text = writeFile(path("notes.bkr"), "just some text\n");
    EXPECT_TRUE(imageFitProblem(text, records32).startsWith("Файл " + text + " - не образ: "));

    // 32 more recordings on top of one.krd make 33, one more than Records32 holds.
    for (int i = 1; i < 33; ++i)
        add(QStringLiteral("r%1.krd").arg(i), filled(100, 'b'));
    const QString many = image("many.bkr");
    EXPECT_EQ(imageFitProblem(many, records32),
              "В образе " + many + " 33 записей, а в устройство помещается 32.");
    EXPECT_EQ(imageFitProblem(many, records99), "");

    // Only the header row is kept, which drops every recording added so far.
    table.setRowCount(1);
    // 4.4 million bytes are more than the 4325376 bytes of Records32 flash, which is 4096 pages of
    // 1056.
    add("long.krd", filled(4400000, 'c'));
    const QString longer = image("long.bkr");
    EXPECT_EQ(imageFitProblem(longer, records32),
              QStringLiteral("Образ %1 длиной %2 байт не помещается во флеш-память устройства "
                             "(4325376 байт).")
                  .arg(longer)
                  .arg(QFileInfo(longer).size()));
    EXPECT_EQ(imageFitProblem(longer, records99), "");

    EXPECT_THROW(imageFitProblem(path("missing.bkr"), records32), OperationError);
}
