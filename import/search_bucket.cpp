/*
 * Keeps a SearchBucket's offers sorted by cost. place does this slot by slot for any width.
 * placeInFour does the same for a width of four with AVX2 vectors, moving each field with one
 * shuffle taken from a table built at compile time for each pair of the offer's slot and the slot
 * that leaves. searchBucketsHaveAvx2 tells at run time whether that path may run.
 */
#include "import/search_bucket.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// placeInFour moves links as 16-bit lanes, so SearchLink must pack into two bytes.
static_assert(sizeof(SearchLink) == 2);

void SearchBucket::place(const SearchOffer &offer, int width)
{
    // A bucket with room grows into slot count; a full one loses its dearest, in the last slot.
    int leaving = count < width ? count : width - 1;
    // |kept - offered| <= nearness as one unsigned comparison
    const auto lowestTwin = static_cast<uint32_t>(offer.predictor - nearness);
    const auto twinSpan = static_cast<uint32_t>(2 * nearness);
    // Example: offer 100 and nearness 3 give lowestTwin 97 and twinSpan 6; a kept 103 gives 6 and
    // is a twin, while a kept 95 wraps to a huge value and is not.
    for (int k = 0; k < count; ++k) {
        if (static_cast<uint32_t>(predictors[static_cast<size_t>(k)]) - lowestTwin <= twinSpan) {
            // Only the first twin found counts: if it costs no more, the offer is dropped;
            // otherwise the twin's slot is the one freed.
            if (costs[static_cast<size_t>(k)] <= offer.cost)
                return;
            leaving = k;
            break;
        }
    }
    auto at = static_cast<size_t>(leaving);
    // Shifting down from the freed slot keeps costs ascending, and an offer equal to a kept cost
    // goes after it. A full bucket with no twin puts the offer in its last slot even when it is
    // dearer, so offers at or above limit must be kept out before this call.
    for (; at > 0 && costs[at - 1] > offer.cost; --at) {
        costs[at] = costs[at - 1];
        predictors[at] = predictors[at - 1];
        links[at] = links[at - 1];
    }
    costs[at] = offer.cost;
    predictors[at] = offer.predictor;
    links[at] = offer.link;
    if (leaving == count)
        ++count;
    if (count == width)
        limit = costs[static_cast<size_t>(width - 1)];
}

#if defined(__x86_64__)

namespace {

// After the twin or the dearest leaves from slot `leaving` and the offer
// goes in at slot `at` (at <= leaving), slot j holds what was in slot
// shiftedFrom(j).
constexpr int shiftedFrom(int j, int at, int leaving)
{
    // Example: at 1 and leaving 3 give slots 0 and 1 their own contents (slot 1 then takes the
    // offer), slot 2 the old slot 1 and slot 3 the old slot 2.
    return j > at && j <= leaving ? j - 1 : j;
}

// The shuffles and blends of placeInFour for one slot of the offer and one
// slot that leaves.
struct FourWideMove {
    std::array<int32_t, 8> costLanes{};       // 32-bit lanes, for _mm256_permutevar8x32_epi32
    std::array<uint8_t, 16> predictorBytes{}; // for _mm_shuffle_epi8
    std::array<uint8_t, 16> linkBytes{};
    std::array<int64_t, 4> costSlot{}; // all ones in the offer's slot
    std::array<int32_t, 4> predictorSlot{};
    std::array<int16_t, 8> linkSlot{};
};

// [at][leaving], at <= leaving
constexpr std::array<std::array<FourWideMove, 4>, 4> kFourWideMoves = [] {
    std::array<std::array<FourWideMove, 4>, 4> moves{};
    for (int at = 0; at < 4; ++at) {
        for (int leaving = at; leaving < 4; ++leaving) {
            FourWideMove &move = moves[at][leaving];
            for (int j = 0; j < 4; ++j) {
                const int from = shiftedFrom(j, at, leaving);
                // Each 64-bit cost is two 32-bit lanes for the AVX2 permute, so slot from becomes
                // lanes 2*from and 2*from+1.
                move.costLanes[2 * j] = 2 * from;
                move.costLanes[2 * j + 1] = 2 * from + 1;
                for (int byte = 0; byte < 4; ++byte)
                    move.predictorBytes[4 * j + byte] = static_cast<uint8_t>(4 * from + byte);
                for (int byte = 0; byte < 2; ++byte)
                    move.linkBytes[2 * j + byte] = static_cast<uint8_t>(2 * from + byte);
            }
            // -1 sets every byte's high bit, which is what the blendv instructions test when they
            // take the offer into that slot.
            move.costSlot[at] = -1;
            move.predictorSlot[at] = -1;
            move.linkSlot[at] = -1;
        }
    }
    return moves;
}();

template <typename Vector, typename Array>
[[gnu::target("avx2"), gnu::always_inline]] inline Vector loaded(const Array &array)
{
    Vector vector;
    static_assert(sizeof(Array) >= sizeof(vector));
    std::memcpy(&vector, array.data(), sizeof(vector));
    return vector;
}

template <typename Array, typename Vector>
[[gnu::target("avx2"), gnu::always_inline]] inline void store(Array &array, Vector vector)
{
    static_assert(sizeof(Array) >= sizeof(vector));
    std::memcpy(array.data(), &vector, sizeof(vector));
}

} // namespace

