#pragma once

#include "link/upload_events.h"

#include <chrono>
#include <optional>

// Upload news thinned to what a person can see. A progress goes on when its
// whole percent differs from the last one that went on, or when an interval
// has passed since then; the others are held back, and the one held back
// last goes on before the upload's end. An upload of thousands of packets a
// second then wakes its receiver a few dozen times a second rather than for
// every packet, and every percent still shows. The calls come one at a time
// from the thread that runs the transfer, as UploadEvents has them.
class PacedUploadEvents final : public UploadEvents
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{33};

    explicit PacedUploadEvents(UploadEvents &next, Clock::duration interval = kInterval);

    void progressed(UploadProgress progress) override;
    void completed() override;
    void cancelled() override;
    void failed(const QString &problem) override;

private:
    void passOn(UploadProgress progress, Clock::time_point now);
    void passOnHeldBack();

    UploadEvents &next_;
    const Clock::duration interval_;
    std::optional<UploadProgress> passed_; // the last progress that went on
    Clock::time_point passedAt_;
    std::optional<UploadProgress> heldBack_; // a later one that has not
};
