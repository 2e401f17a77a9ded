/*
 * Checks how a device reply is sorted into a mode prompt, a version line, an unrecognised reply or
 * no reply, and what interpretAnswer writes into a profile for each. In manual mode only the three
 * geometry numbers a version line carries are stored. In automatic mode a recognised answer
 * installs that model's whole profile. The last test runs detectDevice over a pseudo-terminal peer
 * to check that bytes already waiting are thrown away before the request is sent.
 */
#include "link/device_detection.h"
#include "link/port_opening.h"
#include "link/version_line.h"
#include "tests/link/pty_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <future>

namespace {

// These are the three profile fields a version line can write, in the order the line gives them.
struct Geometry {
    int32_t pageCount;
    int32_t pageSize;
    int32_t maxRecords;
};

// The 32-record profile chosen by hand, with what an answer leaves of it.
DeviceProfile handChosenWith(const Geometry &geometry)
{
    // Only these three fields differ from the fixed profile, so comparing whole profiles also
    // checks that nothing else was written.
    DeviceProfile profile = fixedProfile(DeviceModel::Records32);
    profile.pageCount = geometry.pageCount;
    profile.pageSize = geometry.pageSize;
    profile.maxRecords = geometry.maxRecords;
    return profile;
}

// Replies that write nothing are compared against this, so it must hold the fixed 32-record
// profile's own values.
constexpr Geometry kUntouched{8192, 528, 32};

// Numbers are stored in order as they are parsed. A line that fails partway keeps what it read
// before the failure: "page count only" stores 4096 but keeps 528 and 32. A sign with no digits
// after it stops the line just as a missing field does.
const struct AnswerCase {
    const char *name;
    QByteArray reply;
    DeviceAnswer answer;
    Geometry left;
} kAnswers[] = {
    {"prompt", "Select mode. T (test) or L (loading) >\r\n", DeviceAnswer::ModePrompt, kUntouched},
    {"prompt behind a banner", "\r\nK3 v2\r\nSelect mode. T (test) or L (loading) >",
     DeviceAnswer::ModePrompt, kUntouched},
    {"prompt in other letters", "select mode. t (test) or l (loading) >",
     DeviceAnswer::Unrecognised, kUntouched},
    {"prompt cut short", "Select mode. T (test) or L (loading)", DeviceAnswer::Unrecognised,
     kUntouched},
    {"version line", "V1.0, B8192, S1056, R99\r\n", DeviceAnswer::VersionLine, {8192, 1056, 99}},
    {"without blanks", "V1.0,B8192,S1056,R99", DeviceAnswer::VersionLine, {8192, 1056, 99}},
    {"white space before numbers and for blanks",
     "V2.13,  B 4096,\t S\r\n1056,R99 more",
     DeviceAnswer::VersionLine,
     {4096, 1056, 99}},
    {"signs", "V-1.+0, B+4096, S+1056, R+99", DeviceAnswer::VersionLine, {4096, 1056, 99}},
    {"leading blank", " V1.0, B4096, S1056, R99", DeviceAnswer::Unrecognised, kUntouched},
    {"leading line end", "\r\nV1.0, B4096, S1056, R99", DeviceAnswer::Unrecognised, kUntouched},
    {"blank before a comma", "V1.0 , B4096, S1056, R99", DeviceAnswer::Unrecognised, kUntouched},
    {"version without point", "V1, B4096, S1056, R99", DeviceAnswer::Unrecognised, kUntouched},
    {"page count only", "V1.0, B4096", DeviceAnswer::Unrecognised, {4096, 528, 32}},
    {"no max records", "V1.0, B4096, S1056", DeviceAnswer::Unrecognised, {4096, 1056, 32}},
    {"sign without digits", "V1.0, B4096, S-, R99", DeviceAnswer::Unrecognised, {4096, 528, 32}},
    {"text ends at a zero byte",
     QByteArray("V1.0, B4096\0, S1056, R99", 24),
     DeviceAnswer::Unrecognised,
     {4096, 528, 32}},
    // Any value is taken as it comes; a number beyond 32 bits as the nearest that fits.
    {"page size 0", "V1.0, B4096, S0, R99", DeviceAnswer::VersionLine, {4096, 0, 99}},
    {"negative page size",
     "V1.0, B4096, S-1056, R99",
     DeviceAnswer::VersionLine,
     {4096, -1056, 99}},
    {"large page and records",
     "V1.0, B4096, S1997, R132",
     DeviceAnswer::VersionLine,
     {4096, 1997, 132}},
    {"no records", "V1.0, B4096, S1056, R0", DeviceAnswer::VersionLine, {4096, 1056, 0}},
    {"no page beyond the reserved ones",
     "V1.0, B5, S1056, R99",
     DeviceAnswer::VersionLine,
     {5, 1056, 99}},
    {"numbers beyond 32 bits",
     "V1.0, B99999999999, S-99999999999, R99",
     DeviceAnswer::VersionLine,
     {2147483647, -2147483647 - 1, 99}},
};

// Prints only the case name in gtest output.
void PrintTo(const AnswerCase &tested, std::ostream *out)
{
    *out << tested.name;
}

class AnswerTest : public testing::TestWithParam<AnswerCase>
{
};

} // namespace

