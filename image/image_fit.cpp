/*
 * Checks an image file against a device profile in three steps: the reader's format inspection,
 * then the directory's recording count against maxRecords, then the file length against the flash
 * size. The first failure becomes the message, and an empty string means the image fits.
 */
#include "image/image_fit.h"

#include "image/image_reader.h"

QString imageFitProblem(const QString &path, const DeviceProfile &profile)
{
    const ImageInspection image = inspectImage(path);
    if (image.fault)
        return QStringLiteral("Файл %1 - не образ: %2 (смещение %3).")
            .arg(path, image.fault->text)
            .arg(image.fault->offset);
    const auto recordings = qsizetype(image.directory.size());
    if (recordings > profile.maxRecords)
        return QStringLiteral("В образе %1 %2 записей, а в устройство помещается %3.")
            .arg(path)
            .arg(recordings)
            .arg(profile.maxRecords);
    // Widened to 64 bits before multiplying, so a large page count times the page size cannot
    // overflow int.
    const int64_t flash = int64_t{profile.pageCount} * profile.pageSize;
    if (image.fileLength > flash)
        return QStringLiteral("Образ %1 длиной %2 байт не помещается во флеш-память устройства "
                              "(%3 байт).")
            .arg(path)
            .arg(image.fileLength)
            .arg(flash);
    return {};
}
