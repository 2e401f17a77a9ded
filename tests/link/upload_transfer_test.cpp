/*
 * Drives UploadTransfer step by step over a FakeLine. startWith builds the transfer and sends its
 * first message, and reply queues the device's bytes and runs ReceiveStep until they are used up
 * or the line closes. Each test then reads what was written from line.writes and what was reported
 * from RecordedEvents. A NAK resends the current packet, an ACK moves on and finally brings the
 * two-byte end, and a CAN, an unreadable file or a failing port each end the upload once. Separate
 * tests check blockSizeProblem and UploadProgress::percent on their own.
 */
#include "core/operation_error.h"
#include "link/upload_transfer.h"
#include "tests/link/fake_line.h"

#include <QBuffer>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kCan = 0x18;
// The end of transmission: 0x04 and its complement 0xFB, written after the last acknowledged
// packet.
const QByteArray kEnd("\x04\xFB", 2);

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // Byte i is (i·7 + i/256) mod 253; for example, byte 1 is 7 and byte 256 is 1793 mod 253 = 22.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) % 253);
    return bytes;
}

// Builds the packet expected for a block with the same buildPacket the transfer uses, viewing both
// QByteArrays as byte spans.
QByteArray packet(ProtocolVariant protocol, uint32_t sequence, const QByteArray &block)
{
    QByteArray bytes(packetSizeOf(int(block.size())), '\0');
    buildPacket(
        protocol, sequence,
        std::span(reinterpret_cast<const uint8_t *>(block.constData()), size_t(block.size())),
        std::span(reinterpret_cast<uint8_t *>(bytes.data()), size_t(bytes.size())));
    return bytes;
}

DeviceProfile shortBlocks()
{
    return fixedProfile(DeviceModel::Records32);
}

// A page-block profile with its block size overridden, used for one-byte blocks and for sizes the
// transfer must refuse.
DeviceProfile pageBlocks(int32_t blockSize = 1056)
{
    DeviceProfile profile = fixedProfile(DeviceModel::Records99);
    profile.blockSize = blockSize;
    return profile;
}

// A file that reads well up to failAt bytes and then fails.
class FailingFile final : public QBuffer
{
public:
    // Holds the bytes in memory and opens them read-only at once, so the file can be handed
    // straight to startWith.
    FailingFile(const QByteArray &bytes, qint64 failAt) : failAt_(failAt)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }

protected:
    // Any read starting at or past failAt_ fails with the error string set, and a read that
    // straddles it is cut short. With failAt_ = 200, a 128-byte read at 128 returns 72 bytes, and
    // a read from 200 fails.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (pos() >= failAt_) {
            setErrorString(QStringLiteral("Ошибка ввода-вывода"));
            return -1;
        }
        return QBuffer::readData(data, std::min(maxSize, failAt_ - pos()));
    }

private:
    qint64 failAt_;
};

class UploadTransferTest : public testing::Test
{
protected:
    void start(const QByteArray &bytes, const DeviceProfile &profile)
    {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        startWith(std::move(buffer), profile);
    }

    void startWith(std::unique_ptr<QIODevice> device, const DeviceProfile &profile)
    {
        file = device.get();
        transfer = std::make_unique<UploadTransfer>(line, profile, std::move(device), events);
        // The first message goes out here, before any reply: "L" for short blocks, and packet 0 or
        // the end itself for page blocks.
        transfer->sendFirstMessage();
    }

    void reply(const QByteArray &bytes)
    {
        line.replies += bytes;
        // Runs steps until every queued byte is taken or the line closes, as a cancel does; bytes
        // after the close stay queued, and the loop still ends.
        while (!line.replies.isEmpty() && line.isOpen())
            transfer->ReceiveStep();
    }

    std::vector<int> percents() const
    {
        std::vector<int> shown;
        for (const UploadProgress &p : events.progress)
            shown.push_back(p.percent());
        return shown;
    }

    FakeLine line;
    RecordedEvents events;
    // Not owning: the transfer holds the device, so tests use this pointer only to ask whether the
    // file was closed.
    QIODevice *file = nullptr;
    std::unique_ptr<UploadTransfer> transfer;
};

} // namespace

