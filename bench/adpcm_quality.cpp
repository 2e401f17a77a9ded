// Compares ADPCM encodings of one sound: reads 16-bit mono samples at
// 22050 per second (raw, little-endian), encodes them with our search and
// greedy encoders, and prints each one's signal-to-noise ratio as the
// device plays it back and the time our search took in this process: the
// wall time, the processor time of all its threads added up, and how many
// threads searched side by side. Further raw files
// given as NAME=FILE are other encoders' decoded output, compared with the
// source the same way.
//   adpcm_quality SOURCE.raw [--paths N] [NAME=DECODED.raw...]
#include "import/adpcm_encoder.h"
#include "import/sound_encoding.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::vector<int16_t> readRaw(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(1);
    }
    const QByteArray bytes = file.readAll();
    std::vector<int16_t> samples(static_cast<size_t>(bytes.size() / 2));
    std::memcpy(samples.data(), bytes.constData(), 2 * samples.size());
    return samples;
}

double snrDb(const std::vector<int16_t> &source, const std::vector<int16_t> &decoded)
{
    double signal = 0;
    double error = 0;
    for (size_t i = 0; i < source.size(); ++i) {
        const double played = i < decoded.size() ? decoded[i] : 0;
        signal += double(source[i]) * source[i];
        error += (source[i] - played) * (source[i] - played);
    }
    return 10 * std::log10(signal / error);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: adpcm_quality SOURCE.raw [--paths N] [NAME=DECODED.raw...]\n", stderr);
        return 2;
    }
    const std::vector<int16_t> source = readRaw(argv[1]);
    AdpcmSearchWidth width;
    std::vector<std::pair<std::string, std::string>> others;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--paths") == 0 && i + 1 < argc) {
            width.pathsPerStepIndex = std::atoi(argv[++i]);
        } else if (const char *equals = std::strchr(argv[i], '=')) {
            others.emplace_back(std::string(argv[i], size_t(equals - argv[i])), equals + 1);
        }
    }

    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock(); // every thread of the process
    const QByteArray searched = encodeAdpcm(source, width);
    const double processorSeconds = double(std::clock() - processorStart) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    std::printf("samples %zu\n", source.size());
    std::printf("search %.3f dB\n", encodingSnrDb(source, Encoding::Adpcm, searched));
    std::printf("search time %.3f s wall, %.3f s processor, %u threads\n", wall.count(),
                processorSeconds, adpcmSearchThreads());
    std::printf("greedy %.3f dB\n",
                encodingSnrDb(source, Encoding::Adpcm, encodeAdpcmGreedy(source)));
    for (const auto &[name, path] : others)
        std::printf("%s %.3f dB\n", name.c_str(), snrDb(source, readRaw(path.c_str())));
    return 0;
}
