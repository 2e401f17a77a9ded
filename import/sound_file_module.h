#pragma once

#include "core/operation_error.h"
#include "import/sound_file.h"

// FFmpeg and the hundred libraries it brings are loaded only when a sound
// file is read: every other use of the programs starts without them. The
// module gives the two readings of sound_file.h through this table.
struct SoundFileModule {
    SoundFileInfo (*probe)(const QString &path);
    void (*read)(const QString &path, int64_t maxSamples, const SampleSink &sink,
                 const ReadingProgress &progress);
};

#ifdef _WIN32
inline constexpr char kSoundFileModuleName[] = "libsoundloader-ffmpeg.dll";
#else
inline constexpr char kSoundFileModuleName[] = "libsoundloader-ffmpeg.so";
#endif

extern "C" const SoundFileModule *soundloaderSoundFileModule();

// Opens the module, once per call; throws OperationError, in words for the
// user, when it cannot be found or loaded.
const SoundFileModule &loadSoundFileModule();

// Why sound files cannot be read: the module failed to load for problem.
OperationError moduleNotLoaded(const QString &problem);