TEST_F(UploadTransferTest, ShortBlocksOfA300ByteFile)
{
    const QByteArray data = pattern(300);
    start(data, shortBlocks());
    // Short blocks start with the mode command "L" alone; no packet goes out until the device asks
    // with a NAK.
    ASSERT_EQ(line.writes, std::vector<QByteArray>{"L"});

    // The device asks for the first packet; asking again gets it unchanged.
    reply(QByteArray(1, kNak));
    reply(QByteArray(1, kNak));
    const QByteArray first = packet(ProtocolVariant::ShortBlock, 1, data.first(128));
    ASSERT_EQ(line.writes.size(), 3u);
    EXPECT_EQ(line.writes[1], first);
    EXPECT_EQ(line.writes[2], first);
    // A resend reports no new progress: there is one event for two writes of packet 1.
    EXPECT_EQ(events.progress.size(), 1u);

    reply(QByteArray(1, kAck));
    reply(QByteArray(1, kAck));
    ASSERT_EQ(line.writes.size(), 5u);
    EXPECT_EQ(line.writes[3], packet(ProtocolVariant::ShortBlock, 2, data.sliced(128, 128)));
    // The last block has 300 − 256 = 44 bytes and is padded with 84 bytes of 0xFF up to 128.
    EXPECT_EQ(line.writes[4],
              packet(ProtocolVariant::ShortBlock, 3, data.sliced(256) + QByteArray(84, '\xFF')));
    EXPECT_EQ(events.completions, 0);

    reply(QByteArray(1, kAck));
    ASSERT_EQ(line.writes.size(), 6u);
    EXPECT_EQ(line.writes[5], kEnd);
    // Only the ACK of the last packet brings the end and the completion; the file is then closed
    // while the line stays open.
    EXPECT_EQ(events.completions, 1);
    EXPECT_EQ(events.ends(), 1);
    EXPECT_FALSE(file->isOpen());
    EXPECT_TRUE(line.isOpen());
    // 128, 256 and 300 of 300 bytes are 42.67, 85.3 and 100 percent, with the fraction dropped.
    EXPECT_EQ(percents(), (std::vector<int>{42, 85, 100}));
    EXPECT_EQ(events.progress.back(), (UploadProgress{300, 300}));
}

TEST_F(UploadTransferTest, PageBlocksStartUnaskedAndEndAfterTheLastFullPage)
{
    const QByteArray data = pattern(2 * 1056);
    start(data, pageBlocks());
    const QByteArray first = packet(ProtocolVariant::PageBlock, 0, data.first(1056));
    // Page blocks send packet 0 in the start step without waiting for a request, and its progress
    // (1056 of 2112 bytes, 50 %) is reported at once.
    ASSERT_EQ(line.writes, std::vector<QByteArray>{first});
    EXPECT_EQ(percents(), std::vector<int>{50});

    reply(QByteArray(1, kNak));
    ASSERT_EQ(line.writes.size(), 2u);
    EXPECT_EQ(line.writes[1], first);

    reply(QByteArray(1, kAck));
    ASSERT_EQ(line.writes.size(), 3u);
    EXPECT_EQ(line.writes[2], packet(ProtocolVariant::PageBlock, 1, data.sliced(1056)));
    // 2112 bytes are exactly two pages, so the second packet is full at 1060 bytes, and the end
    // follows it with no padded packet.
    EXPECT_EQ(line.writes[2].size(), 1060);

    reply(QByteArray(1, kAck));
    EXPECT_EQ(line.writes.back(), kEnd);
    EXPECT_EQ(events.completions, 1);
    EXPECT_EQ(percents(), (std::vector<int>{50, 100}));
}

TEST_F(UploadTransferTest, AnEmptyFileSendsNoPacketOnlyTheEnd)
{
    start({}, pageBlocks());
    // With nothing to send, the page-block start step writes only the end and completes.
    EXPECT_EQ(line.writes, std::vector<QByteArray>{kEnd});
    EXPECT_EQ(events.completions, 1);

    line.writes.clear();
    // Fresh events, so the second case's counts start from zero.
    events = {};
    start({}, shortBlocks());
    reply(QByteArray(1, kNak));
    // Short blocks still send "L" and wait for the NAK, which then gets the end instead of packet
    // 1, with no progress reported.
    EXPECT_EQ(line.writes, (std::vector<QByteArray>{"L", kEnd}));
    EXPECT_EQ(events.completions, 1);
    EXPECT_TRUE(events.progress.empty());
}

