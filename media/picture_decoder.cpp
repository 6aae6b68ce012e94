/*
 * Turns the bytes of a picture file into a TABitmap: DecodePicture picks a decoder by the leading
 * bytes and turns its failure into a TResourceError. The size limits are shared by the whole
 * program, so a change through SetPictureSizeLimit affects every later check.
 */
#include "media/picture_decoder.h"

#include <cstring>

#include "media/plain_bmp.h"
#include "media/resource_error.h"
#include "platform/common/bmp_decoder.h"

namespace {
int g_max_side = kMaxPictureSide;
uint64_t g_max_pixels = kMaxPicturePixels;
}  // namespace

void SetPictureSizeLimit(int max_side, uint64_t max_pixels) {
    g_max_side = max_side;
    g_max_pixels = max_pixels;
}

int PictureSideLimit() {
    return g_max_side;
}

uint64_t PicturePixelLimit() {
    return g_max_pixels;
}

// Zero sides are refused. The sides are tested before the product, which keeps the multiplication
// from overflowing. With the default limits 8000 x 4000 passes, while 16384 x 16384 has allowed
// sides but too many pixels.
bool PictureSizeAllowed(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= static_cast<uint64_t>(g_max_side) &&
           height <= static_cast<uint64_t>(g_max_side) && width * height <= g_max_pixels;
}

std::string PictureSizeError(uint64_t width, uint64_t height) {
    return "picture size " + std::to_string(width) + " x " + std::to_string(height) +
           " is out of range";
}

TPictureFormat SniffPictureFormat(const uint8_t* data, size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each test checks the size before it touches the bytes, so short or empty data is not read
    // past its end and comes out as Unknown.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return TPictureFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return TPictureFormat::Jpeg;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return TPictureFormat::Bmp;
    return TPictureFormat::Unknown;
}

void MakePixelsOpaque(uint32_t* pixels, size_t count) {
    // Eight pixels at a time in two 128-bit vectors: the plain loop is not
    // vectorised at -O2, and this pass runs over every decoded pixel.
    typedef uint32_t Vector4 __attribute__((vector_size(16)));
    const Vector4 colour_bits = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Vector4 a, b;
        // memcpy lets the pixels start at an address that is not a multiple of 16.
        std::memcpy(&a, pixels + i, sizeof a);
        std::memcpy(&b, pixels + i + 4, sizeof b);
        a &= colour_bits;
        b &= colour_bits;
        std::memcpy(pixels + i, &a, sizeof a);
        std::memcpy(pixels + i + 4, &b, sizeof b);
    }
    // Takes the rest that does not fill a group of eight: of 11 pixels, the last 3.
    for (; i < count; ++i) pixels[i] &= 0x00FFFFFFu;
}

bool DecodeBmpPicture(const uint8_t* data, size_t size, TABitmap& out, std::string& error) {
    // The plain 24-bit reader goes first; whatever it turns down goes to the general decoder,
    // which gets the current limits and supplies the error text.
    if (DecodePlainBmp24(data, size, out)) return true;
    TDecodedBmp bmp;
    if (!DecodeBmp(data, size, g_max_side, g_max_pixels, bmp, error)) return false;
    out.SetSize(bmp.width, bmp.height);
    // The pixels are copied as one block, so both sides must keep their rows in the same order and
    // without gaps.
    if (!bmp.pixels.empty())
        std::memcpy(out.Data(), bmp.pixels.data(), bmp.pixels.size() * sizeof(uint32_t));
    return true;
}

void DecodePicture(const uint8_t* data, size_t size, std::string_view name, TABitmap& out) {
    std::string error;
    bool ok = false;
    switch (SniffPictureFormat(data, size)) {
        case TPictureFormat::Png:
            ok = DecodePng(data, size, out, error);
            break;
        case TPictureFormat::Jpeg:
            ok = DecodeJpeg(data, size, out, error);
            break;
        case TPictureFormat::Bmp:
            ok = DecodeBmpPicture(data, size, out, error);
            break;
        case TPictureFormat::Unknown:
            error = size == 0 ? "the file is empty" : "not a PNG, JPEG or BMP picture";
            break;
    }
    if (!ok) {
        // A failed decoder may leave a partial picture in out; it is emptied so that a caller who
        // catches the error does not show it.
        out.SetSize(0, 0);
        throw TResourceError("picture \"" + std::string(name) + "\": " + error);
    }
}
