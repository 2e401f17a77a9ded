#pragma once

#include "import/sound_file.h"

// FFmpeg and the hundred libraries it brings are loaded only when a sound
// file is read: every other use of the programs starts without them. The
// module gives the two readings of sound_file.h through this table.
struct SoundFileModule {
    SoundFileInfo (*probe)(const QString &path);
    void (*read)(const QString &path, int64_t maxSamples, const SampleSink &sink,
                 const ReadingProgress &progress);
};

inline constexpr char kSoundFileModuleName[] = "libsoundloader-ffmpeg.so";

extern "C" const SoundFileModule *soundloaderSoundFileModule();
