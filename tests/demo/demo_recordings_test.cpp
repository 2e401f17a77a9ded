// The demo recordings as the program reads them: headers that describe their
// data, and sound that decodes back to what was meant.
#include "audio/wav_image.h"
#include "core/operation_error.h"
#include "table/list_file.h"
#include "table/list_names.h"
#include "table/recording_file.h"
#include "tools/demo/demo_set.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Root-mean-square of the source, and of its difference from the decoded preview.
struct Loudness {
    // The root-mean-square of the source samples.
    double signal = 0;
    // The root-mean-square of the decoded preview minus the source.
    double error = 0;
};

Loudness compared(const std::vector<int16_t> &source, const QByteArray &wav)
{
    Loudness sums;
    for (size_t i = 0; i < source.size(); ++i) {
        // The preview must hold at least as many samples as the source. Sample i sits at header
        // end plus 2 × i.
        const int16_t decoded =
            qFromLittleEndian<int16_t>(wav.constData() + kWavHeaderSize + 2 * qsizetype(i));
        sums.signal += std::pow(source[i], 2);
        sums.error += std::pow(decoded - source[i], 2);
    }
    const auto count = double(source.size());
    return {std::sqrt(sums.signal / count), std::sqrt(sums.error / count)};
}

} // namespace

TEST(DemoRecordings, HeadersDescribeTheirDataAndTheSoundDecodesBack)
{
    QTemporaryDir dir;
    // The paths come back in the same order as demoRecordings(), so the two are matched by index.
    const QStringList paths = writeDemoRecordings(dir.filePath(QStringLiteral("demo")));
    const std::vector<DemoRecording> recordings = demoRecordings();
    ASSERT_EQ(paths.size(), qsizetype(recordings.size()));

    std::set<int> types;
    for (size_t i = 0; i < recordings.size(); ++i) {
        const DemoRecording &recording = recordings[i];
        SCOPED_TRACE(recording.fileName.toStdString());
        const RecordingFile file = readRecordingFile(paths[qsizetype(i)]);
        ASSERT_EQ(file.check, RecordingCheck::Valid);
        const RecordingHeader &header = file.header;
        const auto samples = int32_t(recording.signal.size());
        // Type 0 packs two samples per byte, rounded up, so 3 samples take 2 bytes. Types 1 and 2
        // use this table, and its first entry is never read.
        const int bytesPerSample[] = {0, 1, 2};
        const int type = int(recording.encoding);
        EXPECT_EQ(header.encodingType, type);
        EXPECT_EQ(header.sampleCount, samples);
        EXPECT_EQ(header.dataLength,
                  type == 0 ? (samples + 1) / 2 : samples * bytesPerSample[type]);
        EXPECT_EQ(header.dataLength,
                  QFileInfo(paths[qsizetype(i)]).size() - RecordingHeader::kSize);
        // At 22050 samples a second, 22050 samples should give 1000 ms, within half a millisecond
        // of rounding.
        EXPECT_NEAR(header.durationMs, samples / 22.05, 0.5);
        types.insert(type);

        // PCM 16 is exact, PCM 8 loses the low byte, ADPCM trails the fast sweep a little.
        const double allowed[] = {600, 80, 0};
        const Loudness loudness = compared(recording.signal, readPreviewImage(paths[qsizetype(i)]));
        // Requiring a loud signal keeps the error bound from passing just because the sound is
        // quiet.
        EXPECT_GT(loudness.signal, 5000);
        EXPECT_LE(loudness.error, allowed[type]);
    }
    // The demo set must cover all three encodings.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2}));
}

TEST(DemoRecordings, TheListBesideThemNamesThemAll)
{
    QTemporaryDir dir;
    const QStringList paths = writeDemoRecordings(dir.path());
    ListFile list(QDir(dir.path()).filePath(QLatin1String(kDemoListName)));
    QStringList listed;
    // Every listed path is collected. The list must name exactly the written recordings, in the
    // same order.
    forEachListedFile(list, [&](const QString &path) {
        listed << path;
        return true;
    });
    EXPECT_EQ(listed, paths);
}

TEST(DemoRecordings, AnUnwritableFolderIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("taken"));
    // A regular file named "taken" stands where the folder's parent should be, so the demo folder
    // under it cannot be created.
    QFile(file).open(QIODevice::WriteOnly);
    try {
        writeDemoRecordings(file + QStringLiteral("/demo"));
        ADD_FAILURE() << "reported written";
    } catch (const OperationError &error) {
        EXPECT_EQ(error.message(), "Не удалось создать папку " + file + "/demo");
    }
}