// Does what place() does for a width of four: finds the twin among the
// predictors and the offer's slot among the costs with one comparison
// each, then moves every field at once.
[[gnu::target("avx2")]] void SearchBucket::placeInFour(const SearchOffer &offer)
{
    int leaving = count < 4 ? count : 3;
    const auto kept = loaded<__m128i>(predictors);
    const __m128i apart = _mm_abs_epi32(_mm_sub_epi32(kept, _mm_set1_epi32(offer.predictor)));
    const __m128i near = _mm_cmpgt_epi32(_mm_set1_epi32(nearness + 1), apart);
    // One bit per 32-bit lane, masked to the filled slots; the lowest set bit is the first twin,
    // as place would find it.
    const unsigned twins =
        static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(near))) & ((1U << count) - 1);
    if (twins != 0) {
        const int twin = std::countr_zero(twins);
        if (costs[static_cast<size_t>(twin)] <= offer.cost)
            return;
        leaving = twin;
    }
    const auto keptCosts = loaded<__m256i>(costs);
    const __m256i offered = _mm256_set1_epi64x(offer.cost);
    const auto dearer = static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(keptCosts, offered))));
    // Since the costs are sorted, the slots below leaving that are not dearer than the offer give
    // its place. Example: a full bucket with costs 10, 20, 30, 40, no twin and offer 25 gives
    // leaving 3, dearer 0b1100 and at 2, ending as 10, 20, 25, 30.
    const auto at = static_cast<size_t>(std::popcount(~dearer & ((1U << leaving) - 1)));
    const FourWideMove &move = kFourWideMoves[at][static_cast<size_t>(leaving)];

    store(costs, _mm256_blendv_epi8(
                     _mm256_permutevar8x32_epi32(keptCosts, loaded<__m256i>(move.costLanes)),
                     offered, loaded<__m256i>(move.costSlot)));
    store(predictors,
          _mm_blendv_epi8(_mm_shuffle_epi8(kept, loaded<__m128i>(move.predictorBytes)),
                          _mm_set1_epi32(offer.predictor), loaded<__m128i>(move.predictorSlot)));
    const auto keptLinks = loaded<__m128i>(links);
    store(links, _mm_blendv_epi8(_mm_shuffle_epi8(keptLinks, loaded<__m128i>(move.linkBytes)),
                                 _mm_set1_epi16(std::bit_cast<int16_t>(offer.link)),
                                 loaded<__m128i>(move.linkSlot)));
    if (leaving == count)
        ++count;
    if (count == 4)
        limit = costs[3];
}

bool searchBucketsHaveAvx2()
{
    // placeInFour is compiled for AVX2 whatever the build targets, so it may be called only when
    // this gives true.
    return __builtin_cpu_supports("avx2");
}

#else

void SearchBucket::placeInFour(const SearchOffer &offer)
{
    // Without x86-64, a four-wide bucket uses the general loop.
    place(offer, 4);
}

bool searchBucketsHaveAvx2()
{
    return false;
}

#endif
