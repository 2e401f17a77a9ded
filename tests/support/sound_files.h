#pragma once

#include <QString>
#include <QStringList>

// Real sounds that nobody here made, from Debian's packages.
inline const QString kSpeechWav = QStringLiteral("/usr/share/sounds/alsa/Front_Center.wav");
inline const QString kStereoOgg = QStringLiteral("/usr/share/sounds/freedesktop/stereo/bell.oga");

// Runs the ffmpeg command-line tool with arguments (inputs, filters) and
// output, as the tests make the sound files they read; throws when it fails.
QString makeSound(const QStringList &arguments, const QString &output);

// A sine of hz for seconds, at rate, channels channels.
QString makeTone(const QString &output, int hz, double seconds, int rate = 44100, int channels = 1);
