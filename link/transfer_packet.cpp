#include "link/transfer_packet.h"

#include <algorithm>
#include <cstring>

namespace {

// The sum of the bytes modulo 256, taken eight at a time: a word's even and
// odd bytes add up in 16-bit lanes of their own, and 256 words of FF bytes
// fill a lane to 65,280 at most, so a run of 256 words never carries over.
uint8_t byteSum(std::span<const uint8_t> bytes)
{
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FF;
    constexpr size_t kWordsPerRun = 256;
    // Only the lanes' low bytes count; their four sums then fit the top lane.
    const auto lanesSum = [](uint64_t lanes) {
        return uint32_t(((lanes & kLowBytes) * 0x0001000100010001) >> 48);
    };
    uint32_t sum = 0;
    while (bytes.size() >= sizeof(uint64_t)) {
        const size_t words = std::min(bytes.size() / sizeof(uint64_t), kWordsPerRun);
        uint64_t even = 0;
        uint64_t odd = 0;
        for (size_t i = 0; i < words; ++i) {
            uint64_t word;
            std::memcpy(&word, bytes.data() + i * sizeof word, sizeof word);
            even += word & kLowBytes;
            odd += (word >> 8) & kLowBytes;
        }
        sum += lanesSum(even) + lanesSum(odd);
        bytes = bytes.subspan(words * sizeof(uint64_t));
    }
    for (const uint8_t byte : bytes)
        sum += byte;
    return uint8_t(sum);
}

} // namespace

void buildPacket(ProtocolVariant protocol, uint32_t sequence, std::span<const uint8_t> block,
                 std::span<uint8_t> packet)
{
    packet[0] = wire::kStart;
    if (protocol == ProtocolVariant::ShortBlock) {
        packet[1] = static_cast<uint8_t>(sequence);
        packet[2] = static_cast<uint8_t>(255 - packet[1]);
    } else {
        packet[1] = static_cast<uint8_t>(sequence);
        packet[2] = static_cast<uint8_t>(sequence >> 8);
    }
    std::copy(block.begin(), block.end(), packet.begin() + 3);

    const auto sum = static_cast<uint8_t>(packet[0] + packet[1] + packet[2] + byteSum(block));
    packet[block.size() + 3] =
        protocol == ProtocolVariant::ShortBlock ? sum : static_cast<uint8_t>(-sum);
}
