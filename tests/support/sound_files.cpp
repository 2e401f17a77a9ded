/*
 * Makes sound files for tests by running ffmpeg quietly, without stdin and overwriting the output.
 * makeTone uses ffmpeg's lavfi sine source with the given frequency, rate, length and channel
 * count. A failed run throws std::runtime_error carrying ffmpeg's error output. Under Wine, ffmpeg
 * runs detached through sh, and its status is read back from a file, with Windows paths turned
 * into Unix names.
 */
#include "tests/support/sound_files.h"

#include <QProcess>

#include <stdexcept>

#ifdef _WIN32
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <windows.h>
#endif

namespace {

struct Run {
    bool done = false;
    QByteArray errors;
};

#ifdef _WIN32
// Under Wine the sounds are made by the Linux ffmpeg, which scripts/windows/
// wine-run puts on the path with a Linux shell; they take the Unix names of
// Windows paths.
QString unixNameOf(const QString &argument)
{
    using ToUnix = char *(CDECL *)(const wchar_t *);
    // Looked up once. Outside Wine the function does not exist, and every argument passes
    // unchanged.
    static const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    // Only arguments that start with a drive letter and a slash are converted, such as
    // "C:\t\a.wav"; options such as "-ac" stay as they are.
    if (!toUnix || !argument.contains(windowsPath))
        return argument;
    char *unixName = toUnix(reinterpret_cast<const wchar_t *>(argument.utf16()));
    if (!unixName)
        return argument;
    const QString converted = QString::fromUtf8(unixName);
    // The returned name is copied, then freed from the process heap.
    HeapFree(GetProcessHeap(), 0, unixName);
    return converted;
}

// Wine starts a Linux program without a process to wait for: the shell
// leaves ffmpeg's status in a file, which is waited for.
Run runFfmpeg(const QStringList &arguments)
{
    const QTemporaryDir scratch;
    const QString status = scratch.filePath(QStringLiteral("status"));
    // The shell gets the status path as $0 and ffmpeg's arguments as $@. The exit code goes to a
    // .new file that is then renamed, so the status file appears only once complete.
    QStringList command{QStringLiteral("-c"),
                        QStringLiteral("ffmpeg \"$@\" 2>\"$0.err\"; echo $? >\"$0.new\"; "
                                       "mv \"$0.new\" \"$0\""),
                        unixNameOf(status)};
    for (const QString &argument : arguments)
        command << unixNameOf(argument);
    QProcess::startDetached(QStringLiteral("sh"), command);
    const QDeadlineTimer deadline(60000);
    // Polls every 20 ms for up to a minute. If no status file appears, opening fails and the run
    // counts as not done.
    while (!QFile::exists(status) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile result(status);
    QFile errors(status + QStringLiteral(".err"));
    if (!result.open(QIODevice::ReadOnly))
        return {};
    errors.open(QIODevice::ReadOnly);
    return {result.readAll().trimmed() == "0", errors.readAll()};
}
#else
Run runFfmpeg(const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    // The run succeeds only if ffmpeg ended in time, normally, with exit code 0.
    const bool done = ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit
                      && ffmpeg.exitCode() == 0;
    return {done, ffmpeg.readAllStandardError()};
}
#endif

} // namespace

QString makeSound(const QStringList &arguments, const QString &output)
{
    const Run run =
        runFfmpeg(QStringList{"-v", "error", "-nostdin", "-y"} + arguments + QStringList{output});
    if (!run.done)
        throw std::runtime_error("ffmpeg could not make " + output.toStdString() + ": "
                                 + run.errors.toStdString());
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
