#pragma once
// Where the shell gets a picture file by name: the resource loader (TStgBitmap.Load,
// loose file first, then the archives) once the resources are set up. The loader is
// installed by the program at start-up; a test installs its own.

#include <functional>
#include <memory>
#include <string>

#include "shell/abitmap.h"

using TPictureFileLoader = std::function<std::unique_ptr<TABitmap>(const std::string& name)>;

void SetPictureFileLoader(TPictureFileLoader loader);
// Loads the picture file `name`. Without a loader, or when the loader finds nothing,
// logs "Err:" and answers an empty picture, so that a missing picture never leaves a
// sprite pointing at nothing.
std::unique_ptr<TABitmap> LoadPictureFile(const std::string& name);