TEST_F(UploadTransferTest, ShortBlockNumbersWrapAfter255)
{
    start(pattern(257 * 128), shortBlocks());
    reply(QByteArray(1, kNak));
    reply(QByteArray(257, kAck));
    // 257 blocks of exactly 128 bytes give "L", packets 1 to 257 and the end, so writes[k] is
    // packet k.
    ASSERT_EQ(line.writes.size(), 1u + 257u + 1u);
    const auto header = [&](int packetNumber) {
        return line.writes[size_t(packetNumber)].first(3);
    };
    // The block number keeps its low 8 bits: 255 is sent as 0xFF, 256 as 0x00 with complement
    // 0xFF, and 257 as 0x01.
    EXPECT_EQ(header(255), QByteArray("\x01\xFF\x00", 3));
    EXPECT_EQ(header(256), QByteArray("\x01\x00\xFF", 3));
    EXPECT_EQ(header(257), QByteArray("\x01\x01\xFE", 3));
    EXPECT_EQ(line.writes.back(), kEnd);
}

TEST_F(UploadTransferTest, PageBlockCountersSendTheirLow16Bits)
{
    // One-byte blocks reach counter 65536 quickly.
    start(pattern(65538), pageBlocks(1));
    // Packet 0 went out at the start, and each of the 65536 ACKs sends the next one, so writes[k]
    // carries counter k.
    reply(QByteArray(65536, kAck));
    ASSERT_EQ(line.writes.size(), 65537u);
    // Counter 258 is 0x0102, sent low byte first.
    EXPECT_EQ(line.writes[258].first(3), QByteArray("\x01\x02\x01", 3));
    EXPECT_EQ(line.writes[65535].first(3), QByteArray("\x01\xFF\xFF", 3));
    // Counter 65536 keeps only its low 16 bits, 0x0000.
    EXPECT_EQ(line.writes[65536].first(3), QByteArray("\x01\x00\x00", 3));
}

TEST_F(UploadTransferTest, OtherBytesChangeNothing)
{
    start(pattern(300), shortBlocks());
    // The device's menu text, a zero byte, bytes equal to the end and a lone 0x01 are none of ACK,
    // NAK or CAN, so nothing is written or reported.
    reply(QByteArray("Select mode. T (test) or L (loading) >\r\n\x00\x04\xFB\x01", 44));
    EXPECT_EQ(line.writes.size(), 1u);
    EXPECT_TRUE(events.progress.empty());
    EXPECT_EQ(events.ends(), 0);

    reply(QByteArray(1, kNak));
    EXPECT_EQ(line.writes.size(), 2u);
}

// Noise on the line after "L": counting it would number the first packet 2,
// which the device refuses for good.
TEST_F(UploadTransferTest, AnAckBeforeTheFirstPacketIsNoise)
{
    start(pattern(300), shortBlocks());
    // watchdogCount() is assigned through, so the count starts at 3, a value any reset would
    // visibly change.
    transfer->watchdogCount() = 3;
    reply(QByteArray(2, kAck));
    EXPECT_EQ(line.writes.size(), 1u);
    EXPECT_EQ(transfer->currentWatchdogCount(), 3);

    reply(QByteArray(1, kNak));
    ASSERT_EQ(line.writes.size(), 2u);
    // The first packet is still numbered 1, with complement 0xFE.
    EXPECT_EQ(line.writes[1].first(3), QByteArray("\x01\x01\xFE", 3));
}

TEST_F(UploadTransferTest, AnAckSetsTheWatchdogBackAndANakDoesNot)
{
    start(pattern(300), shortBlocks());
    transfer->watchdogCount() = 3;
    reply(QByteArray(1, kNak));
    // The NAK leaves the count at 3; the ACK after it puts the count back to 0.
    EXPECT_EQ(transfer->currentWatchdogCount(), 3);
    reply(QByteArray(1, kAck));
    EXPECT_EQ(transfer->currentWatchdogCount(), 0);
}

