// The import dialog's reckoning and the conversion behind it, without widgets.
#include "app/import_plan.h"
#include "app/sound_conversion.h"
#include "audio/adpcm.h"
#include "core/operation_error.h"
#include "table/recording_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/recording_files.h"
#include "tests/support/sound_files.h"
#include "tests/support/unwritable_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sound of silence, a tone and silence again, counts in samples.
std::vector<int16_t> toneBetweenSilences(int64_t before, int64_t tone, int64_t after)
{
    // The vector is zero-filled across all three spans, so only the tone needs writing. For
    // example, (1000, 5000, 777) gives 6777 samples, with the tone at indices 1000 to 5999.
    std::vector<int16_t> samples(static_cast<size_t>(before + tone + after), 0);
    // Each tone sample is a 440 Hz sine of amplitude 8000 at 22050 samples a second, so one period
    // spans about 50 samples.
    for (int64_t i = 0; i < tone; ++i)
        samples[static_cast<size_t>(before + i)] =
            static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 440 * double(i) / 22050)));
    return samples;
}

ImportSource readSource(const QString &path, std::span<const int16_t> samples)
{
    // Only the path and an overview computed from the samples are filled in. The other fields stay
    // value-initialised.
    return {path, {}, SoundOverview(samples), {}};
}

} // namespace

TEST(ImportPlanTest, RecordingsGoBesideTheirSoundsOrIntoTheChosenFolder)
{
    ImportPlan plan;
    plan.sources = {{"/a/bird.mp3", {}, {}, {}}, {"/b/c/call.v2.wav", {}, {}, {}}};
    // With no folder chosen, each target stays beside its source and only the last extension is
    // replaced, so "call.v2.wav" gives "call.v2.krd".
    EXPECT_EQ(plan.targets(), (QStringList{"/a/bird.krd", "/b/c/call.v2.krd"}));
    plan.choice.folder = "/out";
    EXPECT_EQ(plan.targets(), (QStringList{"/out/bird.krd", "/out/call.v2.krd"}));
}

TEST(ImportPlanTest, ATargetThatIsASourceOrSharedByTwoSoundsIsAClash)
{
    QTemporaryDir dir;
    ImportPlan plan;
    plan.sources = {{dir.filePath("bird.mp3"), {}, {}, {}}, {dir.filePath("song.wav"), {}, {}, {}}};
    // Two different base names give two different targets, which is reported as an empty string.
    EXPECT_EQ(plan.targetClash(), "");

    // "bird.flac" maps to the same bird.krd as "bird.mp3", so the message names that shared
    // target.
    plan.sources.push_back({dir.filePath("bird.flac"), {}, {}, {}});
    EXPECT_EQ(plan.targetClash(), "Два звуковых файла дали бы одну запись "
                                      + dir.filePath("bird.krd")
                                      + ": переименуйте один из них или переводите их по очереди "
                                        "в разные папки");

    // A sound file named as a recording, read through a link.
    const QString odd = writeFile(dir.filePath("odd.krd"), "sound");
    // With the chosen folder equal to the source's own, the target link.krd is the source path
    // itself, and this is reported as a recording replacing a sound.
    QFile::link(odd, dir.filePath("link.krd"));
    plan.sources = {{dir.filePath("link.krd"), {}, {}, {}}};
    plan.choice.folder = dir.path();
    EXPECT_EQ(plan.targetClash(),
              "Запись не может заменить звуковой файл " + dir.filePath("link.krd"));
}

TEST(ImportPlanTest, OnlyTargetsThatAreThereAlreadyAreAskedAbout)
{
    QTemporaryDir dir;
    ImportPlan plan;
    plan.sources = {{dir.filePath("a.wav"), {}, {}, {}}, {dir.filePath("b.wav"), {}, {}, {}}};
    // Only b.krd exists on disk, so a.krd's target is not asked about.
    writeFile(dir.filePath("b.krd"), "old");
    EXPECT_EQ(plan.existingTargets(), QStringList{dir.filePath("b.krd")});
}

// Trimming is reckoned to whole blocks of the overview: never fewer samples
// than the recording will keep, at most a block short of one more at either
// end.
TEST(ImportPlanTest, TrimmedLengthCoversWhatTrimmingKeepsAndLittleMore)
{
    // The layouts are no silence, uneven silences at both ends, and short silences of 31 and 33
    // samples.
    for (const auto &[before, after] : {std::pair<int64_t, int64_t>{0, 0}, {1000, 777}, {31, 33}}) {
        const std::vector<int16_t> samples = toneBetweenSilences(before, 5000, after);
        ImportPlan plan;
        plan.sources = {readSource("/a/tone.wav", samples)};
        plan.choice.settings.trimBelowDbfs = -50;
        // audibleSpan is exact to the sample, while keptSpan works from the overview's blocks. The
        // four checks hold the kept start and end within one block outside the exact ones.
        const SoundSpan exact = audibleSpan(samples, -50);
        const SoundSpan kept = plan.sources[0].overview->keptSpan(-50);
        EXPECT_LE(kept.first, exact.first);
        EXPECT_GT(kept.first + SoundOverview::kBlockSize, exact.first);
        EXPECT_GE(kept.first + kept.count, exact.first + exact.count);
        EXPECT_LT(kept.first + kept.count, exact.first + exact.count + SoundOverview::kBlockSize);
        EXPECT_EQ(plan.keptSamples(0), kept.count);

        // With the threshold reset nothing is trimmed, so every sample counts. For example, 1000 +
        // 5000 + 777 = 6777.
        plan.choice.settings.trimBelowDbfs.reset();
        EXPECT_EQ(plan.keptSamples(0), before + 5000 + after);
    }
}

