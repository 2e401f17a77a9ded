#pragma once

#include "import/sound_file.h"
#include "import/sound_steps.h"

#include <QString>

#include <cstdint>
#include <span>

// Where the samples of a sound come from, a part of it at a time: the first
// step of the way to a recording.
class SoundSource
{
public:
    virtual ~SoundSource() = default;

    // Gives sink the samples of range that the sound has, in order, as
    // blocks; progress counts from the range's first sample. Throws
    // OperationError for a sound that cannot be read.
    virtual void read(SoundSpan range, const SampleSink &sink,
                      const ReadingProgress &progress = {}) const = 0;
    // How the sound is named in messages.
    virtual QString name() const = 0;
};

// A sound file, decoded from its start at every reading, so that the same
// range always gives the same samples; the reading ends with the range.
class SoundFileSource final : public SoundSource
{
public:
    explicit SoundFileSource(QString path) : path_(std::move(path)) {}

    void read(SoundSpan range, const SampleSink &sink,
              const ReadingProgress &progress = {}) const override;
    QString name() const override { return path_; }

private:
    QString path_;
};

// Samples already read, which must outlive the source.
class SamplesSource final : public SoundSource
{
public:
    SamplesSource(std::span<const int16_t> samples, QString name)
        : samples_(samples),
          name_(std::move(name))
    {}

    void read(SoundSpan range, const SampleSink &sink,
              const ReadingProgress &progress = {}) const override;
    QString name() const override { return name_; }

private:
    std::span<const int16_t> samples_;
    QString name_;
};

// The most samples a sound may have: what a flash image's 24-bit fields hold.
extern const int64_t kMostSoundSamples;