TEST_F(UploadTransferTest, TheDeviceCancelsMidWay)
{
    start(pattern(1000), shortBlocks());
    // NAK then ACK: packets 1 and 2 have gone out.
    reply(QByteArray("\x15\x06", 2));
    const size_t written = line.writes.size();
    // The CAN closes the line, so reply stops there, and the ACK after it is not stepped on in
    // this call.
    reply(QByteArray(1, kCan) + QByteArray(1, kAck));
    EXPECT_EQ(events.cancels, 1);
    EXPECT_EQ(events.ends(), 1);
    EXPECT_EQ(line.writes.size(), written);
    EXPECT_FALSE(file->isOpen());
    EXPECT_FALSE(line.isOpen());
    // ending() records how the upload ended; here it is Cancelled.
    EXPECT_EQ(transfer->ending().end(), UploadEnd::Cancelled);
}

// Once an upload has ended, whatever the device sends next changes nothing.
TEST_F(UploadTransferTest, AnUploadEndsOnce)
{
    const struct {
        const char *name;
        QByteArray before; // replies that bring the end, if any
        UploadEnd end;
    } cases[] = {
        {"completed", QByteArray("\x15\x06\x06\x06", 4), UploadEnd::Completed},
        {"watchdog failure", QByteArray("\x15", 1), UploadEnd::WatchdogFailure},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh line and fresh events for each case, so the counts below belong to this case
        // alone.
        line = FakeLine();
        events = {};
        start(pattern(300), shortBlocks());
        // 300 bytes make three packets: a NAK and three ACKs complete the upload, while a NAK
        // alone leaves it at packet 1.
        reply(c.before);
        if (c.end == UploadEnd::WatchdogFailure) {
            // No tick runs here, so the watchdog failure is claimed by hand, and the first claim
            // succeeds.
            ASSERT_TRUE(transfer->ending().claim(UploadEnd::WatchdogFailure));
        }
        const size_t written = line.writes.size();
        const int ended = events.ends();

        // ACK, NAK and CAN after the end: nothing is written, no further event comes, and the CAN
        // does not close the line.
        reply(QByteArray("\x06\x15\x18", 3));
        EXPECT_EQ(line.writes.size(), written);
        EXPECT_EQ(events.ends(), ended);
        EXPECT_TRUE(line.isOpen());
        EXPECT_EQ(transfer->ending().end(), c.end);
        // Once an end is set, any later claim, even of a different end, is refused.
        EXPECT_FALSE(transfer->ending().claim(UploadEnd::Cancelled));
    }
}

// A closed port answers every read at once; the worker must not spin on it
// until the watchdog gives up.
TEST_F(UploadTransferTest, AClosedPortIsWaitedOnAsAReadWouldBe)
{
    start(pattern(300), shortBlocks());
    // Reads on a closed port return at once; the three steps together must still take at least 45
    // ms.
    line.close();
    QElapsedTimer clock;
    clock.start();
    for (int step = 0; step < 3; ++step)
        transfer->ReceiveStep();
    EXPECT_GE(clock.elapsed(), 3 * 15);
}

TEST_F(UploadTransferTest, AFileThatCannotBeReadEndsTheUploadWithoutTheEndOfTransmission)
{
    // 1000 bytes that fail from byte 200: packet 1 (bytes 0–127) reads, but block 2 (bytes
    // 128–255) runs into the failure.
    startWith(std::make_unique<FailingFile>(pattern(1000), 200), shortBlocks());
    reply(QByteArray("\x15\x06", 2));
    // One failure, carrying the file's own error text.
    ASSERT_EQ(events.failures.size(), 1);
    EXPECT_EQ(events.failures[0],
              QStringLiteral("Не удалось прочитать файл : Ошибка ввода-вывода"));
    EXPECT_EQ(events.ends(), 1);
    EXPECT_EQ(line.writes.size(), 2u); // the mode command and packet 1
    EXPECT_FALSE(file->isOpen());
    // The end is recorded as ReadFailure.
    EXPECT_EQ(transfer->ending().end(), UploadEnd::ReadFailure);
}

