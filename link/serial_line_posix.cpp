// The serial line on POSIX terminals: real serial devices and pseudo-terminals.
#include "link/serial_line.h"

#include "link/descriptor_flags.h"
#include "link/port_access.h"
#include "link/read_interrupter.h"
#include "link/termios_speed.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<tcflag_t> byteSizeFlagOf(int byteSize)
{
    switch (byteSize) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    case 8:
        return CS8;
    default:
        return std::nullopt;
    }
}

int byteSizeOf(tcflag_t flags)
{
    switch (flags & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

OpenResult openResultOf(int error)
{
    switch (error) {
    case EBUSY:
        return {OpenStatus::InUse, {}};
    case EACCES:
    case EPERM:
        return {OpenStatus::NoPermission, {}};
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return {OpenStatus::Missing, {}};
    case ENOTTY:
        return {OpenStatus::Failed, QStringLiteral("это не последовательный порт")};
    default:
        return {OpenStatus::Failed, QString::fromStdString(std::generic_category().message(error))};
    }
}

// What a read that ends with nothing, in a terminal that no longer waits,
// stands for: the other end has hung up (a USB adapter pulled, the master
// of a pseudo-terminal closed).
constexpr int kHungUp = -1;

// What went wrong with a port that worked: the system's words, the most
// common in the program's own.
QString lineErrorText(int error)
{
    if (error == kHungUp)
        return QStringLiteral("соединение разорвано");
    if (error == EIO)
        return QStringLiteral("ошибка ввода-вывода");
    return QString::fromStdString(std::generic_category().message(error));
}

// A refused open; when rights are lacking, the reason says how to get them.
OpenResult refusedOpen(int error, const QString &path)
{
    OpenResult result = openResultOf(error);
    if (result.status == OpenStatus::NoPermission)
        result.detail = noAccessAdvice(portAccessOf(path));
    return result;
}

// The moment by which a blocking call gives up, if it ever does.
class Deadline
{
public:
    // multiplier x bytes + constant milliseconds from now; none for two zeros.
    static Deadline after(int multiplierMs, int constantMs, size_t bytes)
    {
        Deadline deadline;
        if (multiplierMs == 0 && constantMs == 0)
            return deadline;
        // The bytes' share is capped at some 25 days, well inside the clock's range.
        constexpr int64_t kLongestMs = std::numeric_limits<int32_t>::max();
        const size_t counted =
            multiplierMs == 0 ? 0 : std::min(bytes, size_t(kLongestMs / multiplierMs));
        deadline.at_ =
            Clock::now() + std::chrono::milliseconds(int64_t(counted) * multiplierMs + constantMs);
        return deadline;
    }

    bool passed() const { return at_ && Clock::now() >= *at_; }
    std::optional<Clock::time_point> at() const { return at_; }

    // What poll() takes: -1 to wait without end, else the milliseconds left,
    // rounded up so that a wait never ends before the deadline.
    int pollTimeoutMs() const
    {
        if (!at_)
            return -1;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*at_ - Clock::now());
        return left.count() <= 0 ? 0 : int(std::min<int64_t>(left.count(), 1 << 30));
    }

private:
    std::optional<Clock::time_point> at_;
};

// One direction's time-out pair in one word, so that a read or a write
// takes its pair without a lock while another thread sets new ones.
class TimeoutPair
{
public:
    void set(int multiplierMs, int constantMs)
    {
        packed_.store(uint64_t(uint32_t(multiplierMs)) << 32 | uint32_t(constantMs));
    }

    Deadline deadlineFor(size_t bytes) const
    {
        const uint64_t packed = packed_.load();
        return Deadline::after(int(uint32_t(packed >> 32)), int(uint32_t(packed)), bytes);
    }

private:
    std::atomic<uint64_t> packed_{0};
};

// Raw bytes both ways, 8 data bits, receiver on, modem lines and flow control
// ignored; the speed stays as the port reported it.
void makeRaw(termios &tio)
{
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~tcflag_t(CRTSCTS);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
}

bool setNonBlockingCloseOnExec(int fd)
{
    const int descriptor = fcntl(fd, F_GETFD);
    return setNonBlocking(fd, true) && descriptor >= 0
           && fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) == 0;
}

// Writes go through a non-blocking descriptor: every wait is a poll() on it
// and on a wake-up pipe, so that close() can end it. Reads, one reply byte
// per packet in an upload, wait in read() itself on a blocking descriptor of
// their own, which the read interrupter ends at their deadline or on close().
class PosixSerialLine final : public SerialLine
{
public:
    PosixSerialLine()
    {
        int fds[2];
        if (pipe(fds) != 0) {
            wakeError_ = errno;
            return;
        }
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
        if (!setNonBlockingCloseOnExec(wakeRead_) || !setNonBlockingCloseOnExec(wakeWrite_))
            wakeError_ = errno;
    }

