#include "audio/adpcm.h"
#include "import/adpcm_encoder.h"
#include "import/adpcm_search.h"
#include "import/sound_encoding.h"
#include "tools/demo/sound_signals.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

std::vector<int16_t> withHiss(std::vector<int16_t> signal, int amplitude)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> hiss(-amplitude, amplitude);
    for (int16_t &sample : signal)
        sample = static_cast<int16_t>(std::clamp(sample + hiss(random), -32767, 32767));
    return signal;
}

std::vector<int16_t> concatenated(std::vector<int16_t> a, const std::vector<int16_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int16_t> fullScaleSquare(size_t count)
{
    std::vector<int16_t> square(count);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 40) % 2 ? 32767 : -32767;
    return square;
}

double snrOf(const std::vector<int16_t> &signal, const QByteArray &stream)
{
    return encodingSnrDb(signal, Encoding::Adpcm, stream);
}

int64_t playbackError(const std::vector<int16_t> &signal, const QByteArray &stream)
{
    TAdpcmState state;
    int64_t error = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        const int64_t played = AdpcmDecode(adpcmCodeAt(stream, int64_t(i)), state);
        error += (signal[i] - played) * (signal[i] - played);
    }
    return error;
}

} // namespace

// The search must never do worse than taking the nearest code each time,
// and on real-like sound it gains clearly. The cases cover the search's
// own corners: a long near-silence where paths do not meet within the
// history, sudden full-scale steps that clamp, and a count that is odd.
TEST(AdpcmEncoder, SearchBeatsTheNearestCodeOnEveryKindOfSignal)
{
    struct Case {
        const char *name;
        std::vector<int16_t> signal;
        double leastGainDb;
    };
    const Case cases[] = {
        {"sweep with hiss", withHiss(sweepSamples(200, 6000, 30000, 12000), 300), 1.0},
        {"quiet then tone",
         concatenated(withHiss(std::vector<int16_t>(9000), 3), toneSamples(700, 9001, 9000)), 0.5},
        {"full-scale square", fullScaleSquare(5001), 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray searched = encodeAdpcm(c.signal);
        ASSERT_EQ(searched.size(), qsizetype((c.signal.size() + 1) / 2));
        EXPECT_GE(snrOf(c.signal, searched),
                  snrOf(c.signal, encodeAdpcmGreedy(c.signal)) + c.leastGainDb);
    }
}

// Four wide, offers are placed with AVX2 where the processor has it: it
// must keep exactly the paths the plain placement keeps, twins, clamps and
// near-silence included.
TEST(AdpcmSearch, Avx2PlacementKeepsWhatThePlainOneKeeps)
{
    if (!searchBucketsHaveAvx2())
        GTEST_SKIP() << "this processor has no AVX2";
    const std::vector<int16_t> signal =
        concatenated(withHiss(sweepSamples(200, 6000, 30000, 12000), 300),
                     concatenated(withHiss(std::vector<int16_t>(5000), 3), fullScaleSquare(3001)));
    AdpcmSearch plain(4, false);
    AdpcmSearch wide(4);
    plain.add(signal);
    wide.add(signal);
    EXPECT_EQ(wide.costOf(wide.bestPath()), plain.costOf(plain.bestPath()));
    EXPECT_EQ(wide.finishOn(wide.bestPath()), plain.finishOn(plain.bestPath()));
}

// The search looks ahead: samples given after the count it is to search are
// only read ahead, and searching a sound in two parts that way gives what
// one search over the whole of it gives. Without them, the end of the
// first part is searched as the end of a sound.
TEST(AdpcmSearch, SamplesAfterTheCountAreOnlyReadAhead)
{
    const std::vector<int16_t> signal = concatenated(
        withHiss(std::vector<int16_t>(3000), 3),
        concatenated(fullScaleSquare(1001), withHiss(sweepSamples(200, 6000, 5000, 12000), 300)));
    AdpcmSearch whole(4);
    whole.add(signal);
    const int64_t wholeCost = whole.costOf(whole.bestPath());
    const QByteArray wholeStream = whole.finishOn(whole.bestPath());
    EXPECT_EQ(playbackError(signal, wholeStream), wholeCost);

    // The cut just before the square's first edge, where looking ahead counts.
    const size_t cut = 2995;
    AdpcmSearch parts(4);
    parts.add(signal, cut);
    parts.add(std::span(signal).subspan(cut));
    EXPECT_EQ(parts.costOf(parts.bestPath()), wholeCost);
    EXPECT_EQ(parts.finishOn(parts.bestPath()), wholeStream);

    AdpcmSearch blind(4);
    blind.add(std::span(signal).first(cut));
    blind.add(std::span(signal).subspan(cut));
    EXPECT_GT(blind.costOf(blind.bestPath()), wholeCost);
}

TEST(AdpcmEncoder, StreamStartsFromTheDecodersInitialStateHighNibbleFirst)
{
    const std::vector<int16_t> signal = toneSamples(440, 2001, 10000);
    const QByteArray stream = encodeAdpcm(signal);
    EXPECT_EQ(stream.back() & 0x0F, 0); // the odd count's unused low nibble

    // Decoding code by code from {0, 0} gives what the byte decoder of the
    // SNR measure gave: the stream is one continuous state.
    TAdpcmState state;
    double error = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        const auto byte = static_cast<uint8_t>(stream[qsizetype(i / 2)]);
        const int16_t played = AdpcmDecode(i % 2 == 0 ? byte >> 4 : byte & 0x0F, state);
        error += double(signal[i] - played) * (signal[i] - played);
    }
    double power = 0;
    for (int16_t sample : signal)
        power += double(sample) * sample;
    EXPECT_NEAR(10 * std::log10(power / error), snrOf(signal, stream), 1e-9);
    EXPECT_GT(snrOf(signal, stream), 25);
}

