/*
 * Turns samples into a recording's sound data in one of three encodings and measures how closely
 * the device's playback follows them. encodeSound works all at once. SoundEncoder takes the
 * samples a part at a time, summing signal and error power as it goes and handing ADPCM to
 * AdpcmEncoder; it must be finished before its SNR is read. encodingSnrDb decodes finished data as
 * the device plays it to give the same measure.
 */
#include "import/sound_encoding.h"

#include "audio/adpcm_bytes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int8_t pcm8Of(int16_t sample)
{
    // Rounding can reach 128 (32767 / 256 is about 127.996), so the result is clamped into a
    // signed byte.
    return static_cast<int8_t>(std::clamp<long>(std::lround(sample / 256.0), -128, 127));
}

QByteArray pcm8(std::span<const int16_t> samples)
{
    QByteArray bytes(static_cast<qsizetype>(samples.size()), '\0');
    for (size_t i = 0; i < samples.size(); ++i)
        bytes[static_cast<qsizetype>(i)] = static_cast<char>(pcm8Of(samples[i]));
    return bytes;
}

QByteArray pcm16(std::span<const int16_t> samples)
{
    QByteArray bytes(static_cast<qsizetype>(2 * samples.size()), '\0');
    for (size_t i = 0; i < samples.size(); ++i) {
        // Taken as unsigned so that the shift brings down the high byte without sign extension;
        // the low byte is written first.
        const auto sample = static_cast<uint16_t>(samples[i]);
        const qsizetype at = 2 * static_cast<qsizetype>(i);
        bytes[at] = static_cast<char>(sample & 0xFF);
        bytes[at + 1] = static_cast<char>(sample >> 8);
    }
    return bytes;
}

// Signal power over error power in dB; infinity for no error.
double snrDbOf(double signal, double error)
{
    if (error == 0)
        return std::numeric_limits<double>::infinity();
    // Example: a signal of 1000 over an error of 10 gives 20 dB.
    return 10 * std::log10(signal / error);
}

} // namespace

QByteArray encodeSound(std::span<const int16_t> samples, Encoding encoding,
                       const EncodingProgress &progress)
{
    switch (encoding) {
    case Encoding::Adpcm:
        return encodeAdpcm(samples, {}, progress);
    case Encoding::Pcm8:
        return pcm8(samples);
    case Encoding::Pcm16:
        // Pcm16, and any value outside the enumeration, share the return below.
        break;
    }
    return pcm16(samples);
}

SoundEncoder::SoundEncoder(Encoding encoding) : encoding_(encoding)
{
    if (encoding == Encoding::Adpcm)
        adpcm_.emplace();
}

void SoundEncoder::add(std::span<const int16_t> samples)
{
    sampleCount_ += static_cast<int64_t>(samples.size());
    for (int16_t sample : samples)
        signal_ += double(sample) * sample;
    switch (encoding_) {
    case Encoding::Adpcm:
        adpcm_->add(samples);
        return;
    case Encoding::Pcm8:
        for (int16_t sample : samples) // the device plays the byte as the high one of a sample
            error_ += std::pow(double(sample) - 256.0 * pcm8Of(sample), 2);
        data_.append(pcm8(samples));
        return;
    case Encoding::Pcm16:
        // PCM16 plays each sample as it is, so error_ stays 0 and snrDb gives infinity.
        data_.append(pcm16(samples));
        return;
    }
}

QByteArray SoundEncoder::finish()
{
    if (adpcm_) {
        // The ADPCM bytes come from the encoder only at the end, and its own squared error
        // replaces error_.
        data_ = adpcm_->finish();
        error_ = double(adpcm_->squaredError());
    }
    return std::move(data_);
}

double SoundEncoder::snrDb() const
{
    return snrDbOf(signal_, error_);
}

int64_t encodedSize(int64_t sampleCount, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Adpcm:
        // Two samples to a byte, rounding up for an odd count: 5 samples take 3 bytes.
        return (sampleCount + 1) / 2;
    case Encoding::Pcm8:
        return sampleCount;
    case Encoding::Pcm16:
        break;
    }
    return 2 * sampleCount;
}

RecordingHeader recordingHeaderOf(int32_t sampleCount, Encoding encoding, int32_t dataLength)
{
    RecordingHeader header;
    header.magic = "KROD";
    header.dataLength = dataLength;
    header.sampleCount = sampleCount;
    header.durationMs =
        static_cast<int32_t>(std::llround(sampleCount * 1000.0 / kRecordingSampleRate));
    header.encodingType = static_cast<int8_t>(encoding);
    return header;
}

double encodingSnrDb(std::span<const int16_t> samples, Encoding encoding, const QByteArray &data)
{
    double signal = 0;
    double error = 0;
    const auto add = [&](size_t i, int played) {
        signal += double(samples[i]) * samples[i];
        error += double(samples[i] - played) * (samples[i] - played);
    };
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    TAdpcmState state;
    for (size_t i = 0; i < samples.size(); ++i) {
        switch (encoding) {
        case Encoding::Adpcm:
            if (i % 2 == 0) {
                // The decoder state carries from byte to byte, so bytes are decoded in order from
                // the first; for an odd count, the last byte's second sample is dropped.
                const AdpcmSamplePair pair = AdpcmDecodeByte(bytes[i / 2], state);
                add(i, pair.first);
                if (i + 1 < samples.size())
                    add(i + 1, pair.second);
            }
            break;
        case Encoding::Pcm8: // the device plays the byte as the high one of a sample
            add(i, static_cast<int8_t>(bytes[i]) * 256);
            break;
        case Encoding::Pcm16:
            // Rebuilds the little-endian sample that pcm16 wrote.
            add(i, static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
            break;
        }
    }
    return snrDbOf(signal, error);
}
