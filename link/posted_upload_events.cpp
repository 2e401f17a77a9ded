/*
 * Carries upload news to the receiver's thread by wrapping each handler call in an event posted to
 * a relay object that lives on that thread. The relay runs a call when that thread's event loop
 * delivers it, or at once through deliverQueued(); dropQueued() removes pending calls unrun.
 */
#include "link/posted_upload_events.h"

#include "core/thread_handoff.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// One call on its way to the receiver's thread.
class CallEvent final : public QEvent
{
public:
    static Type kind()
    {
        // Registered once, on first use, so every CallEvent carries the one type that
        // sendPostedEvents and removePostedEvents filter on.
        static const Type registered = Type(registerEventType());
        return registered;
    }

    explicit CallEvent(std::function<void()> call) : QEvent(kind()), call_(std::move(call)) {}

    void run() const { call_(); }

private:
    const std::function<void()> call_;
};

class CallRelay final : public QObject
{
public:
    bool event(QEvent *event) override
    {
        // Pairs with the markHandedOver() in post(), before the event is read.
        markTakenOver(event);
        if (event->type() != CallEvent::kind())
            return QObject::event(event);
        static_cast<const CallEvent *>(event)->run();
        return true;
    }
};

} // namespace

PostedUploadEvents::PostedUploadEvents(QObject &receiver, UploadHandlers handlers)
    : relay_(std::make_unique<CallRelay>()),
      handlers_(std::move(handlers))
{
    // Qt delivers posted events on the thread their target lives on, so the relay must live on the
    // receiver's.
    relay_->moveToThread(receiver.thread());
}

PostedUploadEvents::~PostedUploadEvents() = default;

// The event is whole before it is handed over, so that the thread checker
// sees every byte of it written before the receiver's thread reads it.
void PostedUploadEvents::post(std::function<void()> call)
{
    auto *event = new CallEvent(std::move(call));
    markHandedOver(event);
    QCoreApplication::postEvent(relay_.get(), event);
}

void PostedUploadEvents::deliverQueued()
{
    QCoreApplication::sendPostedEvents(relay_.get(), CallEvent::kind());
}

void PostedUploadEvents::dropQueued()
{
    QCoreApplication::removePostedEvents(relay_.get(), CallEvent::kind());
}

void PostedUploadEvents::progressed(UploadProgress progress)
{
    // The handler and the progress are captured by value, so the call stays valid after this
    // returns.
    post([handler = handlers_.progressed, progress] { handler(progress); });
}

void PostedUploadEvents::completed()
{
    post(handlers_.completed);
}

void PostedUploadEvents::cancelled()
{
    post(handlers_.cancelled);
}

void PostedUploadEvents::failed(const QString &problem)
{
    post([handler = handlers_.failed, problem] { handler(problem); });
}
