/*
 * Builds a test sound by running the ffmpeg tool on a lavfi aevalsrc source and writing it to
 * path. If ffmpeg fails, or takes longer than sixty seconds, the test is marked failed and an
 * empty string is returned.
 */
#include "tests/support/test_sounds.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

QString makeSound(const QString &path, const QString &expression, double seconds, int sampleRate,
                  int channels)
{
    // One expression per channel; quoted, since commas would part filters.
    QStringList perChannel;
    for (int channel = 0; channel < channels; ++channel)
        perChannel << expression;
    // One copy of the expression per channel, joined by '|'. For example, channels 2 and seconds
    // 1.5 give aevalsrc='e|e':s=44100:d=1.5, where e is the expression.
    const QString source = QStringLiteral("aevalsrc='%1':s=%2:d=%3")
                               .arg(perChannel.join(QLatin1Char('|')))
                               .arg(sampleRate)
                               .arg(seconds);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", source, path});
    // waitForFinished also returns false when ffmpeg never started, so a missing tool fails the
    // test here too.
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg could not make " << path.toStdString() << ": "
                      << ffmpeg.readAllStandardError().toStdString();
        return {};
    }
    return path;
}
