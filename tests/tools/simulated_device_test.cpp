// The simulated device driven directly, without a terminal: its command
// line, the speed it answers at and its loading mode.
#include "link/transfer_packet.h"
#include "tools/common/command_line.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/simulated_device.h"
#include "tools/sim/upload_receiver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Mistakes throw UsageError, as mistakeOf relies on, and are not caught here. When parseSimOptions
// returns no value, a default SimOptions comes back instead.
SimOptions optionsOf(const QStringList &args)
{
    const std::optional<SimOptions> options = parseSimOptions(args);
    return options.value_or(SimOptions{});
}

// The first line of the mistake args make, empty when there is none.
QString mistakeOf(const QStringList &args)
{
    // A successful parse returns the empty string. On failure, section keeps the text before the
    // first newline, so any lines that follow the message are not compared.
    try {
        parseSimOptions(args);
        return {};
    } catch (const UsageError &error) {
        return error.text().section(u'\n', 0, 0);
    }
}

// Model 32 defaults to 115200 and model 99 to 230400. The flag --any-baud leaves baudRate empty,
// and --baud overrides the model's default.
TEST(SimulatedDeviceTest, AnswersAtItsModelsSpeedUnlessToldOtherwise)
{
    const struct {
        QStringList args;
        std::optional<int32_t> speed;
    } cases[] = {
        {{"--model", "32"}, 115200},
        {{"--model", "99"}, 230400},
        {{"--model", "99", "--any-baud"}, std::nullopt},
        {{"--model", "32", "--baud", "230400"}, 230400},
    };
    for (const auto &c : cases)
        EXPECT_EQ(optionsOf(c.args).baudRate, c.speed) << c.args.join(u' ').toStdString();
}

TEST(SimulatedDeviceTest, OptionsAreReadWithTheirEscapesAndFaults)
{
    // The escapes \x41 and \r in --version-line become bytes, giving "V2A\r". 60000 is the largest
    // --ack-delay-ms accepted, since 60001 is refused below.
    const SimOptions options =
        optionsOf({"--model", "99", "--version-line", "V2\\x41\\r", "--nak-every", "3",
                   "--silent-after", "0", "--stray-bytes", "--ack-delay-ms", "60000"});
    // Options not given keep their defaults: dropAck is never set here, so it stays nullopt.
    EXPECT_EQ(options.model, DeviceModel::Records99);
    EXPECT_EQ(options.versionLine, QByteArray("V2A\r"));
    EXPECT_EQ(options.faults.nakEvery, 3);
    EXPECT_EQ(options.faults.silentAfter, 0);
    EXPECT_EQ(options.faults.dropAck, std::nullopt);
    EXPECT_TRUE(options.faults.strayBytes);
    EXPECT_EQ(options.faults.ackDelayMs, 60000);
}

TEST(SimulatedDeviceTest, NamesEachMistakeInItsOptions)
{
    const struct {
        QStringList args;
        const char *mistake;
    } cases[] = {
        {{}, "не указан параметр --model"},
        {{"--model", "50"}, "неизвестная модель 50 (допустимо 32 или 99)"},
        {{"--model", "32", "--version-line", "V"}, "строку версии сообщает только модель 99"},
        {{"--model", "99", "--reply", "\\q"}, "неверная escape-последовательность в --reply: \\q"},
        {{"--model", "99", "--reply", "x", "--silent"}, "--silent и --reply исключают друг друга"},
        {{"--model", "99", "--any-baud", "--baud", "9600"},
         "--any-baud и --baud исключают друг друга"},
        {{"--model", "99", "--baud", "12345"}, "неподдерживаемая скорость 12345"},
        {{"--model", "99", "--ack-delay-ms", "60001"},
         "неверное значение --ack-delay-ms: 60001 (нужно целое число от 0 до 60000)"},
        {{"--model", "99", "--exit-after-seconds", "0"},
         "неверное значение --exit-after-seconds: 0 (нужно число секунд больше 0 и до 1e+09)"},
        {{"--model", "99", "/dev/ttySIM0"}, "лишний параметр /dev/ttySIM0"},
    };
    // Every message must carry the "soundloader-sim: " prefix, so each case lists only the text
    // after it.
    for (const auto &c : cases)
        EXPECT_EQ(mistakeOf(c.args).toStdString(), "soundloader-sim: " + std::string(c.mistake))
            << c.args.join(u' ').toStdString();
}

// What the device answers to the identification request at each speed.
std::vector<QByteArray> answersAt(const QStringList &args, const std::vector<int32_t> &speeds)
{
    // One device serves every speed in turn, so the state left by one request carries into the
    // next. Each reply is taken at the same instant it was asked, so only immediate answers count.
    SimulatedDevice device(optionsOf(args));
    std::vector<QByteArray> answers;
    const Clock::time_point now = Clock::now();
    for (const int32_t speed : speeds) {
        device.receive("\r", speed, now);
        answers.push_back(device.takeDue(now));
    }
    return answers;
}

