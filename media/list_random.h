#pragma once
// TListRandom: a weighted random choice among items, drawn with Random. An item
// of weight 0 is never chosen; a list whose weights are all 0 answers -1; an empty
// list answers 0.

#include <cstddef>
#include <cstdint>
#include <vector>

class TListRandom {
  public:
    TListRandom() : Items{0}, Bounds{0} {}

    void Add(int32_t item, int32_t weight);
    int32_t Pick() const;
    int Count() const { return static_cast<int>(Items.size()) - 1; }

    // Items[0] and Bounds[0] are the sentinel 0; Bounds[i] is the sum of the
    // weights of items 1 … i (32-bit, wrapping).
    std::vector<int32_t> Items;
    std::vector<int32_t> Bounds;
};
