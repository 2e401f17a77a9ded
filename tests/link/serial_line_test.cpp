/*
 * Runs the real serial line from makeSerialLine against pseudo-terminals whose master side a
 * PtyPeer holds. The tests cover refused calls on closed lines, failures on open, exclusive use,
 * settings, read time-outs, failure reporting, purging, use from two threads, and close while
 * calls are blocked. SerialLineTest opens its line on its peer in SetUp, so each of its tests
 * starts with an open line. The free tests make their own lines. Timings are checked with a lower
 * bound plus a generous upper bound, so a slow machine does not fail them.
 */
#include "link/port_opening.h"
#include "link/serial_line.h"
#include "tests/link/pty_peer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Byte i is (i * step) mod 251. With step 1 over 256 bytes this gives 0 to 250 and then 0 to 4.
// Different steps make the two directions of one test carry different content.
QByteArray pattern(qsizetype size, int step)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * step) % 251);
    return bytes;
}

class SerialLineTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(line->open(peer.path()).opened()); }

    // Makes a single read call into count bytes, then shrinks the array to what it returned: empty
    // on a time-out, a prefix on a short answer.
    QByteArray readAll(SerialLine &from, qsizetype count)
    {
        QByteArray bytes(count, '\0');
        bytes.resize(from.read({bytes.data(), size_t(count)}));
        return bytes;
    }

    PtyPeer peer;
    // Members are built before SetUp runs, so the peer and the line both exist when SetUp opens
    // the line.
    std::unique_ptr<SerialLine> line = makeSerialLine();
};

} // namespace

TEST(SerialLineClosed, EveryCallFailsWithoutEffect)
{
    PtyPeer peer;
    const auto neverOpened = makeSerialLine();
    const auto openedAndClosed = makeSerialLine();
    ASSERT_TRUE(openedAndClosed->open(peer.path()).opened());
    openedAndClosed->close();

    // A line never opened and one opened then closed must both refuse every call.
    for (SerialLine *line : {neverOpened.get(), openedAndClosed.get()}) {
        EXPECT_FALSE(line->isOpen());
        const LineSettings untouched{4800, 7, true, 2};
        // getSettings starts from values no call here sets, so the check below shows that a
        // failing call leaves its argument as it was.
        LineSettings settings = untouched;
        EXPECT_FALSE(line->getSettings(settings));
        EXPECT_EQ(settings, untouched);
        EXPECT_FALSE(line->setSettings({115200, 8, false, 1}));
        EXPECT_FALSE(line->setTimeouts(kPortTimeouts));
        EXPECT_FALSE(line->setQueueSizes(kPortQueueBytes, kPortQueueBytes));
        EXPECT_FALSE(line->purge(PurgeQueue::Receive));
        // The buffer is filled beforehand, so the check below shows that a failing read writes
        // nothing into it.
        std::array<char, 4> buffer = {'k', 'e', 'e', 'p'};
        EXPECT_EQ(line->read(buffer), 0);
        EXPECT_EQ(QByteArray(buffer.data(), 4), "keep");
        EXPECT_FALSE(line->write(std::span<const char>("\r", 1)));
        EXPECT_FALSE(setLineSpeed(*line, 115200));
    }
    // Nothing reached the peer, not even the single carriage return.
    EXPECT_FALSE(peer.hasInput());
}

TEST(SerialLineOpen, FailuresSayWhy)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // A path that does not exist is Missing, while a regular file and a directory both fail in
    // general; for the directory the text is expected to name the path itself.
    const struct {
        QString path;
        OpenStatus status;
        const char *told;
    } cases[] = {
        {dir.filePath(QStringLiteral("ttyGone")), OpenStatus::Missing, "не найден"},
        {plain.fileName(), OpenStatus::Failed, "не последовательный порт"},
        {QStringLiteral("/dev/"), OpenStatus::Failed, "/dev/"},
    };
    for (const auto &c : cases) {
        const auto line = makeSerialLine();
        const OpenResult result = line->open(c.path);
        EXPECT_EQ(result.status, c.status) << c.path.toStdString();
        EXPECT_TRUE(openFailureText(result, c.path).contains(QString::fromUtf8(c.told)))
            << openFailureText(result, c.path).toStdString();
        EXPECT_FALSE(line->isOpen());
    }
}

