#include "import/sound_file_module.h"

#include <QFile>

#include <dlfcn.h>

#include <cstddef>
#include <vector>

namespace {

// The folders the dynamic linker searches for the program's own
// libraries, the program's run path (with $ORIGIN expanded) among them.
// The module is opened by its full name in one of them: a bare name would
// be looked up in the run path of whoever calls dlopen, which is not the
// program when a sanitizer's runtime stands in between.
QStringList programLibraryFolders()
{
    void *program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size;
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto *info = reinterpret_cast<Dl_serinfo *>(buffer.data());
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) != 0
        || dlinfo(program, RTLD_DI_SERINFO, info) != 0)
        return {};
    QStringList folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        folders << QFile::decodeName(info->dls_serpath[i].dls_name);
    return folders;
}

} // namespace

const SoundFileModule &loadSoundFileModule()
{
    const QString name = QString::fromLatin1(kSoundFileModuleName);
    QString problem = QStringLiteral("файл не найден");
    for (const QString &folder : programLibraryFolders()) {
        const QString path = folder + u'/' + name;
        if (!QFile::exists(path))
            continue;
        void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (void *entry = handle ? dlsym(handle, "soundloaderSoundFileModule") : nullptr)
            return *reinterpret_cast<decltype(&soundloaderSoundFileModule)>(entry)();
        problem = QString::fromLocal8Bit(dlerror());
    }
    throw moduleNotLoaded(problem);
}
