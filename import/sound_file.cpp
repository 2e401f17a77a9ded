/*
 * Passes probing and reading to the sound-file module, which is loaded on first use and kept for
 * the calls after.
 */
#include "import/sound_file.h"

#include "import/sound_file_module.h"

namespace {

const SoundFileModule &module()
{
    // If loadSoundFileModule throws, the static stays uninitialised and the next call tries
    // loading again.
    static const SoundFileModule &loaded = loadSoundFileModule();
    return loaded;
}

} // namespace

OperationError moduleNotLoaded(const QString &problem)
{
    return OperationError(
        QStringLiteral("Не удалось загрузить %1, без которого звуковые файлы не читаются: %2")
            .arg(QString::fromLatin1(kSoundFileModuleName), problem));
}

SoundFileInfo probeSoundFile(const QString &path)
{
    return module().probe(path);
}

void readSoundFile(const QString &path, int64_t maxSamples, const SampleSink &sink,
                   const ReadingProgress &progress)
{
    module().read(path, maxSamples, sink, progress);
}