    ~PosixSerialLine() override
    {
        close();
        if (wakeRead_ >= 0)
            ::close(wakeRead_);
        if (wakeWrite_ >= 0)
            ::close(wakeWrite_);
    }

    PosixSerialLine(const PosixSerialLine &) = delete;
    PosixSerialLine &operator=(const PosixSerialLine &) = delete;

    OpenResult open(const QString &path) override
    {
        close();
        std::unique_lock lock(lifetime_);
        if (wakeError_ != 0)
            return openResultOf(wakeError_);
        // Non-blocking, so that a port whose carrier is down opens at once.
        const QByteArray encodedPath = QFile::encodeName(path);
        const int fd = ::open(encodedPath.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return refusedOpen(errno, path);
        termios tio;
        if (tcgetattr(fd, &tio) != 0)
            return closedWith(fd, errno);
        // TIOCEXCL keeps other programs out, but not root; the lock keeps out
        // every program that locks as well, root included.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            return closedWith(fd, errno == EWOULDBLOCK ? EBUSY : errno);
        // Before TIOCEXCL, which would refuse this second open.
        const int readFd =
            ::open(encodedPath.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (readFd < 0)
            return closedWith(fd, errno);
        ioctl(fd, TIOCEXCL);
        makeRaw(tio);
        // Blocking only now that the line ignores the carrier.
        if (tcsetattr(fd, TCSANOW, &tio) != 0 || !setNonBlocking(readFd, false)) {
            const int error = errno;
            ioctl(fd, TIOCNXCL);
            ::close(readFd);
            return closedWith(fd, error);
        }
        drainWakeUps();
        readTimeouts_.set(0, 0);
        writeTimeouts_.set(0, 0);
        failure_ = 0;
        fd_ = fd;
        readFd_ = readFd;
        return {OpenStatus::Opened, {}};
    }

    bool isOpen() const override
    {
        std::shared_lock lock(lifetime_);
        return fd_ >= 0;
    }

    void close() override
    {
        closing_ = true;
        wakeWaiters();
        reads_.stop();
        std::unique_lock lock(lifetime_);
        if (fd_ >= 0) {
            // The exclusive flag outlives us while another process still
            // holds the terminal (a simulator keeps its side open).
            ioctl(fd_, TIOCNXCL);
            ::close(readFd_);
            ::close(fd_);
            fd_ = -1;
            readFd_ = -1;
        }
        failure_ = 0;
        drainWakeUps();
        reads_.resume();
        closing_ = false;
    }

    bool getSettings(LineSettings &settings) override
    {
        std::shared_lock lock(lifetime_);
        termios tio;
        if (fd_ < 0 || tcgetattr(fd_, &tio) != 0)
            return false;
        settings.baudRate = baudRateOf(cfgetospeed(&tio));
        settings.byteSize = byteSizeOf(tio.c_cflag);
        settings.parity = (tio.c_cflag & PARENB) != 0;
        settings.stopBits = (tio.c_cflag & CSTOPB) != 0 ? 2 : 1;
        return true;
    }

    // parity true means even parity.
    bool setSettings(const LineSettings &settings) override
    {
        const std::optional<speed_t> speed = speedCodeOf(settings.baudRate);
        const std::optional<tcflag_t> size = byteSizeFlagOf(settings.byteSize);
        if (!speed || !size || (settings.stopBits != 1 && settings.stopBits != 2))
            return false;
        std::shared_lock lock(lifetime_);
        termios before;
        if (fd_ < 0 || tcgetattr(fd_, &before) != 0)
            return false;
        termios tio = before;
        tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB);
        tio.c_cflag |= *size;
        if (settings.parity)
            tio.c_cflag |= PARENB;
        if (settings.stopBits == 2)
            tio.c_cflag |= CSTOPB;
        cfsetispeed(&tio, *speed);
        cfsetospeed(&tio, *speed);
        // tcsetattr() succeeds when any part was taken; a port that refused
        // the speed is put back as it was.
        termios after;
        if (tcsetattr(fd_, TCSANOW, &tio) == 0 && tcgetattr(fd_, &after) == 0
            && cfgetospeed(&after) == *speed && (after.c_cflag & CSIZE) == *size)
            return true;
        tcsetattr(fd_, TCSANOW, &before);
        return false;
    }

    bool setTimeouts(const LineTimeouts &timeouts) override
    {
        if (timeouts.readMultiplierMs < 0 || timeouts.readConstantMs < 0
            || timeouts.writeMultiplierMs < 0 || timeouts.writeConstantMs < 0)
            return false;
        std::shared_lock lock(lifetime_);
        if (fd_ < 0)
            return false;
        readTimeouts_.set(timeouts.readMultiplierMs, timeouts.readConstantMs);
        writeTimeouts_.set(timeouts.writeMultiplierMs, timeouts.writeConstantMs);
        return true;
    }

    // The terminal layer's queues have a fixed size; a request is only checked.
    bool setQueueSizes(int inputBytes, int outputBytes) override
    {
        return inputBytes > 0 && outputBytes > 0 && isOpen();
    }

    bool purge(PurgeQueue queue) override
    {
        std::shared_lock lock(lifetime_);
        return fd_ >= 0 && tcflush(fd_, queue == PurgeQueue::Receive ? TCIFLUSH : TCOFLUSH) == 0;
    }

    int64_t read(std::span<char> buffer) override
    {
        if (closing_)
            return 0;
        std::shared_lock lock(lifetime_);
        if (fd_ < 0 || buffer.empty())
            return 0;
        std::lock_guard reading(readMutex_);
        const Deadline deadline = readTimeouts_.deadlineFor(buffer.size());
        size_t got = 0;
        while (got < buffer.size() && reads_.begin(readFd_, deadline.at())) {
            const ssize_t n = ::read(readFd_, buffer.data() + got, buffer.size() - got);
            const int error = errno;
            const bool interrupted = reads_.end(); // its time has passed, or the line closes
            if (n > 0)
                got += size_t(n);
            if (interrupted)
                break;
            if (n == 0 || (n < 0 && error != EAGAIN && error != EINTR)) {
                // Nothing came, nor will: the other end has hung up, or the
                // port has failed. A caller that reads in a loop must not
                // spin, so the call takes its time as if waiting.
                failedWith(n == 0 ? kHungUp : error);
                sleepUntil(deadline);
                break;
            }
        }
        return int64_t(got);
    }

    bool write(std::span<const char> bytes) override
    {
        if (closing_)
            return false;
        std::shared_lock lock(lifetime_);
        if (fd_ < 0)
            return false;
        std::lock_guard writing(writeMutex_);
        const Deadline deadline = writeTimeouts_.deadlineFor(bytes.size());
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) {
                sent += size_t(n);
                continue;
            }
            if (n == 0)
                return false;
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EAGAIN) {
                failedWith(error);
                return false;
            }
            if (waitFor(POLLOUT, deadline) != Wait::Ready)
                return false;
        }
        return true;
    }

    QString failure() const override
    {
        const int error = failure_;
        return error == 0 ? QString() : lineErrorText(error);
    }

