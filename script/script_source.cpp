#include "script/script_source.h"

#include <fstream>
#include <iterator>

#include "script/script_text.h"

std::optional<std::vector<std::string>> LoadScriptSource(std::string_view name) {
    std::ifstream file("text/" + std::string(name), std::ios::binary);
    if (!file) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return SplitTextLines(bytes);
}
