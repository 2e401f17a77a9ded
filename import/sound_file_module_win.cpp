#include "import/sound_file_module.h"

#include "core/windows_error.h"

#include <QFile>

#include <windows.h>

#include <array>

namespace {

QString programFolder()
{
    std::array<wchar_t, 32768> path{};
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    const QString program = QString::fromWCharArray(path.data(), length);
    return program.left(program.lastIndexOf(u'\\') + 1);
}

// The module beside the program, as it is installed, with its FFmpeg
// libraries looked for beside it first; else wherever the DLL search finds
// it (a build tree lists its folder in PATH).
HMODULE openModule(const QString &name)
{
    const QString besideProgram = programFolder() + name;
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
