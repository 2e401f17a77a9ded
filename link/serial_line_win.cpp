// The serial line on Windows: COM ports, opened for overlapped I/O so that
// close() can end a transfer another thread is waiting in.
#include "link/serial_line.h"

#include "core/windows_error.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <windows.h>

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

using Event = std::unique_ptr<void, HandleCloser>;

OpenResult openResultOf(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED: // how Windows refuses a COM port another program holds
    case ERROR_SHARING_VIOLATION:
        return {OpenStatus::InUse, {}};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return {OpenStatus::Missing, {}};
    default:
        return {OpenStatus::Failed, windowsErrorText(error)};
    }
}

std::optional<DCB> commStateOf(HANDLE port)
{
    DCB state{};
    state.DCBlength = sizeof state;
    if (!GetCommState(port, &state))
        return std::nullopt;
    return state;
}

// Raw bytes both ways, 8 data bits, no parity, one stop bit, no flow control
// of any kind, DTR and RTS up; the speed stays as the port reported it.
void makeRaw(DCB &state)
{
    state.fBinary = TRUE;
    state.fParity = FALSE;
    state.Parity = NOPARITY;
    state.ByteSize = 8;
    state.StopBits = ONESTOPBIT;
    state.fOutxCtsFlow = FALSE;
    state.fOutxDsrFlow = FALSE;
    state.fDsrSensitivity = FALSE;
    state.fDtrControl = DTR_CONTROL_ENABLE;
    state.fRtsControl = RTS_CONTROL_ENABLE;
    state.fOutX = FALSE;
    state.fInX = FALSE;
    state.fTXContinueOnXoff = TRUE;
    state.fErrorChar = FALSE;
    state.fNull = FALSE;         // NUL bytes are data
    state.fAbortOnError = FALSE; // a framing error must not stall every later transfer
}

// The driver ends each transfer after multiplier x bytes + constant; a pair of
// zeros means no time-out. The read interval stays 0: a MAXDWORD there would
// make reads return at once with whatever has come.
COMMTIMEOUTS commTimeoutsOf(const LineTimeouts &timeouts)
{
    COMMTIMEOUTS driver{};
    driver.ReadIntervalTimeout = 0;
    driver.ReadTotalTimeoutMultiplier = DWORD(timeouts.readMultiplierMs);
    driver.ReadTotalTimeoutConstant = DWORD(timeouts.readConstantMs);
    driver.WriteTotalTimeoutMultiplier = DWORD(timeouts.writeMultiplierMs);
    driver.WriteTotalTimeoutConstant = DWORD(timeouts.writeConstantMs);
    return driver;
}

bool isValid(const LineTimeouts &timeouts)
{
    return timeouts.readMultiplierMs >= 0 && timeouts.readConstantMs >= 0
           && timeouts.writeMultiplierMs >= 0 && timeouts.writeConstantMs >= 0;
}

bool isValid(const LineSettings &settings)
{
    return settings.baudRate > 0 && settings.byteSize >= 5 && settings.byteSize <= 8
           && (settings.stopBits == 1 || settings.stopBits == 2);
}

LineSettings settingsOf(const DCB &state)
{
    return {int32_t(state.BaudRate), state.ByteSize, state.Parity != NOPARITY,
            state.StopBits == TWOSTOPBITS ? 2 : 1};
}

// parity true means even parity.
void apply(const LineSettings &settings, DCB &state)
{
    state.BaudRate = DWORD(settings.baudRate);
    state.ByteSize = BYTE(settings.byteSize);
    state.fParity = settings.parity;
    state.Parity = settings.parity ? EVENPARITY : NOPARITY;
    state.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
}

DWORD clampedToDword(size_t bytes)
{
    return DWORD(std::min<size_t>(bytes, MAXDWORD));
}

// Every transfer is overlapped and waits on its own event and on the line's
// wake-up event, which close() sets; a woken transfer is cancelled. The
// driver applies the time-outs itself.
class WinSerialLine final : public SerialLine
{
public:
    WinSerialLine()
    {
        for (Event *event : {&wakeUp_, &readDone_, &writeDone_}) {
            event->reset(CreateEventW(nullptr, TRUE, FALSE, nullptr)); // manual reset
            if (!*event && eventError_ == ERROR_SUCCESS)
                eventError_ = GetLastError();
        }
    }

    ~WinSerialLine() override { close(); }

    WinSerialLine(const WinSerialLine &) = delete;
    WinSerialLine &operator=(const WinSerialLine &) = delete;

