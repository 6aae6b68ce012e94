#include "shell/picture_source.h"

#include "media/log.h"

namespace {
TPictureFileLoader& Loader() {
    static TPictureFileLoader loader;
    return loader;
}
}  // namespace

void SetPictureFileLoader(TPictureFileLoader loader) {
    Loader() = std::move(loader);
}

std::unique_ptr<TABitmap> LoadPictureFile(const std::string& name) {
    std::unique_ptr<TABitmap> picture;
    if (Loader()) picture = Loader()(name);
    if (!picture) {
        LogError("picture not found: " + name);
        picture = std::make_unique<TABitmap>();
    }
    return picture;
}
