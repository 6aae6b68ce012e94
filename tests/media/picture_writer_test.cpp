/*
 * Checks the bytes the picture writers produce: exact colours from an RGB JPEG, the row layout of
 * a BMP, and the error from a save that cannot succeed. JPEG output is read back through libjpeg
 * rather than the project's decoder, so a mistake shared by both sides cannot hide.
 */
#include "media/picture_writer.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>

namespace {

// Decodes a JPEG in memory with libjpeg directly, to check what the writer produced.
std::vector<unsigned char> DecodeRgb(const std::vector<unsigned char>& bytes, int* w, int* h) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    // libjpeg reads from this memory without copying it, so bytes must outlive the decompressor.
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read, because reading it fills in a default, and before
    // decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *w = static_cast<int>(cinfo.output_width);
    *h = static_cast<int>(cinfo.output_height);
    std::vector<unsigned char> rgb(static_cast<size_t>(*w) * *h * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * *w * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return rgb;
}

}  // namespace

TEST(PictureWriter, RgbJpegKeepsPureGreenOnWholeBlocks) {
    TABitmap picture(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture.SetPixel(x, y, x < 8 ? MakePixel(0, 255, 0) : MakePixel(200, 40, 30));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(EncodeJpeg(picture, 95, bytes, /*rgb_colour_space=*/true));
    int w = 0, h = 0;
    auto rgb = DecodeRgb(bytes, &w, &h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * 16 + x) * 3];
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[1], 255);
            EXPECT_EQ(p[2], 0);
        }
}

TEST(PictureWriter, BmpRowsArePaddedAndBottomUp) {
    TABitmap picture(1, 2);
    picture.SetPixel(0, 0, MakePixel(1, 2, 3));
    picture.SetPixel(0, 1, MakePixel(4, 5, 6));
    std::vector<unsigned char> bytes;
    EncodeBmp(picture, bytes);
    // A 54-byte header, then two rows of 3 bytes, each padded to 4: 62 in all.
    ASSERT_EQ(bytes.size(), 54u + 2 * 4);
    EXPECT_EQ(bytes[54], 6);  // first stored row is the bottom one, in B G R order
    EXPECT_EQ(bytes[56], 4);
    // The second stored row starts at 54 + 4 and holds the top pixel, blue first.
    EXPECT_EQ(bytes[58], 3);
}

TEST(PictureWriter, UnwritableFolderReportsError) {
    TABitmap picture(2, 2);
    std::string error;
    EXPECT_FALSE(SavePng(picture, "/nonexistent-folder/x.png", &error));
    EXPECT_FALSE(error.empty());
}
