#pragma once

#include "audio/wav_image.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

// The samples of a preview's WAV image without end: each fill goes on where
// the last one stopped, from the first sample again after the last. The
// image must hold at least one sample.
class SampleLoop
{
public:
    explicit SampleLoop(QByteArray image) : image_(std::move(image)) {}

    void fill(char *out, qint64 size)
    {
        while (size > 0) {
            const qint64 piece = std::min(size, image_.size() - position_);
            std::memcpy(out, image_.constData() + position_, size_t(piece));
            out += piece;
            size -= piece;
            position_ += piece;
            if (position_ == image_.size())
                position_ = kWavHeaderSize;
        }
    }

private:
    QByteArray image_;
    qint64 position_ = kWavHeaderSize;
};
