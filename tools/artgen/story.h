#pragma once
// The story scene pictures, in three groups that the build runs side by side.
#include "tools/artgen/output.h"

namespace artgen {

void GenerateBackgrounds(const Writer& out);         // pic%05d.jpg
void GenerateThumbnailsAndRules(const Writer& out);  // Thm%05d.jpg, transition rules
void GenerateFigures(const Writer& out);             // std%05d.jpg with masks

}  // namespace artgen
