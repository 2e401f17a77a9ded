#include "import/sound_file_module.h"

#include "core/windows_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <windows.h>

namespace {

// The module beside the program, as it is installed, with its FFmpeg
// libraries looked for beside it first; else wherever the DLL search finds
// it (a build tree lists its folder in PATH).
HMODULE openModule(const QString &name)
{
    const QString besideProgram =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + u'/' + name);
    if (QFile::exists(besideProgram))
        return LoadLibraryExW(reinterpret_cast<const wchar_t *>(besideProgram.utf16()), nullptr,
                              LOAD_WITH_ALTERED_SEARCH_PATH);
    return LoadLibraryW(reinterpret_cast<const wchar_t *>(name.utf16()));
}

} // namespace

const SoundFileModule &loadSoundFileModule()
{
    const QString name = QString::fromLatin1(kSoundFileModuleName);
    HMODULE module = openModule(name);
    FARPROC entry = module ? GetProcAddress(module, "soundloaderSoundFileModule") : nullptr;
    if (!entry)
        throw moduleNotLoaded(windowsErrorText(GetLastError()));
    // Through the generic function type, which any function pointer may take.
    const auto generic = reinterpret_cast<void (*)()>(entry);
    return *reinterpret_cast<decltype(&soundloaderSoundFileModule)>(generic)();
}
