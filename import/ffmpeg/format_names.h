#pragma once

#include <QString>

// The names users know for a sound file's format and its audio codec, from
// FFmpeg's short names (its long ones are English descriptions).
struct FormatNames {
    QString format; // "WAV", "MP3", "Ogg Vorbis", "Opus", "M4A (AAC)", "CAF (ИКМ 16 бит)"
    QString codec;  // "ИКМ 16 бит", "MP3", "Vorbis", "AAC"
};

// demuxer: the container's short name, a comma-separated list for a family
// ("mov,mp4,m4a,3gp,3g2,mj2"); codec: the audio codec's short name; path:
// the file, whose extension tells a family's member. A name not known here
// is shown as FFmpeg's short name in capitals ("caf": "CAF").
FormatNames formatNamesOf(const QString &demuxer, const QString &codec, const QString &path);
