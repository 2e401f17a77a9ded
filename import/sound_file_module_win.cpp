#include "import/sound_file_module.h"

#include <QFile>

#include <windows.h>

#include <array>

namespace {

QString systemMessage(DWORD error)
{
    std::array<wchar_t, 512> text{};
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, text.data(), DWORD(text.size()), nullptr);
    return QString::fromWCharArray(text.data(), length).trimmed();
}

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
        throw moduleNotLoaded(systemMessage(GetLastError()));
    return *reinterpret_cast<decltype(&soundloaderSoundFileModule)>(entry)();
}
