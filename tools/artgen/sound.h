#pragma once
// The kit's sounds: synthesised effects (WAV) and music and voices (Ogg Vorbis),
// all 44 100 Hz stereo.
#include <string>

#include "tools/artgen/output.h"

namespace artgen {

void GenerateEffects(const Writer& out);
// Music from the track descriptions content/art/music/BGM##.txt.
void GenerateMusic(const Writer& out, const std::string& source_folder);

}  // namespace artgen