TEST(SerialLineOpen, APortWithoutAccessIsRefusedWithTheRightsNamed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may open every port";
    PtyPeer peer;
    // Mode 0 removes every right, so a user other than root is refused with NoPermission.
    ASSERT_EQ(chmod(peer.path().toLocal8Bit().constData(), 0), 0);
    const OpenResult result = makeSerialLine()->open(peer.path());
    EXPECT_EQ(result.status, OpenStatus::NoPermission);
    EXPECT_TRUE(openFailureText(result, peer.path()).contains(QStringLiteral("права на порт")));
}

TEST_F(SerialLineTest, APortIsForOneLineOnlyEvenThroughALinkOrForRoot)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyLINK"));
    ASSERT_TRUE(QFile::link(peer.path(), link));

    const auto second = makeSerialLine();
    // While the first line holds the port, a second line is refused both by the port's own path
    // and by a link to it, so the check follows the terminal rather than the name.
    for (const QString &path : {peer.path(), link}) {
        const OpenResult result = second->open(path);
        EXPECT_EQ(result.status, OpenStatus::InUse) << path.toStdString();
        EXPECT_TRUE(openFailureText(result, path).contains(QStringLiteral("занят")));
    }
    EXPECT_TRUE(line->isOpen());

    line->close();
    // Once the first line closes, the same port opens again through the link.
    EXPECT_TRUE(second->open(link).opened());
}

TEST_F(SerialLineTest, SettingsRoundTripAndEveryByteTravelsUnchanged)
{
    // The loop ends on 115200, and that speed must survive the refused speed below.
    for (const int32_t speed : {230400, 115200}) {
        const LineSettings wanted{speed, 8, false, 1};
        ASSERT_TRUE(line->setSettings(wanted));
        LineSettings got;
        ASSERT_TRUE(line->getSettings(got));
        EXPECT_EQ(got, wanted);
    }
    // 12345 is refused, and the check after it shows the refusal left the speed of the last good
    // call in place.
    EXPECT_FALSE(line->setSettings({12345, 8, false, 1}));
    LineSettings kept;
    ASSERT_TRUE(line->getSettings(kept));
    EXPECT_EQ(kept.baudRate, 115200);

    // Line ends, flow-control and interrupt characters included.
    const QByteArray everyByte = pattern(256, 1);
    // The hang-up test below reads {0, 200, 0, 0} as a wait of at least 200 ms, so 10000 here
    // gives ample time for all 256 bytes.
    ASSERT_TRUE(line->setTimeouts({0, 10000, 0, 0}));
    peer.send(everyByte);
    EXPECT_EQ(readAll(*line, 256), everyByte);
    ASSERT_TRUE(line->write(everyByte));
    EXPECT_EQ(peer.receive(256), everyByte);
}

TEST_F(SerialLineTest, AReadEndsWhenItsBytesHaveComeOrItsTimeHasPassed)
{
    ASSERT_TRUE(line->setTimeouts(kPortTimeouts));
    const struct {
        qsizetype wanted;
        QByteArray sent;
        std::chrono::milliseconds atLeast;
    } cases[] = {
        {1, {}, 15ms}, {79, {}, 405ms}, {79, "abc", 405ms}, // a short answer takes the whole time
    };
    for (const auto &c : cases) {
        // Sending an empty array writes nothing, so the first two cases test a read with no answer
        // at all.
        peer.send(c.sent);
        const auto start = Clock::now();
        EXPECT_EQ(readAll(*line, c.wanted), c.sent);
        const auto took = since(start);
        // The lower bounds show that under kPortTimeouts a 1-byte read waits at least 15 ms and a
        // 79-byte read at least 405 ms, so the wait grows with the count asked.
        EXPECT_GE(took, c.atLeast) << c.wanted;
        EXPECT_LT(took, 5s) << c.wanted;
    }

    // Bytes that come in parts are gathered, and the read does not wait out
    // its time once they are all there.
    ASSERT_TRUE(line->setTimeouts({0, 60000, 0, 0}));
    const QByteArray answer = pattern(79, 3);
    // The answer comes as 40 bytes and then the remaining 39, 50 ms apart, so one read must gather
    // both parts.
    auto sender = std::async(std::launch::async, [&] {
        peer.send(answer.first(40));
        std::this_thread::sleep_for(50ms);
        peer.send(answer.sliced(40));
    });
    const auto start = Clock::now();
    EXPECT_EQ(readAll(*line, 79), answer);
    // Well under the 60 s time-out, which shows the read returned as soon as all 79 bytes were in.
    EXPECT_LT(since(start), 30s);
}

