/*
 * Reads the arguments of script commands: a field is fetched by number, then taken as a variable
 * reference, an integer or an operand, and nullopt tells the caller that the text did not fit.
 */
#include "world/command_args.h"

#include "media/log.h"
#include "script/script_text.h"
#include "script/script_vars.h"

std::string_view CommandArg(const TScriptLine& line, int k) {
    return k < kScriptFieldCount ? line.Field(k) : std::string_view();
}

std::optional<int> VarRef(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    const auto n = ParseScriptInt(text.substr(1));
    if (!n || *n < 0 || *n >= kScriptVarCount) return std::nullopt;
    return *n;
}

std::optional<int32_t> IntArg(std::string_view text) {
    if (const auto var = VarRef(text)) return ScriptVars[*var];
    return ParseScriptInt(text, true);
}

std::optional<int32_t> OperandArg(const TWorldCommandContext& context, std::string_view text) {
    // The evaluator's answer is final; a nullopt from it is not retried as a plain integer.
    if (context.Operand) return context.Operand(text);
    return IntArg(text);
}

std::optional<int> ResultVar(const TScriptLine& line, int k, std::string_view command) {
    const auto var = VarRef(CommandArg(line, k));
    if (!var) LogError("Bad Result Variable @ " + std::string(command));
    return var;
}
