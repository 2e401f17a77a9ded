/*
 * Runs one job at a time on its own QThread and carries its steps and its end back to this
 * object's thread through queued calls. A generation counter is raised on every start and every
 * stop, and each queued call or finished() acts only if the counter still holds the value it
 * captured. markHandedOver and markTakenOver are paired around each queued handoff.
 */
#include "app/background_work.h"

#include "core/thread_handoff.h"

#include <QThread>

BackgroundWork::BackgroundWork(QObject *parent) : QObject(parent)
{}

BackgroundWork::~BackgroundWork()
{
    stopAndWait();
}

void BackgroundWork::stopAndWait()
{
    if (!thread_)
        return;
    requestStop();
    thread_->wait();
    markTakenOver(this);
    thread_.reset();
    ++generation_; // what it posted is dropped
}

void BackgroundWork::start(std::function<void()> work, Done done)
{
    stopAndWait();
    stopRequested_ = false;
    // The worker captures this generation, so its finished() post acts only if no later start or
    // stop has moved generation_ on.
    const unsigned generation = ++generation_;
    thread_.reset(
        QThread::create([this, generation, work = std::move(work), done = std::move(done)] {
            std::exception_ptr failure;
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            post([this, generation, failure, done] { finished(generation, failure, done); });
        }));
    thread_->start();
}

void BackgroundWork::finished(unsigned generation, std::exception_ptr failure, const Done &done)
{
    if (generation != generation_)
        return;
    // The worker has posted its end but may still be returning; waiting first keeps the QThread
    // from being destroyed while it runs.
    thread_->wait();
    thread_.reset();
    done(failure);
}

void BackgroundWork::throwIfStopped() const
{
    if (stopRequested_)
        throw WorkStopped{};
}

void BackgroundWork::post(std::function<void()> step)
{
    // Captured when the step is posted, so steps from a start that was since stopped or replaced
    // are dropped on arrival.
    const unsigned generation = generation_;
    markHandedOver(this);
    QMetaObject::invokeMethod(
        this,
        [this, generation, step = std::move(step)] {
            markTakenOver(this);
            if (generation == generation_)
                step();
        },
        Qt::QueuedConnection);
}
