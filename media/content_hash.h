#pragma once
// A 128-bit hash of a byte sequence fed in pieces, to notice that files changed (the
// save files' scenario digest). It is fast, not cryptographic: it tells changed
// data apart, it does not stand against someone forging a collision.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class TContentHash {
  public:
    void Update(std::string_view bytes);
    // The hash of everything fed so far (the object can be fed on afterwards).
    std::array<uint8_t, 16> Finish() const;

  private:
    void Word(uint64_t word);

    uint64_t a_ = 0x243f6a8885a308d3ull;
    uint64_t b_ = 0x13198a2e03707344ull;
    uint64_t pending_ = 0;
    int pending_bytes_ = 0;
    uint64_t length_ = 0;
};
