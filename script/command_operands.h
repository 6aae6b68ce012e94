#pragma once
// Which fields of a scene command its handler reads as operands (EvalOperand: #n,
// #n+k, @query or a plain integer; a plain -5 is none). The script checker tests
// these fields with the interpreter's own EvalOperand, so a line it passes does not
// fail in the game; a test of the scene mode holds the table to what the handlers
// really read.

#include <cstdint>
#include <string_view>

struct TCommandOperands {
    std::string_view Name;
    uint16_t Required = 0;  // bit n: field n is always read
    uint16_t Optional = 0;  // bit n: field n is read when it is not empty
};

// The entry for a command name (upper case), or nil for a command without operands.
const TCommandOperands* FindCommandOperands(std::string_view name);
