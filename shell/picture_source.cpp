/*
 * Loads one picture by name into a newly allocated bitmap the caller owns.
 */
#include "shell/picture_source.h"

std::unique_ptr<TStgBitmap> LoadPictureFile(const std::string& name) {
    auto picture = std::make_unique<TStgBitmap>();
    picture->Load(name);
    return picture;
}
