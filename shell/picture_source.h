#pragma once
// The pictures of the shell's image lists come from the resource loader: the loose
// file in "graph\\" first, then the archives (TStgBitmap.Load).

#include <memory>
#include <string>

#include "media/stg_bitmap.h"

// Loads the picture file `name`. A missing picture becomes the loader's placeholder
// (with an "Err:" line), so a sprite never points at nothing.
std::unique_ptr<TStgBitmap> LoadPictureFile(const std::string& name);
