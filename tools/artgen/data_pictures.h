#pragma once
// Pictures named from the game data: arms icons and illustrations (by PicName),
// installation icons (by type name), camp flags, emblems and short names. Files not
// given are skipped; the empty production place and the vacant lot always exist.
#include <string>

#include "tools/artgen/output.h"

namespace artgen {

void GenerateDataPictures(const Writer& out, const std::string& source_folder,
                          const std::string& arms_csv, const std::string& inst_csv,
                          const std::string& camp_csv);

}  // namespace artgen
