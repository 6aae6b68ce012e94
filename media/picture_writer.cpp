/*
 * Turns a picture into the bytes of a PNG, JPEG or BMP file in memory, row by row, and can then
 * write them to disk. Each Save function runs its Encode function into a local buffer and calls
 * WriteFileSafely only with a finished result, so a failed encoding leaves an existing file as it
 * was. PNG and JPEG rows are built in the order red, green, blue, BMP rows in the order blue,
 * green, red.
 */
#include "media/picture_writer.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "platform/common/safe_file.h"

namespace {

// libpng hands over its output in pieces; appending them in order builds the file in the vector
// that EncodePng gave to png_set_write_fn.
void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void PngFlush(png_structp) {}

}  // namespace

bool EncodePng(const TABitmap& picture, std::vector<unsigned char>& out, bool keep_transparency) {
    out.clear();
    if (picture.Empty()) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    const int channels = keep_transparency ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(picture.Width()) * channels);
    // A libpng error in a later call jumps back here with a non-zero value, and the structures are
    // freed before returning false. The row buffer is made above this line so that the jump does
    // not skip its destructor. By then out may hold part of a file, so callers must go by the
    // result.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, PngWriteToVector, PngFlush);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), 8,
                 keep_transparency ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height(); ++y) {
        const uint32_t* src = picture.Scanline(y);
        unsigned char* dst = row.data();
        for (int x = 0; x < picture.Width(); ++x) {
            *dst++ = PixelRed(src[x]);
            *dst++ = PixelGreen(src[x]);
            *dst++ = PixelBlue(src[x]);
            if (keep_transparency)
                *dst++ = static_cast<unsigned char>(255 - PixelTransparency(src[x]));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool EncodeJpeg(const TABitmap& picture, int quality, std::vector<unsigned char>& out,
                bool rgb_colour_space) {
    out.clear();
    if (picture.Empty()) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself and enlarges it as needed.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
    cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // This must follow jpeg_set_defaults, which picks YCbCr for RGB input and would overwrite the
    // choice.
    if (rgb_colour_space) jpeg_set_colorspace(&cinfo, JCS_RGB);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(picture.Width()) * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* src = picture.Scanline(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < picture.Width(); ++x) {
            row[x * 3] = PixelRed(src[x]);
            row[x * 3 + 1] = PixelGreen(src[x]);
            row[x * 3 + 2] = PixelBlue(src[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress. jpeg_destroy_compress does not
    // release the buffer, so it is copied here and freed separately below.
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return true;
}

void EncodeBmp(const TABitmap& picture, std::vector<unsigned char>& out) {
    const uint32_t width = static_cast<uint32_t>(picture.Width());
    const uint32_t height = static_cast<uint32_t>(picture.Height());
    // Each BMP row is padded to a multiple of 4 bytes: width 5 needs 15 bytes and gets 16. The
    // padding keeps the zeros that assign writes below.
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t image_size = stride * height;
    out.assign(54 + image_size, 0);
    // BMP fields are stored low byte first, whatever the machine's own byte order: 0x1234 becomes
    // 34 12.
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = v & 0xFF;
        out[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, 54 + image_size);
    // Pixels start after the 14-byte file header and the 40-byte info header, 54 bytes in all.
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);  // positive height: rows stored bottom-up
    put16(26, 1);
    put16(28, 24);
    put32(34, image_size);
    put32(38, 2835);
    put32(42, 2835);
    for (uint32_t y = 0; y < height; ++y) {
        // The last picture row goes first: with height 3, file row 0 takes picture row 2.
        const uint32_t* src = picture.Scanline(static_cast<int>(height - 1 - y));
        unsigned char* dst = out.data() + 54 + static_cast<size_t>(y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            dst[x * 3] = PixelBlue(src[x]);
            dst[x * 3 + 1] = PixelGreen(src[x]);
            dst[x * 3 + 2] = PixelRed(src[x]);
        }
    }
}

bool SavePng(const TABitmap& picture, const std::string& path, std::string* error,
             bool keep_transparency) {
    std::vector<unsigned char> bytes;
    if (!EncodePng(picture, bytes, keep_transparency)) {
        if (error) *error = "cannot encode PNG for " + path;
        return false;
    }
    return WriteFileSafely(path, bytes, error);
}

bool SaveJpeg(const TABitmap& picture, const std::string& path, int quality, std::string* error,
              bool rgb_colour_space) {
    std::vector<unsigned char> bytes;
    if (!EncodeJpeg(picture, quality, bytes, rgb_colour_space)) {
        if (error) *error = "cannot encode JPEG for " + path;
        return false;
    }
    return WriteFileSafely(path, bytes, error);
}

bool SaveBmp(const TABitmap& picture, const std::string& path, std::string* error) {
    std::vector<unsigned char> bytes;
    EncodeBmp(picture, bytes);
    return WriteFileSafely(path, bytes, error);
}
