#pragma once
// SHA-256 of a byte sequence, fed in pieces (the save files' scenario digest).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class TSha256 {
  public:
    TSha256();
    void Update(std::string_view bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    std::array<uint8_t, 32> Finish();

  private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> buffer_{};
    size_t buffered_ = 0;
    uint64_t length_ = 0;
};
