/*
 * Describes one area record byte for byte and converts its length-prefixed strings. The struct is
 * packed and its gaps are spelled out as members, and the assertions tie the size and the main
 * offsets to fixed values, so a shifted field stops the build. Text goes in and out through
 * SetShortString and GetShortString, which keep the length byte and the buffer in step.
 */
#pragma once
// The image of one area record as AreaInfo.dat stores it: 200 of these back to back.
// Strings are one length byte followed by up to 32 bytes of Shift-JIS text.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

namespace campaign {

// The integers lie in the host's byte order, so the struct's bytes match the file only on such a
// machine.
static_assert(std::endian::native == std::endian::little, "the record image is little-endian");

#pragma pack(push, 1)
// The text has no terminator; only length tells where it ends.
struct ShortString32 {
    uint8_t length;
    char text[32];
};

struct AreaRecordImage {
    ShortString32 name;
    ShortString32 owner_name;
    ShortString32 slot_spec[5];
    // Packing adds no gaps by itself. The strings before this end at 7 × 33 = 231, so this byte
    // brings the next integer to 232, a multiple of four.
    uint8_t pad0;
    int32_t neighbour_count;
    int32_t island_link_count;
    int32_t sea_neighbour_last;
    ShortString32 neighbour_names[13];
    // Fills the same role after 13 × 33 = 429 bytes of names: 0x0f4 + 429 + 3 = 0x2a4.
    uint8_t pad1[3];
    int32_t neighbour_index[13];
    int32_t neighbour_value[13];
    ShortString32 land_connect[12];
    uint8_t unused0[36];
    int32_t arrows[13][3];  // x, picture number, y
    uint8_t unused1[104];
    int32_t area_work;
    int32_t map_x, map_y, map_x2, map_y2, area_param7, area_param8;
    uint8_t unused2[8];
    int32_t owner_index;
    int32_t cold_area;
    int32_t level_bonus;
    int32_t area_param380;
    int32_t weather;
    int32_t visible;
    int32_t climate;
    uint8_t unused3[56];
};
#pragma pack(pop)

static_assert(sizeof(ShortString32) == 33);
static_assert(sizeof(AreaRecordImage) == 1592);
static_assert(offsetof(AreaRecordImage, owner_name) == 0x021);
static_assert(offsetof(AreaRecordImage, slot_spec) == 0x042);
static_assert(offsetof(AreaRecordImage, neighbour_count) == 0x0e8);
static_assert(offsetof(AreaRecordImage, island_link_count) == 0x0ec);
static_assert(offsetof(AreaRecordImage, sea_neighbour_last) == 0x0f0);
static_assert(offsetof(AreaRecordImage, neighbour_names) == 0x0f4);
static_assert(offsetof(AreaRecordImage, neighbour_index) == 0x2a4);
static_assert(offsetof(AreaRecordImage, neighbour_value) == 0x2d8);
static_assert(offsetof(AreaRecordImage, land_connect) == 0x30c);
static_assert(offsetof(AreaRecordImage, arrows) == 0x4bc);
static_assert(offsetof(AreaRecordImage, area_work) == 0x5c0);
static_assert(offsetof(AreaRecordImage, map_x) == 0x5c4);
static_assert(offsetof(AreaRecordImage, area_param8) == 0x5d8);
static_assert(offsetof(AreaRecordImage, owner_index) == 0x5e4);
static_assert(offsetof(AreaRecordImage, cold_area) == 0x5e8);
static_assert(offsetof(AreaRecordImage, weather) == 0x5f4);
static_assert(offsetof(AreaRecordImage, climate) == 0x5fc);

constexpr int kAreaRecordCount = 200;
constexpr size_t kAreaInfoSize = sizeof(AreaRecordImage) * kAreaRecordCount;
static_assert(kAreaInfoSize == 318400);

// Stores Shift-JIS text, cut to 32 bytes.
inline void SetShortString(ShortString32& field, const std::string& sjis) {
    const size_t n = sjis.size() < 32 ? sjis.size() : 32;
    // Clearing first removes the tail of a longer earlier text, so equal strings give equal bytes.
    field = ShortString32{};
    field.length = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i) field.text[i] = sjis[i];
}

inline std::string GetShortString(const ShortString32& field) {
    // A length byte can hold up to 255; the limit keeps the read inside text.
    const size_t n = field.length < 32 ? field.length : 32;
    return std::string(field.text, n);
}

}  // namespace campaign
