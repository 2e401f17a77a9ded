#include "tests/support/sound_files.h"

#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
// Under Wine the sounds are made by the Linux ffmpeg (scripts/windows/wine-run
// puts it on the path), which takes the Unix names of the Windows paths.
QString forFfmpeg(const QString &argument)
{
    using ToUnix = char *(CDECL *)(const wchar_t *);
    static const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    if (!toUnix || !argument.contains(windowsPath))
        return argument;
    char *unixName = toUnix(reinterpret_cast<const wchar_t *>(argument.utf16()));
    if (!unixName)
        return argument;
    const QString converted = QString::fromUtf8(unixName);
    HeapFree(GetProcessHeap(), 0, unixName);
    return converted;
}
#else
QString forFfmpeg(const QString &argument)
{
    return argument;
}
#endif

} // namespace

QString makeSound(const QStringList &arguments, const QString &output)
{
    QStringList command{"-v", "error", "-nostdin", "-y"};
    for (const QString &argument : arguments + QStringList{output})
        command << forFfmpeg(argument);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), command);
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit
        || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not make " + output.toStdString() + ": "
                                 + ffmpeg.readAllStandardError().toStdString());
    return output;
}

QString makeTone(const QString &output, int hz, double seconds, int rate, int channels)
{
    return makeSound({"-f", "lavfi", "-i",
                      QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3")
                          .arg(hz)
                          .arg(rate)
                          .arg(seconds),
                      "-ac", QString::number(channels)},
                     output);
}
