/*
 * Checks how encoded pictures become bitmaps: CMYK inks turned into RGB, transparency dropped, and
 * oversized pictures refused. Inputs are encoded in memory, by libjpeg or by the project's own
 * writers, and handed straight to the decoder. The size limit is a process-wide setting, so the
 * test that lowers it also puts it back.
 */
#include "media/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "media/picture_writer.h"
#include "media/resource_error.h"

namespace {

// A flat CMYK JPEG, as print tools write them (Adobe marker: inverted inks).
std::vector<uint8_t> CmykJpeg(int w, int h, const uint8_t cmyk[4]) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard handler ends the process on an error, so no return codes are checked
    // here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null makes libjpeg allocate the buffer with malloc. Pointer and size are final
    // after jpeg_finish_compress, and the caller frees the buffer.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // Must follow the choice of input colour space, from which the defaults are derived.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) row[static_cast<size_t>(x) * 4 + c] = cmyk[c];
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(PictureDecoder, CmykJpegBecomesRgb) {
    // Stored inverted (Adobe): 255 = no ink. C none, M full, Y half, K none → red-ish.
    const uint8_t cmyk[4] = {255, 0, 128, 255};
    const std::vector<uint8_t> jpeg = CmykJpeg(16, 16, cmyk);
    TABitmap b;
    DecodePicture(jpeg.data(), jpeg.size(), "cmyk.jpg", b);
    ASSERT_EQ(b.Width(), 16);
    // Each stored ink is scaled by the stored black: 255 x 255 / 255 = 255 for red, 0 for green
    // and 128 for blue. The tolerance of 3 covers JPEG rounding.
    const uint32_t p = b.Pixel(5, 5);
    EXPECT_NEAR(PixelRed(p), 255, 3);
    EXPECT_NEAR(PixelGreen(p), 0, 3);
    EXPECT_NEAR(PixelBlue(p), 128, 3);
    EXPECT_EQ(PixelTransparency(p), 0);
}

TEST(PictureDecoder, DecodedPicturesAreOpaqueWhateverTheFileSays) {
    TABitmap src(5, 3);
    src.Fill(MakePixel(10, 20, 30, 200));  // written as PNG alpha 55
    std::vector<uint8_t> png, bmp;
    ASSERT_TRUE(EncodePng(src, png, true));
    EncodeBmp(src, bmp);
    for (const std::vector<uint8_t>* bytes : {&png, &bmp}) {
        TABitmap b;
        // The name "x" has no extension, so the format has to be found from the bytes.
        DecodePicture(bytes->data(), bytes->size(), "x", b);
        EXPECT_EQ(b.Pixel(4, 2), MakePixel(10, 20, 30, 0));
    }
}

TEST(PictureDecoder, SizeLimitRefusesBeforeDecoding) {
    TABitmap src(300, 2);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePng(src, png));
    // The width of 300 breaks the side limit of 256, while its 600 pixels are far below the pixel
    // limit.
    SetPictureSizeLimit(256, 1 << 20);
    TABitmap b;
    std::string error;
    EXPECT_FALSE(DecodePng(png.data(), png.size(), b, error));
    EXPECT_NE(error.find("300 x 2"), std::string::npos) << error;
    // Restored for later tests; the same bytes then decode, which shows that the limit alone had
    // refused them.
    SetPictureSizeLimit(kMaxPictureSide, kMaxPicturePixels);
    EXPECT_TRUE(DecodePng(png.data(), png.size(), b, error)) << error;
}

}  // namespace