TEST_P(AnswerTest, ManualModeStoresWhatTheVersionLineGaveAndNothingElse)
{
    const AnswerCase &c = GetParam();
    DeviceProfile profile = fixedProfile(DeviceModel::Records32);
    // false selects manual mode, where the profile stays the hand-chosen one apart from the parsed
    // numbers.
    EXPECT_EQ(interpretAnswer(c.reply, profile, false), c.answer);
    EXPECT_EQ(profile, handChosenWith(c.left));
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerTest, testing::ValuesIn(kAnswers),
                         [](const testing::TestParamInfo<AnswerCase> &tested) {
                             // gtest test names allow only letters, digits and underscores, so
                             // "prompt behind a banner" becomes "prompt_behind_a_banner". The cast
                             // to unsigned char keeps std::isalnum from receiving a negative char.
                             std::string name = tested.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(uchar(c)); }, '_');
                             return name;
                         });

TEST(AutomaticMode, ARecognisedAnswerInstallsItsModelsGeometry)
{
    DeviceProfile profile = startupProfile();
    EXPECT_EQ(interpretAnswer("Select mode. T (test) or L (loading) >", profile, true),
              DeviceAnswer::ModePrompt);
    // In automatic mode the mode prompt alone installs the whole 32-record profile.
    EXPECT_EQ(profile, fixedProfile(DeviceModel::Records32));

    EXPECT_EQ(interpretAnswer("V1.0, B8192, S528, R32", profile, true), DeviceAnswer::VersionLine);
    EXPECT_EQ(profile.pageCount, 8192);
    EXPECT_EQ(profile.pageSize, 528);
    EXPECT_EQ(profile.maxRecords, 32);
    EXPECT_EQ(profile.blockSize, 528);
    EXPECT_EQ(profile.protocol, ProtocolVariant::PageBlock);
    EXPECT_EQ(profile.reservedPages, 5);
    // For this line: (8192 − 5) × 528 = 4322736.
    EXPECT_EQ(profile.maxVolume, (8192 - 5) * 528);

    // A geometry whose volume leaves 32 bits wraps as 32-bit arithmetic does.
    EXPECT_EQ(interpretAnswer("V1.0, B1075899, S1056, R99", profile, true),
              DeviceAnswer::VersionLine);
    EXPECT_EQ(profile.maxVolume, int32_t(uint32_t(uint64_t(1075899 - 5) * 1056)));

    // An unrecognised reply and an empty one, which counts as None, must both leave every field of
    // the profile as it was.
    const DeviceProfile before = profile;
    EXPECT_EQ(interpretAnswer("Устройство", profile, true), DeviceAnswer::Unrecognised);
    EXPECT_EQ(interpretAnswer({}, profile, true), DeviceAnswer::None);
    EXPECT_EQ(profile, before);
}

// Whatever lies in the receive buffer before the request (the tail of an
// upload, noise) must not spoil the answer.
TEST(DetectDevice, AsksAfterThrowingAwayWhatCameBefore)
{
    PtyPeer device;
    const auto line = makeSerialLine();
    // Opened at 230400, as the peer never checks the speed.
    ASSERT_TRUE(openPort(*line, device.path(), 230400).opened());
    device.send("xxV");
    std::array<char, 1> first;
    // A short read timeout lets the test confirm that the stale bytes have reached the receive
    // buffer. One "x" is read here, leaving "xV" waiting.
    ASSERT_TRUE(line->setTimeouts({0, 10000, 0, 0}));
    ASSERT_EQ(line->read(first), 1); // the stale bytes have come
    ASSERT_TRUE(line->setTimeouts(kPortTimeouts));

    // The peer waits for one byte of request and only then answers, so anything the window reads
    // before that moment is stale.
    auto answer = std::async(std::launch::async, [&] {
        QByteArray request = device.receive(1);
        device.send("V1.0, B8192, S1056, R99\r\n");
        return request;
    });
    DeviceProfile profile = startupProfile();
    // The reply must hold the answer alone, without the "xV" left waiting in the buffer. If that
    // remainder were not thrown away, it would come before the V and spoil the line.
    const Detection detection = detectDevice(*line, profile, false);
    EXPECT_EQ(answer.get(), "\r");
    EXPECT_EQ(detection.reply, "V1.0, B8192, S1056, R99\r\n");
    EXPECT_EQ(detection.deviceState(), DeviceState::VersionLineRead);
}
