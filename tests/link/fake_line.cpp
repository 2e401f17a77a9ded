/*
 * Implements the fake line's calls around two pieces of state. open_ gates every call, and a
 * non-empty failure_ makes reads return nothing and writes fail. Each accepted write appends
 * answer to replies, which later reads drain from the front, so a test sees its request answered
 * on the next read.
 */
#include "tests/link/fake_line.h"

#include <algorithm>
#include <cstring>
#include <utility>

OpenResult FakeLine::open(const QString &)
{
    open_ = true;
    failure_.clear();
    return {OpenStatus::Opened, {}};
}

bool FakeLine::getSettings(LineSettings &settings)
{
    settings.baudRate = 115200;
    return open_;
}

bool FakeLine::purge(PurgeQueue queue)
{
    if (!open_)
        return false;
    if (queue == PurgeQueue::Receive) {
        // Only a receive purge drops the queued replies and is counted; a transmit purge just
        // succeeds on an open line.
        replies.clear();
        ++receivePurges;
    }
    return true;
}

int64_t FakeLine::read(std::span<char> buffer)
{
    if (!open_ || !failure_.isEmpty())
        return 0;
    // A read copies the smaller of the buffer size and the queued count. With 5 bytes queued and a
    // 3-byte buffer, it returns 3 and leaves 2 for the next call.
    const qsizetype n = std::min(qsizetype(buffer.size()), replies.size());
    std::memcpy(buffer.data(), replies.constData(), size_t(n));
    replies.remove(0, n);
    return n;
}

bool FakeLine::write(std::span<const char> bytes)
{
    // A failure armed by failNextWriteWith takes effect here and is used up, so this very write
    // fails, and every call after it fails until close.
    if (!nextWriteFailure_.isEmpty())
        failure_ = std::exchange(nextWriteFailure_, {});
    if (!open_ || !failure_.isEmpty())
        return false;
    writes.emplace_back(bytes.data(), qsizetype(bytes.size()));
    replies += answer;
    return true;
}

QByteArray FakeLine::written() const
{
    QByteArray all;
    for (const QByteArray &bytes : writes)
        all += bytes;
    return all;
}
