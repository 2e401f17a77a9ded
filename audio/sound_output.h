#pragma once

#include <QByteArray>

// Where a preview's sound goes: the platform's output, or a stand-in.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    // Starts playing wavImage, an image as readPreviewImage builds it, in a
    // loop and returns at once; any earlier sound stops first. False when
    // there is no output device or it refuses the sound: nothing plays.
    virtual bool playLooped(const QByteArray &wavImage) = 0;

    // When it returns, the sound has stopped and nothing more is read.
    virtual void stop() = 0;
};
