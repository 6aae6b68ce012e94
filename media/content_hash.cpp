/*
 * Feeds input to two 64-bit lanes in 8-byte words and holds back a tail of up to 7 bytes until
 * more arrives. Finish folds that tail and the length into copies of the lanes, leaving the object
 * unchanged.
 */
#include "media/content_hash.h"

#include <cstring>

namespace {

constexpr uint64_t kMulA = 0x9e3779b97f4a7c15ull;
constexpr uint64_t kMulB = 0xc2b2ae3d27d4eb4full;

constexpr uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    x ^= x >> 33;
    return x;
}

}  // namespace

void TContentHash::Word(uint64_t word) {
    // Two lanes with different multipliers and rotations, so that the 128 bits do not
    // collide together.
    a_ = (a_ ^ word) * kMulA;
    a_ = (a_ << 31) | (a_ >> 33);
    b_ = (b_ + word) * kMulB;
    b_ ^= b_ >> 29;
}

void TContentHash::Update(std::string_view bytes) {
    length_ += bytes.size();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t left = bytes.size();
    // Completes a word left over from the previous call first, so the digest does not depend on
    // how the input was split: "abc" then "defgh" equals "abcdefgh".
    while (left > 0 && pending_bytes_ != 0) {
        pending_ |= uint64_t{*p++} << (8 * pending_bytes_);
        --left;
        if (++pending_bytes_ == 8) {
            Word(pending_);
            pending_ = 0;
            pending_bytes_ = 0;
        }
    }
    for (; left >= 8; left -= 8, p += 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        Word(word);
    }
    for (; left > 0; --left) pending_ |= uint64_t{*p++} << (8 * pending_bytes_++);
}

std::array<uint8_t, 16> TContentHash::Finish() const {
    // The tail fills at most 7 bytes, leaving the top byte for its count. That separates a tail of
    // one zero byte from no tail.
    const uint64_t a = Mix(a_ ^ pending_ ^ (uint64_t{static_cast<uint64_t>(pending_bytes_)} << 56));
    const uint64_t b = Mix(b_ + length_ + Mix(pending_));
    std::array<uint8_t, 16> digest{};
    for (int i = 0; i < 8; ++i) {
        digest[i] = static_cast<uint8_t>(a >> (8 * i));
        digest[8 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
    return digest;
}