TEST(AdpcmEncoder, WidthAndProgressAndStopping)
{
    const std::vector<int16_t> signal = withHiss(sweepSamples(300, 3000, 70000, 10000), 200);
    EXPECT_GE(snrOf(signal, encodeAdpcm(signal, {6})) + 0.01,
              snrOf(signal, encodeAdpcm(signal, {1})));

    std::vector<int64_t> reported;
    encodeAdpcm(signal, {}, [&](int64_t done) { reported.push_back(done); });
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_LE(reported.back(), int64_t(signal.size()));

    EXPECT_THROW(encodeAdpcm(signal, {}, [](int64_t) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    EXPECT_TRUE(encodeAdpcm(std::vector<int16_t>{}).isEmpty());
}

// A long sound is searched in parts side by side, joined where their paths
// meet. Three whole parts and a short odd tail, which the search before it
// takes over: the stream plays back with exactly the error reported, is as
// good as one search over the whole sound, and is the same however the
// samples arrive.
TEST(AdpcmEncoder, LongSoundJoinedFromPartsAsOneSearchWouldEncodeIt)
{
    const std::vector<int16_t> signal =
        concatenated(withHiss(sweepSamples(200, 6000, 150000, 12000), 300),
                     concatenated(std::vector<int16_t>(4000), toneSamples(700, 43609, 9000)));
    AdpcmEncoder whole;
    whole.add(signal);
    const QByteArray stream = whole.finish();
    EXPECT_EQ(playbackError(signal, stream), whole.squaredError());

    AdpcmSearch one(AdpcmSearchWidth{}.pathsPerStepIndex);
    one.add(signal);
    EXPECT_LE(double(whole.squaredError()), 1.001 * double(one.costOf(one.bestPath())));

    AdpcmEncoder piecewise;
    for (size_t done = 0; done < signal.size(); done += 4099)
        piecewise.add(
            std::span(signal).subspan(done, std::min<size_t>(4099, signal.size() - done)));
    EXPECT_EQ(piecewise.finish(), stream);
}
