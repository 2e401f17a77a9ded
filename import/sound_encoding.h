#pragma once

#include "import/adpcm_encoder.h"
#include "table/recording_file.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <span>

// The encoding types a recording's header names.
enum class Encoding : int8_t { Adpcm = 0, Pcm8 = 1, Pcm16 = 2 };

// The sound data of a recording of samples (at kRecordingSampleRate): the
// device's ADPCM stream, one signed byte a sample (the rounded high byte) or
// 16-bit little-endian samples.
QByteArray encodeSound(std::span<const int16_t> samples, Encoding encoding,
                       const EncodingProgress &progress = {});

// encodeSound's work a part at a time, as a sound is read, measuring as it
// goes how far the device's playback stays from the samples.
class SoundEncoder
{
public:
    explicit SoundEncoder(Encoding encoding);

    void add(std::span<const int16_t> samples);
    // The data of every sample added. Call once, after the last add.
    QByteArray finish();
    int64_t sampleCount() const { return sampleCount_; }
    // After finish: as encodingSnrDb gives it.
    double snrDb() const;

private:
    Encoding encoding_;
    std::optional<AdpcmEncoder> adpcm_;
    QByteArray data_;
    int64_t sampleCount_ = 0;
    double signal_ = 0;
    double error_ = 0; // of the PCM encodings; the ADPCM search measures its own
};

// The bytes encodeSound gives for sampleCount samples.
int64_t encodedSize(int64_t sampleCount, Encoding encoding);

// The header of a recording holding sampleCount samples as dataLength bytes.
RecordingHeader recordingHeaderOf(int32_t sampleCount, Encoding encoding, int32_t dataLength);

// How far the device's playback of data (as encodeSound made it) stays from
// samples: signal power over error power in dB; infinity where it plays
// them exactly.
double encodingSnrDb(std::span<const int16_t> samples, Encoding encoding, const QByteArray &data);
