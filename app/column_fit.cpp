#include "app/column_fit.h"

#include <algorithm>

namespace {

struct Needs {
    int stored = 0; // with the stored gaps
    int slack = 0;  // what the gaps can give up
};

Needs needsOf(std::span<const ColumnSlot> slots)
{
    Needs needs;
    for (const ColumnSlot &slot : slots) {
        needs.stored += slot.gap + slot.height;
        needs.slack += slot.gap - slot.leastGap;
    }
    return needs;
}

// The gaps of a column short of missing pixels, which its slack covers.
std::vector<int> shrunkGaps(std::span<const ColumnSlot> slots, int missing, int slack)
{
    std::vector<int> gaps;
    int given = 0;
    for (const ColumnSlot &slot : slots) {
        const int share = slack > 0 ? (slot.gap - slot.leastGap) * missing / slack : 0;
        gaps.push_back(slot.gap - share);
        given += share;
    }
    // What rounding left over comes from the first gaps that can still give.
    for (size_t i = 0; i < gaps.size() && given < missing; ++i) {
        if (gaps[i] > slots[i].leastGap) {
            --gaps[i];
            ++given;
        }
    }
    return gaps;
}

} // namespace

std::optional<std::vector<ColumnPlace>> fitColumn(std::span<const ColumnSlot> slots, int top,
                                                  int bottom)
{
    const Needs needs = needsOf(slots);
    const int spare = (bottom - top) - needs.stored;
    if (-spare > needs.slack)
        return std::nullopt;
    std::vector<int> gaps;
    if (spare < 0) {
        gaps = shrunkGaps(slots, -spare, needs.slack);
    } else {
        for (const ColumnSlot &slot : slots)
            gaps.push_back(slot.gap);
    }
    int extra = std::max(spare, 0);
    std::vector<ColumnPlace> places;
    int y = top;
    for (size_t i = 0; i < slots.size(); ++i) {
        int height = slots[i].height;
        if (slots[i].stretches) {
            height += extra;
            extra = 0;
        }
        y += gaps[i];
        places.push_back({y, height});
        y += height;
    }
    return places;
}
