#pragma once
// The layout of a ".nsr" archive, shared by the reader (TStorage) and the tool that
// builds archives. All integers are little-endian.
//
//   header (16 bytes) | directory: entry count × 64-byte entries | member data
//
// Member bytes are stored XORed with kArchiveKey.

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "archive records are read by copying their bytes");

constexpr uint8_t kArchiveKey = 0xA5;
constexpr int kArchiveNameMax = 51;

struct TArchiveHeader {
    uint8_t tag[4];  // written as kArchiveTag; the reader ignores it
    int32_t count;   // entry count; 0 or less is an empty archive
    uint8_t reserved[8];
};
static_assert(sizeof(TArchiveHeader) == 16);
static_assert(offsetof(TArchiveHeader, count) == 4);
static_assert(offsetof(TArchiveHeader, reserved) == 8);

struct TArchiveEntry {
    uint8_t name_length;         // 0 … 51
    char name[kArchiveNameMax];  // Shift-JIS, no folder part; the rest is padding
    uint32_t size;               // data size in bytes
    uint32_t offset;             // absolute offset of the data in the file
    uint32_t reserved;
};
static_assert(sizeof(TArchiveEntry) == 64);
static_assert(offsetof(TArchiveEntry, name) == 1);
static_assert(offsetof(TArchiveEntry, size) == 52);
static_assert(offsetof(TArchiveEntry, offset) == 56);
static_assert(offsetof(TArchiveEntry, reserved) == 60);

constexpr uint8_t kArchiveTag[4] = {'T', 'N', 'S', 'R'};
