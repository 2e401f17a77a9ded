#pragma once

#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QThread;

// Thrown by BackgroundWork::throwIfStopped: the work ends early, as asked.
struct WorkStopped {
};

// Runs one piece of work at a time on a thread of its own, so the window
// stays responsive. The work hands results to this object's thread with
// post(); its end is reported there too. Stopping is asked for, and the
// work honours it where it calls throwIfStopped() (from the progress
// callbacks of reading and encoding).
class BackgroundWork : public QObject
{
    Q_OBJECT
public:
    // done: on this object's thread after the work, with what it threw (null
    // when it finished).
    using Done = std::function<void(std::exception_ptr failure)>;

    explicit BackgroundWork(QObject *parent = nullptr);
    // Asks the work to stop and waits for it.
    ~BackgroundWork() override;

    bool running() const { return thread_ != nullptr; }

    // Starts work; one still running is stopped and waited for first, and
    // neither its posts nor its done run any more.
    void start(std::function<void()> work, Done done);
    void requestStop() { stopRequested_ = true; }
    // Stops the work and waits for it; nothing of it runs afterwards.
    void stopAndWait();

    // For the work itself.
    void throwIfStopped() const;
    void post(std::function<void()> step);

private:
    void finished(unsigned generation, std::exception_ptr failure, const Done &done);

    std::unique_ptr<QThread> thread_;
    std::atomic<bool> stopRequested_ = false;
    std::atomic<unsigned> generation_ = 0; // which start() the posts belong to
};
