#include "tests/support/sound_files.h"

#include <QProcess>

#include <stdexcept>

QString makeSound(const QStringList &arguments, const QString &output)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-v", "error", "-nostdin", "-y"} + arguments + QStringList{output});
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
