/*
 * Identifies the device from its answer to a carriage return: the mode prompt means the 32-record
 * model, a version line the 99-record one. detectDevice sends and reads, interpretAnswer
 * classifies the reply and fills the profile, and pollDevice wraps them with the automatic mode's
 * speed search. Detection turns the answer into a state and a model.
 */
#include "link/device_detection.h"

#include "link/version_line.h"

#include <array>
#include <cstring>
#include <string_view>

DeviceState Detection::deviceState() const
{
    switch (answer) {
    case DeviceAnswer::ModePrompt:
        return DeviceState::ModePromptSeen;
    case DeviceAnswer::VersionLine:
        return DeviceState::VersionLineRead;
    default:
        return DeviceState::NotRecognised;
    }
}

std::optional<DeviceModel> Detection::model() const
{
    switch (answer) {
    case DeviceAnswer::ModePrompt:
        return DeviceModel::Records32;
    case DeviceAnswer::VersionLine:
        return DeviceModel::Records99;
    default:
        return std::nullopt;
    }
}

DeviceAnswer interpretAnswer(QByteArrayView reply, DeviceProfile &profile, bool automatic)
{
    if (reply.isEmpty())
        return DeviceAnswer::None;
    // strnlen stops at the first zero byte or the reply's end, so the view never runs past the
    // bytes received.
    const std::string_view text(reply.data(), strnlen(reply.data(), size_t(reply.size())));
    // The prompt is looked for first, so a reply holding it counts as the 32-record model whatever
    // else it holds.
    if (text.find(kModePrompt) != std::string_view::npos) {
        if (automatic)
            profile = fixedProfile(DeviceModel::Records32);
        return DeviceAnswer::ModePrompt;
    }
    // A result below 3 from readVersionLine makes the reply unrecognised.
    if (readVersionLine(text, profile) < 3)
        return DeviceAnswer::Unrecognised;
    if (automatic) {
        profile.blockSize = profile.pageSize;
        profile.protocol = ProtocolVariant::PageBlock;
        profile.reservedPages = kVersionLineReservedPages;
        // Computed after reservedPages is set, since the max volume is what those pages leave.
        profile.maxVolume = maxVolumeOf(profile.pageCount, profile.reservedPages, profile.pageSize);
    }
    return DeviceAnswer::VersionLine;
}

Detection detectDevice(SerialLine &line, DeviceProfile &profile, bool automatic)
{
    // Emptied first, so bytes left from an earlier exchange are not taken for the answer.
    line.purge(PurgeQueue::Receive);
    const char request = kIdentificationRequest;
    line.write({&request, 1});
    std::array<char, kAnswerBytes> answer;
    const int64_t received = line.read(answer);
    Detection detection;
    // Only the bytes actually received are kept.
    detection.reply = QByteArray(answer.data(), qsizetype(received));
    detection.answer = interpretAnswer(detection.reply, profile, automatic);
    return detection;
}

Detection pollDevice(SerialLine &line, DeviceProfile &profile, bool automatic)
{
    // Before asking, so each tick without an answer tries the other speed.
    if (automatic)
        alternateLineSpeed(line);
    Detection detection = detectDevice(line, profile, automatic);
    if (automatic && detection.model()) {
        // The model's speed and fixed profile replace what interpretAnswer put into profile.
        setLineSpeed(line, lineSpeedOf(*detection.model()));
        profile = fixedProfile(*detection.model());
    }
    return detection;
}

void alternateLineSpeed(SerialLine &line)
{
    LineSettings settings;
    // Settings that cannot be read leave the speed as it is.
    if (!line.getSettings(settings))
        return;
    const int32_t fast = lineSpeedOf(DeviceModel::Records99);
    const int32_t slow = lineSpeedOf(DeviceModel::Records32);
    settings.baudRate = settings.baudRate == slow ? fast : slow;
    line.setSettings(settings);
}
