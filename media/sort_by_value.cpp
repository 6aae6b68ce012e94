/*
 * Each position in turn swaps in any later entry whose key is strictly smaller.
 */
#include "media/sort_by_value.h"

#include <utility>

void TSortByValue::Sort() {
    const size_t n = entries_.size();
    if (n < 2) return;
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i; j < n; ++j)
            if (entries_[j].Key < entries_[i].Key) std::swap(entries_[i], entries_[j]);
}
