/*
 * Gives tests the master side of a POSIX pseudo-terminal. The constructor opens the master and
 * records the slave path, which the code under test opens as its port. send and receive move bytes
 * through the master, and hangUp closes it so the slave end finds its peer gone. The destructor
 * hangs up as well.
 */
#include "tests/link/pty_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PtyPeer::PtyPeer()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    // Any failing step records a test failure but still builds the object, with an empty path when
    // no name was obtained.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0
        || ptsname_r(master_, name, sizeof name) != 0)
        ADD_FAILURE() << "no pseudo-terminal";
    path_ = QString::fromLocal8Bit(name);
}

PtyPeer::~PtyPeer()
{
    hangUp();
}

void PtyPeer::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    // A write may take only part of the bytes, so the loop goes on from where it stopped until all
    // are sent or a write fails.
    while (sent < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + sent, size_t(bytes.size() - sent));
        if (n <= 0) {
            ADD_FAILURE() << "the peer could not send";
            return;
        }
        sent += n;
    }
}

QByteArray PtyPeer::receive(qsizetype count, std::chrono::milliseconds wait)
{
    QByteArray bytes;
    const auto end = std::chrono::steady_clock::now() + wait;
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd readable = {master_, POLLIN, 0};
        // Each poll waits only for what is left of the overall time, clamped at zero, so a zero
        // wait checks once without blocking.
        if (::poll(&readable, 1, int(std::max<int64_t>(left.count(), 0))) <= 0)
            break;
        char buffer[4096];
        // Reads at most what is still missing, capped by the 4096-byte buffer, so bytes beyond
        // count stay queued for a later call.
        const ssize_t n =
            ::read(master_, buffer, size_t(std::min<qsizetype>(count - bytes.size(), 4096)));
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

bool PtyPeer::hasInput(std::chrono::milliseconds wait)
{
    pollfd readable = {master_, POLLIN, 0};
    // True only if input arrived within the wait; a hang-up or error without POLLIN counts as no
    // input.
    return ::poll(&readable, 1, int(wait.count())) > 0 && (readable.revents & POLLIN) != 0;
}

void PtyPeer::hangUp()
{
    if (master_ >= 0)
        ::close(master_);
    // Setting the descriptor to -1 makes a second hang-up, such as the destructor's after a test's
    // own, close nothing.
    master_ = -1;
}
