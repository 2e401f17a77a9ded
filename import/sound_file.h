#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

// What a sound file holds, as its container tells before decoding.
struct SoundFileInfo {
    QString format;         // as users know it, e.g. "WAV", "Ogg Vorbis", "M4A (AAC)"
    QString codec;          // the audio stream's codec, e.g. "MP3", "ИКМ 16 бит"
    int64_t durationMs = 0; // 0 when the container does not tell
    int channels = 0;
    int sampleRate = 0;
};

// Reports samples read so far and the count expected (0 when unknown); may
// throw to stop the work.
using ReadingProgress = std::function<void(int64_t samplesRead, int64_t samplesExpected)>;

// Both throw OperationError, in words for the user, for a file that is not
// there, cannot be opened, is not a sound FFmpeg reads or holds no sound.
SoundFileInfo probeSoundFile(const QString &path);

// Takes a sound's samples a part at a time, in order; may throw to stop.
using SampleSink = std::function<void(std::span<const int16_t> samples)>;

// Gives sink the file's audio stream mixed down to mono at
// kRecordingSampleRate, as it is decoded. A sound of more than maxSamples
// samples, or of none, is refused.
void readSoundFile(const QString &path, int64_t maxSamples, const SampleSink &sink,
                   const ReadingProgress &progress = {});
