#pragma once
// Length-prefixed strings inside the world records: one length byte, then up to
// Capacity bytes of Shift-JIS text. The records are images of data and save files,
// so the length byte is never trusted: a value beyond the capacity reads as the
// capacity. Writing cuts the text to the capacity in bytes, as the files expect.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int Capacity>
struct TShortString {
    static_assert(Capacity > 0 && Capacity < 256);
    uint8_t Length;
    char Text[Capacity];

    std::string_view View() const {
        return std::string_view(Text, std::min<int>(Length, Capacity));
    }
    std::string Str() const { return std::string(View()); }
    void Set(std::string_view text) {
        const size_t n = std::min<size_t>(text.size(), Capacity);
        if (n > 0) std::memcpy(Text, text.data(), n);
        Length = static_cast<uint8_t>(n);
    }
    // Empties the field and zeroes the unused bytes (fresh records are all zero).
    void Clear() {
        Length = 0;
        std::memset(Text, 0, Capacity);
    }
    bool operator==(std::string_view text) const { return View() == text; }
};

using TString32 = TShortString<32>;
static_assert(sizeof(TString32) == 33 && alignof(TString32) == 1);
static_assert(sizeof(TShortString<15>) == 16);
static_assert(sizeof(TShortString<40>) == 41);
