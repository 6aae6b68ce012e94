// PNG through libpng's simplified reading interface, which keeps libpng's error
// handling (longjmp) inside the library: a damaged file only returns failure.
#include <png.h>

#include <cstring>

#include "media/picture_decoder.h"

bool DecodePng(const uint8_t* data, size_t size, TABitmap& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        return false;
    }
    if (!PictureSizeAllowed(image.width, image.height)) {
        error = PictureSizeError(image.width, image.height);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    out.SetSize(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, out.Data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // The fourth byte is transparency in our pictures; decoded pictures are opaque.
    MakePixelsOpaque(out.Data(), static_cast<size_t>(out.Width()) * out.Height());
    return true;
}
