#pragma once
// The interface pictures listed in content/art/interface.tsv.
#include <string>

#include "tools/artgen/output.h"

namespace artgen {

void GenerateInterface(const Writer& out, const std::string& source_folder);

}  // namespace artgen
