/*
 * Shared helpers for the fuzz targets: a check reporter that prints where an invariant broke and
 * aborts, a no-copy view of each input, little-endian readers, and a scratch file per process and
 * name. Targets that take a path rewrite that file for every input, and it is removed on
 * destruction.
 */
#include "fuzz/fuzz_support.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

void fuzzCheckFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

QByteArray inputBytes(const uint8_t *data, size_t size)
{
    // fromRawData copies nothing, so the array is good only while libFuzzer's data lives, within
    // one call.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                   static_cast<qsizetype>(size));
}

uint32_t littleEndian32(const char *bytes)
{
    uint32_t value = 0;
    // Bytes are read highest first and shifted down: bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    return value;
}

uint16_t littleEndian16(const char *bytes)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0])
                                 | static_cast<uint8_t>(bytes[1]) << 8);
}

namespace {

// bench/fuzz-all names a folder of its own, removed after the run, as
// libFuzzer may end a process without running destructors.
QString scratchFolder()
{
    QString given = qEnvironmentVariable("SOUNDLOADER_FUZZ_SCRATCH");
    if (!given.isEmpty())
        return given;
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                     : QDir::tempPath();
}

} // namespace

// The process id in the name keeps parallel fuzz processes from sharing a file.
ScratchFile::ScratchFile(const char *name)
    : path_(QStringLiteral("%1/soundloader-fuzz-%2-%3")
                .arg(scratchFolder())
                .arg(getpid())
                .arg(QLatin1String(name)))
{}

ScratchFile::~ScratchFile()
{
    QFile::remove(path_);
}

void ScratchFile::write(const QByteArray &bytes) const
{
    QFile file(path_);
    // Truncate drops bytes left over from a longer earlier input. Any failure ends the process
    // with status 2.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path_));
        std::exit(2);
    }
}