// Reads wait in read() itself, which a time-out ends by making the port
// non-blocking for a moment: the next read must wait quietly again, and a
// shorter time-out must hold even right after a long one.
TEST_F(SerialLineTest, EachReadWaitsQuietlyForItsOwnTime)
{
    // CPU time of this thread alone, so the other thread's work does not count against the read.
    const auto threadCpu = [] {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    ASSERT_TRUE(line->setTimeouts({0, 60000, 0, 0}));
    // The first read waits under a 60 s time-out for a byte that comes 100 ms later, so it ends
    // through the arrival rather than a time-out.
    auto later = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(100ms);
        peer.send("a");
    });
    EXPECT_EQ(readAll(*line, 1), "a");
    later.get();

    ASSERT_TRUE(line->setTimeouts(kPortTimeouts));
    auto start = Clock::now();
    // The shorter kPortTimeouts must hold right after a long wait; returning nothing in under 5 s
    // shows the 60 s wait was not kept.
    EXPECT_EQ(readAll(*line, 1), QByteArray());
    EXPECT_LT(since(start), 5s) << "the time-out of the read before held instead";

    ASSERT_TRUE(line->setTimeouts({0, 60000, 0, 0}));
    later = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(300ms);
        peer.send("b");
    });
    start = Clock::now();
    const auto cpuBefore = threadCpu();
    EXPECT_EQ(readAll(*line, 1), "b");
    EXPECT_GE(since(start), 200ms);
    // A read that waited at least 200 ms while using under 100 ms of CPU blocked, rather than
    // polling in a loop.
    EXPECT_LT(threadCpu() - cpuBefore, 100ms) << "the read spun instead of waiting";
    later.get();
}

TEST_F(SerialLineTest, AHungUpPeerIsNothingReadAfterTheWholeTimeOut)
{
    ASSERT_TRUE(line->setTimeouts({0, 200, 0, 0}));
    // Closing the master leaves the slave with no peer; each of three reads must still wait its
    // full 200 ms and return nothing.
    peer.hangUp();
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        EXPECT_EQ(readAll(*line, 1), QByteArray());
        EXPECT_GE(since(start), 200ms);
    }
    EXPECT_FALSE(line->write(std::span<const char>("\r", 1)));
}

// What the window takes for a removed device: a read that finds the other
// end gone, a write that fails; a time-out is no failure, and closing the
// line forgets it.
TEST_F(SerialLineTest, AHungUpPeerIsTheLinesFailureUntilItCloses)
{
    // A second terminal is opened up front for the reopen at the end of the test.
    PtyPeer second;
    ASSERT_TRUE(line->setTimeouts({0, 20, 0, 0}));
    // A read that only timed out while the peer is alive leaves failure empty.
    EXPECT_EQ(readAll(*line, 1), QByteArray());
    EXPECT_EQ(line->failure(), "");
    peer.hangUp();
    EXPECT_EQ(readAll(*line, 1), QByteArray());
    EXPECT_EQ(line->failure(), "соединение разорвано");
    // The first failure stands: the write's own error follows from it.
    EXPECT_FALSE(line->write(std::span<const char>("\r", 1)));
    EXPECT_EQ(line->failure(), "соединение разорвано");
    line->close();
    // Closing clears the failure, so a reopened line starts without one.
    EXPECT_EQ(line->failure(), "");

    ASSERT_TRUE(line->open(second.path()).opened());
    second.hangUp();
    // Here the hang-up is first met by a write, and the failure text differs from the one a read
    // reports.
    EXPECT_FALSE(line->write(std::span<const char>("\r", 1)));
    EXPECT_EQ(line->failure(), "ошибка ввода-вывода");
}

