#include "app/termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// The end the handler writes to; one watch at a time.
std::atomic<int> signalWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");

// Only what is safe in a signal handler: one byte into the socket, its
// errno kept for the code it interrupted. A full socket already holds the
// news, so the byte may be lost.
void noteSignal(int /*signal*/)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

struct TerminationSignals::Watch {
    std::array<int, 2> ends{-1, -1}; // read, write
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, kSignals.size()> earlier{};

    ~Watch()
    {
        notifier.reset();
        for (int end : ends)
            if (end >= 0)
                ::close(end);
    }
};

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent),
      watch_(std::make_unique<Watch>())
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, watch_->ends.data())
        != 0)
        return; // the signals keep their default: they end the program at once
    const int readEnd = watch_->ends[0];
    watch_->notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    connect(watch_->notifier.get(), &QSocketNotifier::activated, this, [this, readEnd] {
        std::array<char, 16> bytes{};
        while (::read(readEnd, bytes.data(), bytes.size()) > 0) {}
        emit received();
    });
    signalWriteEnd = watch_->ends[1];
    struct sigaction action {
    };
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &watch_->earlier[i]);
}

TerminationSignals::~TerminationSignals()
{
    if (!watch_->notifier)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &watch_->earlier[i], nullptr);
    signalWriteEnd = -1;
}