    OpenResult open(const QString &path) override
    {
        close();
        std::unique_lock lock(lifetime_);
        if (eventError_ != ERROR_SUCCESS)
            return openResultOf(eventError_);
        // No sharing: the port is for this line alone.
        const HANDLE port = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()),
                                        GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OVERLAPPED, nullptr);
        if (port == INVALID_HANDLE_VALUE)
            return openResultOf(GetLastError());
        std::optional<DCB> state = commStateOf(port);
        if (!state) {
            CloseHandle(port);
            return {OpenStatus::Failed, QStringLiteral("это не последовательный порт")};
        }
        makeRaw(*state);
        COMMTIMEOUTS noTimeouts = commTimeoutsOf({});
        if (!SetCommState(port, &*state) || !SetCommTimeouts(port, &noTimeouts))
            return closedWith(port, GetLastError());
        readPair_ = 0;
        failure_ = ERROR_SUCCESS;
        port_ = port;
        return {OpenStatus::Opened, {}};
    }

    bool isOpen() const override
    {
        std::shared_lock lock(lifetime_);
        return port_ != INVALID_HANDLE_VALUE;
    }

    void close() override
    {
        closing_ = true;
        SetEvent(wakeUp_.get());
        std::unique_lock lock(lifetime_);
        if (port_ != INVALID_HANDLE_VALUE) {
            CloseHandle(port_);
            port_ = INVALID_HANDLE_VALUE;
        }
        failure_ = ERROR_SUCCESS;
        ResetEvent(wakeUp_.get());
        closing_ = false;
    }

    bool getSettings(LineSettings &settings) override
    {
        std::shared_lock lock(lifetime_);
        const std::optional<DCB> state = openCommState();
        if (state)
            settings = settingsOf(*state);
        return state.has_value();
    }

    bool setSettings(const LineSettings &settings) override
    {
        if (!isValid(settings))
            return false;
        std::shared_lock lock(lifetime_);
        std::optional<DCB> before = openCommState();
        if (!before)
            return false;
        DCB state = *before;
        apply(settings, state);
        // A port may take a speed it cannot keep and report another (Wine
        // does), or take some parts before refusing another.
        if (SetCommState(port_, &state) && reports(settings))
            return true;
        SetCommState(port_, &*before);
        return false;
    }

    bool setTimeouts(const LineTimeouts &timeouts) override
    {
        if (!isValid(timeouts))
            return false;
        std::shared_lock lock(lifetime_);
        COMMTIMEOUTS driver = commTimeoutsOf(timeouts);
        if (port_ == INVALID_HANDLE_VALUE || !SetCommTimeouts(port_, &driver))
            return false;
        readPair_ = uint64_t(timeouts.readMultiplierMs) << 32 | uint32_t(timeouts.readConstantMs);
        return true;
    }

    bool setQueueSizes(int inputBytes, int outputBytes) override
    {
        if (inputBytes <= 0 || outputBytes <= 0)
            return false;
        std::shared_lock lock(lifetime_);
        return port_ != INVALID_HANDLE_VALUE
               && SetupComm(port_, DWORD(inputBytes), DWORD(outputBytes));
    }

    // Only the queued bytes go: aborting would also end a transfer under way
    // on another thread.
    bool purge(PurgeQueue queue) override
    {
        std::shared_lock lock(lifetime_);
        return port_ != INVALID_HANDLE_VALUE
               && PurgeComm(port_, queue == PurgeQueue::Receive ? PURGE_RXCLEAR : PURGE_TXCLEAR);
    }

    int64_t read(std::span<char> buffer) override
    {
        if (closing_)
            return 0;
        std::shared_lock lock(lifetime_);
        if (port_ == INVALID_HANDLE_VALUE || buffer.empty())
            return 0;
        std::lock_guard reading(readMutex_);
        const DWORD wanted = clampedToDword(buffer.size());
        const std::optional<DWORD> got = transfer(readDone_.get(), [&](OVERLAPPED &overlapped) {
            return ReadFile(port_, buffer.data(), wanted, nullptr, &overlapped);
        });
        if (!got) {
            // A port that fails at once (its adapter unplugged) must not make
            // a caller that reads in a loop spin: the call takes its time.
            WaitForSingleObject(wakeUp_.get(), readTimeLimitMs(wanted));
        }
        return got.value_or(0);
    }

    bool write(std::span<const char> bytes) override
    {
        if (closing_)
            return false;
        std::shared_lock lock(lifetime_);
        if (port_ == INVALID_HANDLE_VALUE)
            return false;
        std::lock_guard writing(writeMutex_);
        for (size_t sent = 0; sent < bytes.size();) {
            const DWORD chunk = clampedToDword(bytes.size() - sent);
            const std::optional<DWORD> moved =
                transfer(writeDone_.get(), [&](OVERLAPPED &overlapped) {
                    return WriteFile(port_, bytes.data() + sent, chunk, nullptr, &overlapped);
                });
            if (moved != chunk)
                return false;
            sent += chunk;
        }
        return true;
    }

    QString failure() const override
    {
        const DWORD error = failure_;
        return error == ERROR_SUCCESS ? QString() : windowsErrorText(error);
    }

