/*
 * Checks buildPacket byte by byte. A short-block packet is a 0x01 header, the block number and its
 * complement, 128 data bytes and a one-byte sum. A page-block packet carries a 16-bit counter, low
 * byte first, and ends with a byte that makes the whole packet sum to zero. The checksum must also
 * match a plain byte sum at every block length.
 */
#include "link/transfer_packet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Sizes the buffer with packetSizeOf for the block's length, so buildPacket fills exactly the
// bytes the protocol puts around it: 128 data bytes give 132.
std::vector<uint8_t> packetOf(ProtocolVariant protocol, uint32_t sequence,
                              std::vector<uint8_t> block)
{
    std::vector<uint8_t> packet(packetSizeOf(static_cast<int>(block.size())));
    buildPacket(protocol, sequence, block, packet);
    return packet;
}

} // namespace

TEST(TransferPacket, ShortBlockCarriesNumberComplementAndDataSum)
{
    const auto zeros = packetOf(ProtocolVariant::ShortBlock, 1, std::vector<uint8_t>(128, 0x00));
    ASSERT_EQ(zeros.size(), 132u);
    EXPECT_EQ(zeros[0], 0x01);
    EXPECT_EQ(zeros[1], 0x01);
    EXPECT_EQ(zeros[2], 0xFE);
    EXPECT_EQ(zeros[131], 0x00);

    const auto ones = packetOf(ProtocolVariant::ShortBlock, 1, std::vector<uint8_t>(128, 0xFF));
    // 128 × 0xFF = 32640 = 0x7F80, and only the low byte 0x80 is kept.
    EXPECT_EQ(ones[131], 0x80);

    const auto wrapped =
        packetOf(ProtocolVariant::ShortBlock, 256, std::vector<uint8_t>(128, 0x01));
    // Only the low 8 bits of 256 go out: number 0x00, complement 0xFF. The header always sums to
    // 256 (1 + n + 255 − n), so the data alone set the last byte: 128 × 1 = 0x80.
    EXPECT_EQ(wrapped[1], 0x00);
    EXPECT_EQ(wrapped[2], 0xFF);
    EXPECT_EQ(wrapped[131], 0x80);
}

TEST(TransferPacket, PageBlockCounterIsLowByteFirstAndTheWholePacketSumsToZero)
{
    const auto zeros = packetOf(ProtocolVariant::PageBlock, 0, std::vector<uint8_t>(1056, 0x00));
    ASSERT_EQ(zeros.size(), 1060u);
    EXPECT_EQ(zeros[1], 0x00);
    EXPECT_EQ(zeros[2], 0x00);
    // The header byte 0x01 with a zero counter and zero data sums to 1, so the final 0xFF brings
    // the packet's total to 256.
    EXPECT_EQ(zeros[1059], 0xFF);

    std::vector<uint8_t> data(1056);
    // The values run 7, 8, … and wrap past 255, so the data sum is far from zero and the final
    // byte has to balance it.
    std::iota(data.begin(), data.end(), 7);
    // 0x10102 keeps its low 16 bits, 0x0102, sent as 0x02 then 0x01.
    const auto counted = packetOf(ProtocolVariant::PageBlock, 0x10102, data);
    EXPECT_EQ(counted[1], 0x02);
    EXPECT_EQ(counted[2], 0x01);
    EXPECT_EQ(std::accumulate(counted.begin(), counted.end(), 0u) % 256, 0u);
}

// The checksum adds eight bytes at a time: every length's tail, and full
// runs of FF bytes, must come out as the byte-by-byte sum.
TEST(TransferPacket, ChecksumIsTheByteSumAtEveryLength)
{
    // A fixed seed makes the random blocks the same on every run.
    std::mt19937 random(16);
    for (const int size : {1, 7, 8, 9, 127, 128, 1056, 2047, 2048, 2049, 4100}) {
        for (const bool full : {true, false}) {
            // All-FF blocks give the largest value in every byte, where carries between the
            // eight-byte additions matter most.
            std::vector<uint8_t> block(size_t(size), 0xFF);
            if (!full)
                std::ranges::generate(block, [&] { return uint8_t(random()); });
            const auto packet = packetOf(ProtocolVariant::ShortBlock, 0x35, block);
            // Sums every byte before the checksum, header included; since the header sums to 256,
            // this equals the data's own sum.
            const unsigned expected = std::accumulate(packet.begin(), packet.end() - 1, 0u) % 256;
            EXPECT_EQ(packet.back(), expected) << size << (full ? " bytes of FF" : " random bytes");
        }
    }
}