TEST(SimulatedDeviceTest, AtAnotherSpeedTheDeviceHearsNoiseAndStaysQuiet)
{
    const QByteArray prompt = "Select mode. T (test) or L (loading) >\r\n";
    const QByteArray version = "V1.0, B8192, S1056, R99\r\n";
    // A device heard at the wrong speed gives an empty answer. Model 32 answers with the prompt
    // only at 115200, and model 99 with its version line only at 230400. With --any-baud, model 99
    // answers at both speeds.
    EXPECT_EQ(answersAt({"--model", "32"}, {230400, 115200}),
              (std::vector<QByteArray>{{}, prompt}));
    EXPECT_EQ(answersAt({"--model", "99"}, {115200, 230400}),
              (std::vector<QByteArray>{{}, version}));
    EXPECT_EQ(answersAt({"--model", "99", "--any-baud"}, {115200, 230400}),
              (std::vector<QByteArray>{version, version}));
}

QByteArray packetOf(ProtocolVariant protocol, uint32_t sequence, const QByteArray &block)
{
    // The buffer is sized by packetSizeOf for the block length, then buildPacket fills it through
    // spans over the QByteArray's storage.
    QByteArray packet(packetSizeOf(int(block.size())), '\0');
    buildPacket(protocol, sequence,
                {reinterpret_cast<const uint8_t *>(block.constData()), size_t(block.size())},
                {reinterpret_cast<uint8_t *>(packet.data()), size_t(packet.size())});
    return packet;
}

TEST(SimulatedDeviceTest, TheReceiverChecksEachPacketAndKeepsTheGoodOnesOnce)
{
    const Clock::time_point now = Clock::now();
    const QByteArray ack(1, char(wire::kAck));
    const QByteArray nak(1, char(wire::kNak));
    for (const DeviceModel model : {DeviceModel::Records32, DeviceModel::Records99}) {
        const DeviceProfile profile = fixedProfile(model);
        // The first sequence number is 1 for Records32 and 0 for Records99, matching the packets
        // the upload tests send first.
        const uint32_t first = model == DeviceModel::Records32 ? 1 : 0;
        const QByteArray a(profile.blockSize, 'a');
        const QByteArray b(profile.blockSize, 'b');
        QByteArray damaged = packetOf(profile.protocol, first + 1, b);
        // Flipping one bit leaves the packet's size intact, so only its check should reject it.
        damaged[10] = char(damaged[10] ^ 1);

        // Traced: the first a is ACKed and stored; the repeat is ACKed but not stored again; the
        // damaged packet and the out-of-turn first+2 get NAK; b is ACKed; the lone byte 0x04 is
        // ACKed and ends the upload. That makes data a+b, five packets, one repeat and two bad
        // packets.
        UploadReceiver receiver(model, {}, now);
        EXPECT_EQ(receiver.receive(packetOf(profile.protocol, first, a), now), ack);
        EXPECT_EQ(receiver.receive(packetOf(profile.protocol, first, a), now), ack); // a repeat
        EXPECT_EQ(receiver.receive(damaged, now), nak);
        EXPECT_EQ(receiver.receive(packetOf(profile.protocol, first + 2, b), now), nak);
        EXPECT_EQ(receiver.receive(packetOf(profile.protocol, first + 1, b), now), ack);
        EXPECT_EQ(receiver.receive(QByteArray(1, 0x04), now), ack);

        EXPECT_TRUE(receiver.ended());
        EXPECT_EQ(receiver.data(), a + b);
        const UploadReport report = receiver.report();
        EXPECT_EQ(report.packets, 5);
        EXPECT_EQ(report.repeats, 1);
        EXPECT_EQ(report.badPackets, 2);
        EXPECT_TRUE(report.completed);
    }
}

TEST(SimulatedDeviceTest, TheShortBlockModelAsksForTheFirstPacketEverySecond)
{
    const Clock::time_point start = Clock::now();
    UploadReceiver receiver(DeviceModel::Records32, {}, start);
    const QByteArray nak(1, char(wire::kNak));
    // Records32 asks at once, is quiet at 999 ms and asks again at one second. Records99 never
    // asks on its own, even after five seconds.
    EXPECT_EQ(receiver.askAgain(start), nak);
    EXPECT_EQ(receiver.askAgain(start + std::chrono::milliseconds(999)), QByteArray());
    EXPECT_EQ(receiver.askAgain(start + std::chrono::seconds(1)), nak);
    UploadReceiver pageBlocks(DeviceModel::Records99, {}, start);
    EXPECT_EQ(pageBlocks.askAgain(start + std::chrono::seconds(5)), QByteArray());
}

} // namespace