private:
    std::optional<DCB> openCommState() const
    {
        if (port_ == INVALID_HANDLE_VALUE)
            return std::nullopt;
        return commStateOf(port_);
    }

    bool reports(const LineSettings &settings) const
    {
        const std::optional<DCB> state = openCommState();
        return state && settingsOf(*state) == settings;
    }

    // Starts an overlapped transfer and waits for its end; the bytes moved, or
    // nothing when it failed or close() cut it short. A failure of the port
    // itself is kept for failure().
    template <typename Start>
    std::optional<DWORD> transfer(HANDLE done, Start start)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = done;
        // A transfer done at once (a write the driver took whole, bytes that
        // had already come) needs no wait.
        const bool doneAtOnce = start(overlapped);
        if (!doneAtOnce) {
            const DWORD error = GetLastError();
            if (error != ERROR_IO_PENDING)
                return failedWith(error);
        }
        const HANDLE events[] = {done, wakeUp_.get()};
        if (!doneAtOnce
            && WaitForMultipleObjects(DWORD(std::size(events)), events, FALSE, INFINITE)
                   != WAIT_OBJECT_0)
            CancelIoEx(port_, &overlapped);
        // Waits for a cancelled transfer to end too: the driver owns overlapped
        // until then. A read that timed out ends as a success on Windows, with
        // ERROR_TIMEOUT on Wine.
        DWORD moved = 0;
        if (!GetOverlappedResult(port_, &overlapped, &moved, TRUE)) {
            const DWORD error = GetLastError();
            if (error == ERROR_TIMEOUT)
                return moved;
            // Cut short by close(): the port itself is fine.
            if (error == ERROR_OPERATION_ABORTED)
                return std::nullopt;
            return failedWith(error);
        }
        return moved;
    }

    // The first failure is kept: what follows from it says less.
    std::nullopt_t failedWith(DWORD error)
    {
        DWORD none = ERROR_SUCCESS;
        failure_.compare_exchange_strong(none, error);
        return std::nullopt;
    }

    // What the read time-outs allow a read of that many bytes, INFINITE for none.
    DWORD readTimeLimitMs(DWORD bytes) const
    {
        const uint64_t pair = readPair_;
        const uint64_t multiplierMs = pair >> 32;
        const uint64_t constantMs = uint32_t(pair);
        if (multiplierMs == 0 && constantMs == 0)
            return INFINITE;
        return DWORD(std::min<uint64_t>(multiplierMs * bytes + constantMs, INFINITE - 1));
    }

    OpenResult closedWith(HANDLE port, DWORD error)
    {
        CloseHandle(port);
        return openResultOf(error);
    }

    // Shared by every call that uses port_, exclusive while port_ changes.
    mutable std::shared_mutex lifetime_;
    std::mutex readMutex_;
    std::mutex writeMutex_;
    // Set while close() waits for the calls under way, so that no new one
    // starts and keeps it waiting.
    std::atomic<bool> closing_{false};
    // The error of the first read or write that found the port failing;
    // ERROR_SUCCESS while it works.
    std::atomic<DWORD> failure_{ERROR_SUCCESS};
    HANDLE port_ = INVALID_HANDLE_VALUE;
    Event wakeUp_;
    Event readDone_;
    Event writeDone_;
    DWORD eventError_ = ERROR_SUCCESS;
    // The read pair, multiplier above constant in one word, for a failed read
    // to wait out while another thread may set new time-outs.
    std::atomic<uint64_t> readPair_{0};
};

} // namespace

std::unique_ptr<SerialLine> makeSerialLine()
{
    return std::make_unique<WinSerialLine>();
}
