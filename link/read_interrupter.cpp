#include "link/read_interrupter.h"

#include "core/thread_handoff.h"
#include "link/descriptor_flags.h"

#include <csignal>

namespace {

// Any caught signal ends a blocked read; restarted, the read finds the
// descriptor non-blocking and returns.
constexpr int kSignal = SIGURG;

void onSignal(int)
{}

void installHandler()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction current = {};
        sigaction(kSignal, nullptr, &current);
        // A handler someone else set ends a read as well as ours.
        if (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)
            return;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(kSignal, &action, nullptr);
    });
}

// The interrupter's lock, shown to ThreadSanitizer by marks as well: the
// sanitizer takes Qt's start of a process, a clone that shares the memory
// as vfork() does, for a fork, and from then on misses the locks of the
// thread that started it; it still sees the marks.
class MarkedLock
{
public:
    explicit MarkedLock(std::mutex &mutex) : lock_(mutex) { markTakenOver(&mutex); }
    ~MarkedLock() { markHandedOver(lock_.mutex()); }

    MarkedLock(const MarkedLock &) = delete;
    MarkedLock &operator=(const MarkedLock &) = delete;

    void wait(std::condition_variable &wake,
              std::optional<ReadInterrupter::Clock::time_point> until = std::nullopt)
    {
        markHandedOver(lock_.mutex());
        if (until)
            wake.wait_until(lock_, *until);
        else
            wake.wait(lock_);
        markTakenOver(lock_.mutex());
    }

private:
    std::unique_lock<std::mutex> lock_;
};

} // namespace

ReadInterrupter::ReadInterrupter()
{
    installHandler();
}

ReadInterrupter::~ReadInterrupter()
{
    {
        const MarkedLock lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_all();
    if (keeper_.joinable())
        keeper_.join();
    markTakenOver(&mutex_); // what the keeper did comes before the freeing
}

bool ReadInterrupter::begin(int fd, std::optional<Clock::time_point> deadline)
{
    const MarkedLock lock(mutex_);
    if (stopped_)
        return false;
    reading_ = true;
    interrupted_ = false;
    fd_ = fd;
    reader_ = pthread_self();
    deadline_ = deadline;
    if (!deadline)
        return true;
    if (!keeper_.joinable())
        keeper_ = std::thread([this] { keep(); });
    else if (!keeperWakesAt_ || *deadline < *keeperWakesAt_)
        wake_.notify_one();
    return true;
}

bool ReadInterrupter::end()
{
    const MarkedLock lock(mutex_);
    reading_ = false;
    if (interrupted_)
        setNonBlocking(fd_, false);
    return interrupted_;
}

void ReadInterrupter::stop()
{
    const MarkedLock lock(mutex_);
    stopped_ = true;
    if (reading_ && !interrupted_)
        interrupt();
}

void ReadInterrupter::resume()
{
    const MarkedLock lock(mutex_);
    stopped_ = false;
}

void ReadInterrupter::keep()
{
    // Otherwise it bears the name of the thread that read first.
    pthread_setname_np(pthread_self(), "ReadKeeper");
    MarkedLock lock(mutex_);
    while (!quitting_) {
        if (!reading_ || interrupted_ || !deadline_) {
            keeperWakesAt_.reset();
            lock.wait(wake_);
        } else if (Clock::now() >= *deadline_) {
            interrupt();
        } else {
            keeperWakesAt_ = deadline_;
            lock.wait(wake_, deadline_);
        }
    }
}

// The descriptor first, so that a read the signal comes too early for
// finds it non-blocking when it begins.
void ReadInterrupter::interrupt()
{
    interrupted_ = true;
    setNonBlocking(fd_, true);
    pthread_kill(reader_, kSignal);
}
