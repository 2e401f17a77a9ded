#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <pthread.h>

// Ends blocking reads of a terminal when their deadline passes or when the
// line closes, so that a read waits in read() alone: one system call per
// reply instead of a poll() and a read(). A keeper thread sleeps until the
// deadline of the read under way; when it passes, the keeper makes the
// descriptor non-blocking and signals the reading thread, whose read then
// returns at once, or as soon as it begins if the signal came first. As the
// deadlines of back-to-back reads only move later, the keeper wakes once
// per time-out rather than once per read. One read at a time. The signal
// is SIGURG, which the first interrupter gives a handler that does nothing
// (unless the program has one of its own) and restarts what it interrupts,
// so that a signal landing just after a read has ended disturbs nothing.
class ReadInterrupter
{
public:
    using Clock = std::chrono::steady_clock;

    ReadInterrupter();
    ~ReadInterrupter();

    ReadInterrupter(const ReadInterrupter &) = delete;
    ReadInterrupter &operator=(const ReadInterrupter &) = delete;

    // Called before a blocking read of fd on this thread, with the time it
    // may take (none: without end). False while reads are stopped: the read
    // must not begin.
    bool begin(int fd, std::optional<Clock::time_point> deadline);
    // Called after it; true when the read was ended early (it then made the
    // descriptor blocking again).
    bool end();

    // Ends the read under way and refuses those that would begin, until
    // resume().
    void stop();
    void resume();

private:
    void keep();
    void interrupt();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread keeper_; // started by the first read with a deadline
    bool quitting_ = false;
    bool stopped_ = false;
    bool reading_ = false;
    bool interrupted_ = false; // the read under way was ended early
    int fd_ = -1;
    pthread_t reader_{};
    std::optional<Clock::time_point> deadline_;
    std::optional<Clock::time_point> keeperWakesAt_; // none: it waits to be told
};