// The device keeps nothing without the end of transmission: an upload whose
// end did not go out has failed, in the port's words where it has any.
TEST_F(UploadTransferTest, AnEndOfTransmissionThatFailsEndsTheUploadAsAFailure)
{
    const QString advice =
        ": устройство отключено? Подключите его, выберите порт снова и повторите заливку.";
    start(pattern(200), shortBlocks());
    // 200 bytes make two packets; the NAK and the ACK have sent both, so the next ACK asks for the
    // end.
    reply(QByteArray("\x15\x06", 2));
    // Only the next write fails, and that write is the end.
    line.failNextWriteWith("ошибка ввода-вывода");
    reply(QByteArray(1, kAck)); // the last packet's
    EXPECT_EQ(events.completions, 0);
    // No completion: the failure quotes the port's error in parentheses, followed by the advice.
    EXPECT_EQ(events.failures,
              QStringList{"Сбой передачи\nПорт перестал работать (ошибка ввода-вывода)" + advice});
    EXPECT_EQ(transfer->ending().end(), UploadEnd::LineFailure);
    EXPECT_FALSE(file->isOpen());

    // An empty file's end is the start step's only message.
    line = FakeLine();
    // A closed line gives the write no error text of its own, so the failure has no part in
    // parentheses.
    line.close();
    events = {};
    start({}, pageBlocks());
    EXPECT_EQ(events.completions, 0);
    EXPECT_EQ(events.failures, QStringList{"Сбой передачи\nПорт не принял данные" + advice});
    EXPECT_EQ(transfer->ending().end(), UploadEnd::LineFailure);
}

// A read that finds the port failing ends the upload there and then, not
// after the watchdog's five seconds of silence.
TEST_F(UploadTransferTest, APortThatFailsMidWayEndsTheUploadAtOnce)
{
    start(pattern(1000), shortBlocks());
    reply(QByteArray("\x15\x06", 2));
    // The port starts failing with this text; a single step must see it and end the upload, with
    // no watchdog ticks.
    line.failWith("устройство удалено");
    transfer->ReceiveStep();
    ASSERT_EQ(events.failures.size(), 1);
    // startsWith, because the advice follows the port's words.
    EXPECT_TRUE(
        events.failures[0].startsWith("Сбой передачи\nПорт перестал работать (устройство удалено)"))
        << events.failures[0].toStdString();
    EXPECT_EQ(events.ends(), 1);
    EXPECT_EQ(transfer->ending().end(), UploadEnd::LineFailure);
    EXPECT_FALSE(file->isOpen());
}

TEST(UploadTransferBlockSize, OnlySizesThePacketBufferHoldsAreSent)
{
    // 0 and −1 are below the minimum, and 1997 and 1 << 20 are above 1996. Each has a problem
    // text, and the constructor refuses each by throwing OperationError.
    for (const int32_t size : {0, -1, 1997, 1 << 20}) {
        EXPECT_FALSE(blockSizeProblem(size).isEmpty()) << size;
        FakeLine line;
        RecordedEvents events;
        EXPECT_THROW(UploadTransfer(line, pageBlocks(size), std::make_unique<QBuffer>(), events),
                     OperationError);
    }
    // The bounds 1 and 1996 themselves are accepted, with an empty text.
    for (const int32_t size : {1, 128, 1996})
        EXPECT_EQ(blockSizeProblem(size), "") << size;
    EXPECT_EQ(blockSizeProblem(0),
              "Размер блока 0 байт не подходит для заливки: допустимо от 1 до 1996");
}

TEST(UploadProgressPercent, DropsTheFractionAndHoldsForFilesBeyond32Bits)
{
    // percent() is sent × 100 / length with the fraction dropped: 128/300 gives 42 and
    // 1056/8650752 gives 0. 30,000,000 × 100 = 3·10⁹ is past int32's 2147483647.
    // 6442450944/8589934592 gives 75, and an empty upload's 0/0 gives 0.
    const struct {
        int64_t sent, length;
        int percent;
    } cases[] = {
        {128, 300, 42},
        {300, 300, 100},
        {1056, 8650752, 0},
        {30'000'000, 40'000'000, 75}, // x 100 no longer fits 32 bits
        {int64_t{3} << 31, int64_t{1} << 33, 75},
        {0, 0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ((UploadProgress{c.sent, c.length}.percent()), c.percent)
            << c.sent << "/" << c.length;
}
