#pragma once
// The argument forms the world commands of the scripts share: names, integers,
// result variables "#n" and the operands of the script language.

#include <optional>
#include <string>
#include <string_view>

#include "script/script_line.h"
#include "world/world_commands.h"

// Field k of the line (empty beyond the last field).
std::string_view CommandArg(const TScriptLine& line, int k);

// A variable reference "#n" with n in range, else nullopt.
std::optional<int> VarRef(std::string_view text);

// An integer argument: a number, or "#n" for the value of variable n.
std::optional<int32_t> IntArg(std::string_view text);

// An operand of the script language (the context's evaluator when it has one, else
// as IntArg). nullopt when the text is no operand.
std::optional<int32_t> OperandArg(const TWorldCommandContext& context, std::string_view text);

// The result variable of argument k; an "Err:" line names the command when it is
// not a usable "#n".
std::optional<int> ResultVar(const TScriptLine& line, int k, std::string_view command);
