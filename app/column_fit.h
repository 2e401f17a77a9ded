#pragma once

#include <optional>
#include <span>
#include <vector>

// One control of a column laid out from top to bottom: its height and the
// room above it, as stored and at the least.
struct ColumnSlot {
    int height = 0;
    int gap = 0;            // the room above it in the stored layout
    int leastGap = 0;       // the least room above it in a short column
    bool stretches = false; // takes the room the column has to spare
};

struct ColumnPlace {
    int top = 0;
    int height = 0;
};

// Places the slots between top and bottom: with their stored gaps where the
// room allows, the room to spare going to the first stretching slot; in a
// short column every gap gives up its share of what is missing, in
// proportion to what it can give. Nothing when even the least gaps leave
// too little room.
std::optional<std::vector<ColumnPlace>> fitColumn(std::span<const ColumnSlot> slots, int top,
                                                  int bottom);