TEST(ImportPlanTest, SizeInTheDeviceFollowsTheEncodingAndTheContainersDurationBeforeReading)
{
    ImportPlan plan;
    plan.sources = {readSource("/a/tone.wav", toneBetweenSilences(0, 1001, 0)),
                    {"/a/unread.mp3", {"MP3", "mp3", 2000, 2, 44100}, {}, {}}};
    // The read source has 1001 samples: ADPCM packs two a byte rounding up, giving (1001 + 1) / 2
    // = 501; Pcm8 takes one byte a sample and Pcm16 two. The unread source is sized from its
    // container description alone: 44100 bytes in Pcm8, half in ADPCM, double in Pcm16.
    const std::vector<std::tuple<Encoding, int64_t, int64_t>> cases{{Encoding::Adpcm, 501, 22050},
                                                                    {Encoding::Pcm8, 1001, 44100},
                                                                    {Encoding::Pcm16, 2002, 88200}};
    for (const auto &[encoding, readBytes, unreadBytes] : cases) {
        plan.choice.settings.encoding = encoding;
        EXPECT_EQ(plan.deviceBytes(0), readBytes);
        EXPECT_EQ(plan.deviceBytes(1), unreadBytes);
    }
}

// The 32-record model holds (8192 - 16) pages of 528 bytes; the table's own
// volume counting decides, each recording taken up to whole pages.
TEST(ImportPlanTest, FitCountsTheNewRecordingsWithTheTableInWholePages)
{
    const DeviceProfile profile = fixedProfile(DeviceModel::Records32);
    RecordingTable table;
    writeHeaderRow(table);
    // By the comment above, maxVolume is (8192 - 16) * 528, and room leaves exactly one 528-byte
    // page free.
    const int32_t room = profile.maxVolume - 528; // one page left
    appendRecordingRow(table, "/a/big.krd", recordingHeaderOf(2 * room, Encoding::Adpcm, room));

    ImportPlan plan;
    plan.choice.settings.encoding = Encoding::Pcm8;
    // In Pcm8, 528 samples take one byte each and fill exactly the last page, so used volume
    // reaches the maximum and still passes.
    plan.sources = {readSource("/a/s.wav", std::vector<int16_t>(528, 100))};
    TableFit fit = plan.fitAfterAdding(table, profile);
    EXPECT_EQ(fit.totals.usedVolume, profile.maxVolume);
    EXPECT_EQ(fit.totals.numberedCount, 2);
    EXPECT_EQ(fit.check, LimitCheck::Passed);

    // One more sample rounds up to a second whole page, which puts used volume 528 bytes over the
    // maximum.
    plan.sources = {readSource("/a/s.wav", std::vector<int16_t>(529, 100))};
    fit = plan.fitAfterAdding(table, profile);
    EXPECT_EQ(fit.totals.usedVolume, profile.maxVolume + 528);
    EXPECT_EQ(fit.check, LimitCheck::TooMuchVolume);

    // Thirty-two new recordings plus the one already in the table make 33 for the 32-record model.
    plan.sources.assign(32, readSource("/a/s.wav", std::vector<int16_t>(2, 100)));
    EXPECT_EQ(plan.fitAfterAdding(table, profile).check, LimitCheck::TooManyRecords);
    // Two rows means the header row plus the existing recording; reckoning the fit added no rows.
    EXPECT_EQ(table.rowCount(), 2); // the table itself is left alone
}

// Each test gets its own temporary folder. filesInFolder lists only files, in QDir's default name
// order, which the expected lists below follow.
class SoundConversionTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
};

