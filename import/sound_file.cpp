#include "import/sound_file.h"

#include "core/operation_error.h"
#include "import/sound_file_module.h"

#include <dlfcn.h>

namespace {

// dlopen from here, not through QLibrary: the programs' run path, which
// names the module's folder, is searched only for a call from the program.
const SoundFileModule &loadModule()
{
    void *handle = dlopen(kSoundFileModuleName, RTLD_NOW | RTLD_LOCAL);
    void *entry = handle ? dlsym(handle, "soundloaderSoundFileModule") : nullptr;
    if (!entry)
        throw OperationError(
            QStringLiteral("Не удалось загрузить %1, без которого звуковые файлы не читаются: %2")
                .arg(QString::fromLatin1(kSoundFileModuleName), QString::fromLocal8Bit(dlerror())));
    return *reinterpret_cast<decltype(&soundloaderSoundFileModule)>(entry)();
}

const SoundFileModule &module()
{
    static const SoundFileModule &loaded = loadModule();
    return loaded;
}

} // namespace

SoundFileInfo probeSoundFile(const QString &path)
{
    return module().probe(path);
}

void readSoundFile(const QString &path, int64_t maxSamples, const SampleSink &sink,
                   const ReadingProgress &progress)
{
    module().read(path, maxSamples, sink, progress);
}
