/*
 * Loads through a local string list; a failed load becomes an empty optional.
 */
#include "script/script_source.h"

#include "media/stg_string_list.h"

std::optional<std::vector<std::string>> LoadScriptSource(std::string_view name) {
    TStgStringList list;
    if (!list.Load(name)) return std::nullopt;
    return std::move(list.Lines());
}
