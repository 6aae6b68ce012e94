/*
 * Weights become running totals, so a pick only has to find the interval that holds one drawn
 * number.
 */
#include "media/list_random.h"

#include "media/random.h"

void TListRandom::Add(int32_t item, int32_t weight) {
    Items.push_back(item);
    // Summed as unsigned so that extreme weights wrap instead of overflowing.
    Bounds.push_back(
        static_cast<int32_t>(static_cast<uint32_t>(weight) + static_cast<uint32_t>(Bounds.back())));
}

int32_t TListRandom::Pick() const {
    const int32_t a = Random(Bounds.back());
    const int32_t fallback = Items.size() == 1 ? Items[0] : -1;
    // Weights 2, 0, 3 give bounds 0, 2, 2, 5: a draw of 2 skips the empty interval and picks the
    // third item.
    for (size_t i = 0; i + 1 < Items.size(); ++i)
        if (Bounds[i] <= a && a < Bounds[i + 1]) return Items[i + 1];
    return fallback;
}
