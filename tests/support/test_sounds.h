#pragma once

#include <QString>

// Sound files made for a test by the ffmpeg tool from an expression of t in
// seconds (ffmpeg's aevalsrc), e.g. "0.5*sin(2*PI*440*t)". Returns path;
// empty, with the test failed, when ffmpeg could not make it.
QString makeSound(const QString &path, const QString &expression, double seconds,
                  int sampleRate = 44100, int channels = 1);

// A tone of 440 Hz at half scale.
inline const QString kTone = QStringLiteral("0.5*sin(2*PI*440*t)");
