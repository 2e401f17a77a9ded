/*
 * Runs the device simulator with its own temporary folder and reads back the bytes it received and
 * its JSON report. It also provides helpers that build upload images and pad them to whole blocks.
 */
#include "tests/support/upload_device.h"

#include "tests/support/file_contents.h"

#include <QJsonDocument>

namespace {

// Picks "32" for Records32 and "99" for any other model, points both output files into dir, and
// appends the caller's args after them.
QStringList simulatorArgs(const QTemporaryDir &dir, DeviceModel model, const QStringList &args)
{
    return QStringList{"--model",  model == DeviceModel::Records32 ? "32" : "99",
                       "--out",    dir.filePath("received.bin"),
                       "--report", dir.filePath("report.json")}
           + args;
}

} // namespace

// dir_ is declared before simulator_, so the folder already exists when simulatorArgs takes its
// paths.
UploadDevice::UploadDevice(DeviceModel model, const QStringList &args)
    : model_(model),
      simulator_(simulatorArgs(dir_, model, args))
{}

QByteArray UploadDevice::received() const
{
    return contentsOf(dir_.filePath("received.bin"));
}

QJsonObject UploadDevice::report() const
{
    return QJsonDocument::fromJson(contentsOf(dir_.filePath("report.json"))).object();
}

// For example, an image of 1000 bytes with blockSize 256 leaves a tail of 232, so 24 bytes of FF
// are added, giving 1024. A whole number of blocks comes back unchanged; blockSize must not be
// zero.
QByteArray paddedToBlocks(const QByteArray &image, int blockSize)
{
    const qsizetype tail = image.size() % blockSize;
    return tail == 0 ? image : image + QByteArray(blockSize - tail, '\xFF');
}

QByteArray imageBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // A fixed seed with a linear congruential step, taking the top byte of each state, so a given
    // size always yields the same bytes.
    uint32_t state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    return bytes;
}