TEST_F(SoundConversionTest, EverySoundBecomesARecordingOfItsLengthThatDecodesToIt)
{
    const QString stereo = makeTone(path("stereo.flac"), 440, 0.5, 44100, 2);
    const QString low = makeTone(path("low.wav"), 440, 0.25, 8000);
    // Empty settings and a progress callback that ignores every share.
    convertSounds({{stereo, path("stereo.krd")}, {low, path("low.krd")}}, {}, [](double) {});

    // The tone is at an eighth of full scale; ffmpeg spreads it over two
    // channels at -3 dB each, which mixing down keeps.
    const std::vector<std::tuple<QString, int, int>> cases{{"stereo.krd", 11025, 2896},
                                                           {"low.krd", 5513, 4096}};
    for (const auto &[name, samples, tonePeak] : cases) {
        const QByteArray file = contentsOf(path(name));
        ASSERT_GT(file.size(), RecordingHeader::kSize) << name.toStdString();
        const RecordingHeader header = RecordingHeader::parse(file.constData());
        EXPECT_TRUE(header.hasMagic());
        EXPECT_NEAR(header.sampleCount, samples, 2) << name.toStdString();
        // Default settings are checked as ADPCM: two 4-bit codes a byte, so dataLength rounds an
        // odd sample count up.
        EXPECT_EQ(header.encodingType, 0);
        EXPECT_EQ(header.dataLength, (header.sampleCount + 1) / 2);
        EXPECT_EQ(file.size(), RecordingHeader::kSize + header.dataLength);
        TAdpcmState state;
        int peak = 0;
        // Every nibble is decoded, high one first, through one running state, keeping the largest
        // magnitude. The 400 tolerance allows for ADPCM's coding error.
        for (int i = RecordingHeader::kSize; i < file.size(); ++i) {
            const auto byte = static_cast<uint8_t>(file[i]);
            peak = std::max({peak, std::abs(int{AdpcmDecode(byte >> 4, state)}),
                             std::abs(int{AdpcmDecode(byte & 15, state)})});
        }
        EXPECT_NEAR(peak, tonePeak, 400) << name.toStdString();
    }
}

TEST_F(SoundConversionTest, StoppingOrAFailureWritesNoRecordingAtAll)
{
    const QString first = makeTone(path("first.wav"), 440, 0.5);
    const QString second = makeTone(path("second.wav"), 440, 1);
    writeFile(path("first.krd"), "old");
    const QString broken = writeFile(path("broken.wav"), "RIFF....WAVEfmt nothing useful");
    const std::vector<SoundConversion> both{{first, path("first.krd")},
                                            {second, path("second.krd")}};

    // Stop is local to this test, so EXPECT_THROW can only see it if convertSounds lets the
    // callback's exception pass through.
    struct Stop {
    };
    EXPECT_THROW(convertSounds(both, {},
                               [](double share) {
                                   if (share > 0.6)
                                       throw Stop{};
                               }),
                 Stop);
    // The broken file starts like a WAV but carries no usable format, so converting it fails after
    // first.wav has converted.
    EXPECT_THROW(convertSounds({both[0], {broken, path("broken.krd")}}, {}, [](double) {}),
                 OperationError);
    {
        // Room for the first recording (11025 bytes of sound), not for the second.
        ImportSettings pcm8;
        pcm8.encoding = Encoding::Pcm8;
        // The limit caps the size of files written here at 20000 bytes: first.wav's 11025 bytes
        // fit, second.wav's do not. GTEST_SKIP returns from the test, so the checks after this
        // block are skipped too.
        const FileSizeLimit fullDisk(20'000);
        if (!fullDisk.problem().isEmpty())
            GTEST_SKIP() << "no file size limit here: " << fullDisk.problem().toStdString();
        EXPECT_THROW(convertSounds(both, pcm8, [](double) {}), OperationError);
    }

    // After all three failed runs, no new recording exists and first.krd still holds "old":
    // nothing is written unless every sound converts.
    EXPECT_EQ(filesInFolder(), (QStringList{"broken.wav", "first.krd", "first.wav", "second.wav"}));
    EXPECT_EQ(contentsOf(path("first.krd")), "old");
}

// The last replacement fails as it renames (its target cannot be replaced):
// the recording replaced before it gets its old contents back, the one
// created before it goes.
TEST_F(SoundConversionTest, AFailedReplacementPutsBackWhatWasReplacedBeforeIt)
{
    const QString tone = makeTone(path("tone.wav"), 440, 0.25);
    writeFile(path("replaced.krd"), "old recording");
    writeFile(path("pinned.krd"), "pinned recording");
    // PinnedFile makes pinned.krd a file a rename cannot replace. Where that cannot be arranged,
    // the test is skipped.
    const PinnedFile pinned(path("pinned.krd"));
    if (!pinned.problem().isEmpty())
        GTEST_SKIP() << "no file a rename cannot replace here: " << pinned.problem().toStdString();

    try {
        convertSounds(
            {{tone, path("replaced.krd")}, {tone, path("created.krd")}, {tone, path("pinned.krd")}},
            {}, [](double) {});
        // Reaching this line means convertSounds returned although the last rename could not
        // succeed.
        ADD_FAILURE() << "reported written";
    } catch (const OperationError &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("Не удалось записать файл %1: ").arg(path("pinned.krd"))))
            << error.message().toStdString();
    }
    // replaced.krd gets its old contents back, created.krd is removed, and no other file is left
    // behind.
    EXPECT_EQ(contentsOf(path("replaced.krd")), "old recording");
    EXPECT_EQ(contentsOf(path("pinned.krd")), "pinned recording");
    EXPECT_EQ(filesInFolder(), (QStringList{"pinned.krd", "replaced.krd", "tone.wav"}));
}
