/*
 * Holds a fixed table of commands and the fields they read as operands, packed as bit masks, and
 * looks entries up by name.
 */
#include "script/command_operands.h"

#include <array>

namespace {

// F(2) | F(3) is 4 | 8 = 12.
constexpr uint16_t F(int n) {
    return static_cast<uint16_t>(1u << n);
}

// The size is explicit, so a new entry needs it raised.
constexpr std::array<TCommandOperands, 15> kCommandOperands = {{
    {"DISPLAYMSGG", F(1)},
    {"DRAWFADEBG", F(2) | F(3)},
    {"DRAWFADESS", F(2) | F(3)},
    {"DRAWFADESTD", F(2)},
    {"ERASESPR", F(1)},
    // The second layer (fields 4 to 6) fades only when field 4 is given.
    {"FADE", F(1) | F(2) | F(3), F(4) | F(5) | F(6)},
    {"GETSYSFLAG", F(2)},
    {"MOVESPR", F(1) | F(2) | F(3)},
    {"PLAYBGM", F(1)},
    {"SCREENFLASH", F(1) | F(2)},
    {"SCREENSHAKE", F(1)},
    {"SETMESFRMXY", F(1) | F(2)},
    {"SETSPRITEXY", F(1) | F(2) | F(3)},
    {"SETSYSFLAG", F(1) | F(2)},
    {"WAIT", F(1)},
}};

}  // namespace

// Matches exactly, case included; the pointer stays valid throughout the program.
const TCommandOperands* FindCommandOperands(std::string_view name) {
    for (const TCommandOperands& entry : kCommandOperands)
        if (entry.Name == name) return &entry;
    return nullptr;
}
