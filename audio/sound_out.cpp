#include "audio/sound_out.h"

#include "audio/sample_loop.h"
#include "audio/wav_image.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace {

// The samples of an image as an endless stream the sink pulls from.
class LoopingSamples final : public QIODevice
{
public:
    // image must hold at least one sample.
    explicit LoopingSamples(QByteArray image) : samples_(std::move(image)) {}

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        samples_.fill(data, maxSize);
        return maxSize;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    SampleLoop samples_;
};

QAudioFormat previewFormat()
{
    QAudioFormat format;
    format.setSampleRate(kPreviewSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

// A sink pulling from the looping samples.
class SoundOut::Playback
{
public:
    Playback(const QAudioDevice &device, const QByteArray &wavImage)
        : samples_(wavImage),
          sink_(device, previewFormat())
    {
        // Unbuffered: a buffered device would read ahead of the sink.
        samples_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        sink_.start(&samples_);
    }

    ~Playback() { sink_.stop(); }

    bool refused() const { return sink_.error() != QAudio::NoError; }

private:
    LoopingSamples samples_;
    QAudioSink sink_; // last, so that it is gone before the samples it reads
};

SoundOut::SoundOut() = default;

SoundOut::~SoundOut()
{
    stop();
}

bool SoundOut::playLooped(const QByteArray &wavImage)
{
    stop();
    if (wavImage.size() <= kWavHeaderSize)
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    playback_ = std::make_unique<Playback>(device, wavImage);
    if (playback_->refused())
        stop();
    return playback_ != nullptr;
}

void SoundOut::stop()
{
    playback_.reset();
}