private:
    enum class Wait { Ready, TimedOut, Woken };

    // Waits until the port is ready for events (or has hung up), the
    // deadline passes, or close() wakes the line; a failing poll() ends the
    // wait as a wake-up does.
    Wait waitFor(short events, const Deadline &deadline) const
    {
        pollfd fds[] = {{fd_, events, 0}, {wakeRead_, POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(fds, 2, deadline.pollTimeoutMs());
            if (ready < 0 && errno != EINTR)
                return Wait::Woken;
            if (fds[1].revents != 0)
                return Wait::Woken;
            if (fds[0].revents != 0)
                return Wait::Ready;
            if (deadline.passed())
                return Wait::TimedOut;
        }
    }

    // The first failure is kept: what follows from it says less.
    void failedWith(int error)
    {
        int none = 0;
        failure_.compare_exchange_strong(none, error);
    }

    void sleepUntil(const Deadline &deadline) const
    {
        pollfd wake = {wakeRead_, POLLIN, 0};
        while (!deadline.passed()) {
            const int ready = ::poll(&wake, 1, deadline.pollTimeoutMs());
            if (ready > 0 || (ready < 0 && errno != EINTR))
                return;
        }
    }

    void wakeWaiters()
    {
        if (wakeWrite_ >= 0) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);
        }
    }

    void drainWakeUps()
    {
        char bytes[64];
        while (wakeRead_ >= 0 && ::read(wakeRead_, bytes, sizeof bytes) > 0) {}
    }

    OpenResult closedWith(int fd, int error)
    {
        ::close(fd);
        return openResultOf(error);
    }

    // Shared by every call that uses fd_, exclusive while fd_ changes.
    mutable std::shared_mutex lifetime_;
    std::mutex readMutex_;
    std::mutex writeMutex_;
    // Set while close() waits for the calls under way, so that no new one
    // starts and keeps it waiting.
    std::atomic<bool> closing_{false};
    // The errno of the first read or write that found the port failing, or
    // kHungUp; 0 while it works.
    std::atomic<int> failure_{0};
    int fd_ = -1;
    int readFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int wakeError_ = 0;
    ReadInterrupter reads_;
    TimeoutPair readTimeouts_;
    TimeoutPair writeTimeouts_;
};

} // namespace

std::unique_ptr<SerialLine> makeSerialLine()
{
    return std::make_unique<PosixSerialLine>();
}
