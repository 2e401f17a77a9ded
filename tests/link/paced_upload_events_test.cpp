#include "link/paced_upload_events.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace {

// What went on, in order: the bytes sent of each progress, then the end.
struct OrderedEvents final : UploadEvents {
    QStringList log;

    void progressed(UploadProgress p) override { log << QString::number(p.sent); }
    void completed() override { log << QStringLiteral("completed"); }
    void cancelled() override { log << QStringLiteral("cancelled"); }
    void failed(const QString &problem) override { log << problem; }
};

// Packets of step bytes of a file of length bytes, up to sent bytes.
void sendUpTo(UploadEvents &events, int64_t sent, int64_t length, int64_t step)
{
    for (int64_t at = step; at <= sent; at += step)
        events.progressed({at, length});
}

} // namespace

// Far apart in time or not, every new whole percent goes on at its first
// packet; within one, only the first packet's does while the interval lasts.
TEST(PacedUploadEventsTest, EveryNewPercentGoesOnAndRepeatsWaitForTheInterval)
{
    OrderedEvents shown;
    PacedUploadEvents paced(shown, 1h);
    sendUpTo(paced, 1000, 1000, 5);
    QStringList expected{"5"};
    for (int sent = 10; sent <= 1000; sent += 10)
        expected << QString::number(sent);
    EXPECT_EQ(shown.log, expected);

    OrderedEvents every;
    PacedUploadEvents unpaced(every, 0s);
    sendUpTo(unpaced, 1000, 1000, 5);
    EXPECT_EQ(every.log.size(), 200);
}

// The last progress always arrives, and before the end, however it ends.
TEST(PacedUploadEventsTest, TheProgressHeldBackGoesOnBeforeTheEnd)
{
    const struct {
        const char *name;
        std::function<void(UploadEvents &)> end;
        QString told;
    } ends[] = {
        {"completed", [](UploadEvents &e) { e.completed(); }, "completed"},
        {"cancelled", [](UploadEvents &e) { e.cancelled(); }, "cancelled"},
        {"failed", [](UploadEvents &e) { e.failed(QStringLiteral("Ошибка")); }, "Ошибка"},
    };
    for (const auto &c : ends) {
        SCOPED_TRACE(c.name);
        OrderedEvents shown;
        PacedUploadEvents paced(shown, 1h);
        sendUpTo(paced, 7, 1000, 1);
        c.end(paced);
        EXPECT_EQ(shown.log, (QStringList{"1", "7", c.told}));

        // Nothing held back: the end goes on alone.
        shown.log.clear();
        c.end(paced);
        EXPECT_EQ(shown.log, QStringList{c.told});
    }
}
