#pragma once

#include "audio/sound_output.h"

#include <QByteArray>

// Plays nothing aloud: it keeps the image it was given, or refuses it as
// a machine without an output device does.
class SilentOutput final : public SoundOutput
{
public:
    bool playLooped(const QByteArray &wavImage) override
    {
        playing = present ? wavImage : QByteArray();
        return present;
    }
    void stop() override { playing = QByteArray(); }

    bool present = true;
    QByteArray playing;
};
