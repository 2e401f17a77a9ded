#pragma once

#include "audio/sound_output.h"

#include <QByteArray>

#include <memory>

// Plays a preview's WAV image from memory in a loop through the default
// audio output.
class SoundOut final : public SoundOutput
{
public:
    SoundOut();
    ~SoundOut() override;
    SoundOut(const SoundOut &) = delete;
    SoundOut &operator=(const SoundOut &) = delete;

    // An image without samples needs no output: it "plays" anyway.
    bool playLooped(const QByteArray &wavImage) override;
    void stop() override;

private:
    // The sound while it plays, each platform's own.
    class Playback;
    std::unique_ptr<Playback> playback_;
};
