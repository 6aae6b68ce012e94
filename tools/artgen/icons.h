#pragma once
// The program's icons: the emblem on a transparent ground, for the desktop entry
// (tarvex-48.png, tarvex-128.png, tarvex-256.png) and the window (AppIcon.png, 64 px,
// packed into Graph.nsr).

#include <string>

namespace artgen {

void GenerateIcons(const std::string& folder);

}  // namespace artgen
