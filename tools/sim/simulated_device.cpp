/*
 * Plays the device toward the host. receive passes incoming bytes either to the idle handler,
 * which answers carriage returns with identification and starts an upload on the model's trigger
 * byte, or to the current UploadReceiver. Answers wait in outbox_ with due times. The serve loop
 * asks nextWake when to wake and takeDue for the bytes now due, which also lets the receiver
 * repeat its first-packet request. An upload is saved under its running number when the receiver
 * reports it ended or when stop is called.
 */
#include "tools/sim/simulated_device.h"

#include "tools/sim/upload_record.h"

#include <cstdio>

namespace {

// The device's own words, kept apart from the program's copy so that tests
// catch a program that expects something else.
constexpr char kModePromptLine[] = "Select mode. T (test) or L (loading) >\r\n";

constexpr char kLoadingMode = 'L';
constexpr char kStart = 0x01;
constexpr char kEndOfTransmission = 0x04;

} // namespace

SimulatedDevice::SimulatedDevice(SimOptions options) : options_(std::move(options))
{}

SimulatedDevice::~SimulatedDevice() = default;

void SimulatedDevice::receive(QByteArrayView bytes, int32_t lineSpeed, Clock::time_point now)
{
    // At a speed other than its own a device hears noise, and answers nothing.
    if (options_.baudRate && *options_.baudRate != lineSpeed)
        return;
    if (upload_)
        receiveUpload(bytes, now);
    else
        receiveIdle(bytes, now);
}

void SimulatedDevice::receiveIdle(QByteArrayView bytes, Clock::time_point now)
{
    // Several carriage returns in one read each get their own identification; any other byte is
    // ignored while idle.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\r') {
            send(identification(), now);
        } else if (options_.model == DeviceModel::Records32 && byte == kLoadingMode) {
            startUpload(now);
            // The bytes after 'L' go to the receiver, so a packet sent in the same read is not
            // lost.
            receiveUpload(bytes.sliced(i + 1), now);
            return;
        } else if (options_.model == DeviceModel::Records99
                   && (byte == kStart || byte == kEndOfTransmission)) {
            // The page-block upload begins unasked, an empty one with its end.
            startUpload(now);
            // Slices at i rather than i + 1 because the start or end byte belongs to the packet
            // the receiver checks.
            receiveUpload(bytes.sliced(i), now);
            return;
        }
    }
}

void SimulatedDevice::startUpload(Clock::time_point now)
{
    // uploads_ counts every upload, the current one included, and numbers it when saved.
    upload_ = std::make_unique<UploadReceiver>(options_.model, options_.faults, now);
    ++uploads_;
    // For a model that does not ask for the first packet, askAgain gives nothing and send drops
    // the empty answer.
    send(upload_->askAgain(now), now);
}

void SimulatedDevice::receiveUpload(QByteArrayView bytes, Clock::time_point now)
{
    // Only packet answers carry the configured delay; identification and requests are queued at
    // now.
    send(upload_->receive(bytes, now), now + std::chrono::milliseconds(options_.faults.ackDelayMs));
    // Saving and dropping the receiver returns the next bytes to the idle handler.
    if (upload_->ended()) {
        saveUpload();
        upload_.reset();
    }
}

QByteArray SimulatedDevice::takeDue(Clock::time_point now)
{
    // Polling the receiver here is what queues the once-a-second request while no packet has come.
    if (upload_)
        send(upload_->askAgain(now), now);
    QByteArray due;
    // send keeps the outbox ordered by time, so the loop can stop at the first entry not yet due.
    while (!outbox_.empty() && outbox_.front().at <= now) {
        due += outbox_.front().bytes;
        outbox_.pop_front();
    }
    return due;
}

std::optional<SimulatedDevice::Clock::time_point> SimulatedDevice::nextWake() const
{
    std::optional<Clock::time_point> wake = upload_ ? upload_->nextRequest() : std::nullopt;
    if (!outbox_.empty() && (!wake || outbox_.front().at < *wake))
        wake = outbox_.front().at;
    return wake;
}

void SimulatedDevice::stop()
{
    if (upload_)
        saveUpload();
    upload_.reset();
}

void SimulatedDevice::saveUpload()
{
    const QString problem = ::saveUpload(*upload_, uploads_, options_.outPath, options_.reportPath);
    if (!problem.isEmpty())
        std::fprintf(stderr, "soundloader-sim: %s\n", problem.toUtf8().constData());
}

// Answers go out in the order given; a later one never overtakes an earlier.
void SimulatedDevice::send(const QByteArray &bytes, Clock::time_point at)
{
    if (bytes.isEmpty())
        return;
    // For example, an ACK delayed to now+500 ms followed by a request at now makes the request
    // wait until now+500 ms too.
    if (!outbox_.empty() && outbox_.back().at > at)
        at = outbox_.back().at;
    outbox_.push_back({at, bytes});
}

QByteArray SimulatedDevice::identification() const
{
    // Silence takes precedence over a custom reply.
    if (options_.silent)
        return {};
    if (options_.reply)
        return *options_.reply;
    if (options_.model == DeviceModel::Records32)
        return kModePromptLine;
    return options_.versionLine + "\r\n";
}