TEST_F(SerialLineTest, PurgeThrowsAwayWhatHasArrived)
{
    ASSERT_TRUE(line->setTimeouts({0, 10000, 0, 0}));
    peer.send("stale");
    // Reading one byte leaves four of stale queued; the purge must drop them, so the 4-byte read
    // below finds nothing within 100 ms.
    ASSERT_EQ(readAll(*line, 1), "s");
    EXPECT_TRUE(line->purge(PurgeQueue::Receive));
    EXPECT_TRUE(line->purge(PurgeQueue::Transmit));
    ASSERT_TRUE(line->setTimeouts({0, 100, 0, 0}));
    EXPECT_EQ(readAll(*line, 4), QByteArray());
}

// The upload reads the device's replies on one thread while packets go out
// on another.
TEST_F(SerialLineTest, AReaderAndAWriterOnTwoThreadsDoNotDisturbEachOther)
{
    ASSERT_TRUE(line->setTimeouts(kPortTimeouts));
    // 100000 bytes each way with different steps, so a byte crossing into the wrong direction
    // would show.
    const QByteArray toLine = pattern(100000, 7);
    const QByteArray fromLine = pattern(100000, 13);

    auto reader = std::async(std::launch::async, [&] {
        QByteArray got;
        const auto end = Clock::now() + 60s;
        while (got.size() < toLine.size() && Clock::now() < end)
            got += readAll(*line, std::min<qsizetype>(79, toLine.size() - got.size()));
        return got;
    });
    auto writer = std::async(std::launch::async, [&] {
        bool all = true;
        for (qsizetype at = 0; at < fromLine.size(); at += 1060)
            all = line->write(QByteArrayView(fromLine).sliced(
                      at, std::min<qsizetype>(1060, fromLine.size() - at)))
                  && all;
        return all;
    });

    // The peer passes both streams at once, so that neither side's buffer
    // stays full.
    QByteArray received;
    qsizetype sent = 0;
    const auto end = Clock::now() + 60s;
    while ((received.size() < fromLine.size() || sent < toLine.size()) && Clock::now() < end) {
        // POLLOUT is asked only while bytes remain to send; otherwise a writable master would end
        // every poll at once.
        pollfd fds = {peer.fd(), short(POLLIN | (sent < toLine.size() ? POLLOUT : 0)), 0};
        if (::poll(&fds, 1, 100) <= 0)
            continue;
        if (fds.revents & POLLIN)
            received += peer.receive(fromLine.size() - received.size(), 0ms);
        if ((fds.revents & POLLOUT) && sent < toLine.size()) {
            // 997-byte pieces line up with neither side's 79 or 1060, so the streams split at
            // different points in each direction.
            const qsizetype chunk = std::min<qsizetype>(997, toLine.size() - sent);
            peer.send(toLine.sliced(sent, chunk));
            sent += chunk;
        }
    }
    EXPECT_TRUE(writer.get());
    EXPECT_EQ(reader.get(), toLine);
    EXPECT_EQ(received, fromLine);
}

TEST_F(SerialLineTest, CloseEndsAReadAndAWriteThatWaitWithoutEnd)
{
    // With every time-out field zero, the read below is expected to block until something ends it.
    ASSERT_TRUE(line->setTimeouts({0, 0, 0, 0}));
    std::atomic<int> started = 0;
    auto reader = std::async(std::launch::async, [&] {
        ++started;
        return readAll(*line, 10);
    });
    // More than a pseudo-terminal holds while nobody reads the other end.
    const QByteArray flood(1 << 20, 'x');
    auto writer = std::async(std::launch::async, [&] {
        ++started;
        return line->write(flood);
    });
    // Input at the peer shows the write has begun. The spin then makes sure both threads have
    // entered their calls before close runs.
    ASSERT_TRUE(peer.hasInput(10000ms)); // the write is under way
    while (started < 2)
        std::this_thread::yield();

    // Close must wake both blocked calls: the reader returns nothing and the writer reports
    // failure, each within 10 s.
    line->close();
    ASSERT_EQ(reader.wait_for(10s), std::future_status::ready);
    ASSERT_EQ(writer.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(reader.get(), QByteArray());
    EXPECT_FALSE(writer.get());
}
