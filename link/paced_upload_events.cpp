/*
 * Forwards progress to next_ on a new whole percent or after interval_, holding back the rest;
 * each end event first passes on the last progress held back.
 */
#include "link/paced_upload_events.h"

PacedUploadEvents::PacedUploadEvents(UploadEvents &next, Clock::duration interval)
    : next_(next),
      interval_(interval)
{}

void PacedUploadEvents::progressed(UploadProgress progress)
{
    const Clock::time_point now = Clock::now();
    // The first progress always goes on, since passed_ is unset.
    if (!passed_ || progress.percent() != passed_->percent() || now - passedAt_ >= interval_)
        passOn(progress, now);
    else
        heldBack_ = progress;
}

void PacedUploadEvents::completed()
{
    passOnHeldBack();
    next_.completed();
}

void PacedUploadEvents::cancelled()
{
    passOnHeldBack();
    next_.cancelled();
}

void PacedUploadEvents::failed(const QString &problem)
{
    passOnHeldBack();
    next_.failed(problem);
}

void PacedUploadEvents::passOn(UploadProgress progress, Clock::time_point now)
{
    next_.progressed(progress);
    passed_ = progress;
    passedAt_ = now;
    // Cleared, since what went on is at least as new as what was held.
    heldBack_.reset();
}

void PacedUploadEvents::passOnHeldBack()
{
    if (heldBack_)
        passOn(*heldBack_, Clock::now());
}
