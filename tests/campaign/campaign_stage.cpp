/*
 * Gives the campaign tests the staged files straight from the build's stage folder, without the
 * packed archives. Everything goes through ReadStageFile, which loads a whole file into memory;
 * pictures, sizes and text lines are then worked out from those bytes. A missing file comes back
 * as an empty optional or an empty picture, so callers have to test for it.
 */
#include "tests/campaign/campaign_stage.h"

#include <fstream>
#include <iterator>

#include "media/picture_decoder.h"
#include "tools/campaign/campaign_csv.h"

std::string StagePath(std::string_view archive, std::string_view name) {
    return std::string(TARVEX_CONTENT_STAGE) + "/" + std::string(archive) + "/" + std::string(name);
}

std::optional<std::string> ReadStageFile(std::string_view archive, std::string_view name) {
    std::ifstream in(StagePath(archive, name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TABitmap StagePicture(std::string_view name) {
    TABitmap picture;
    auto bytes = ReadStageFile("Graph", name);
    if (!bytes) return picture;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    std::string error;
    // The name needs at least four characters: with fewer the unsigned subtraction wraps and
    // substr throws. The match is case-sensitive, and other endings are read as BMP.
    const std::string_view ext = name.substr(name.size() - 4);
    bool ok = false;
    if (ext == ".png") {
        ok = DecodePng(data, bytes->size(), picture, error);
    } else if (ext == ".jpg") {
        ok = DecodeJpeg(data, bytes->size(), picture, error);
    } else {
        ok = DecodeBmpPicture(data, bytes->size(), picture, error);
    }
    // Drops whatever a failed decoder left behind, so callers need to test only for an empty
    // picture.
    if (!ok) picture = TABitmap();
    return picture;
}

std::optional<std::pair<int, int>> StagePictureSize(std::string_view name) {
    auto bytes = ReadStageFile("Graph", name);
    if (!bytes) return std::nullopt;
    const std::string& b = *bytes;
    // Reads past the end give 0, which keeps a truncated header from reading outside the string.
    auto u8 = [&](size_t i) { return i < b.size() ? static_cast<uint8_t>(b[i]) : 0; };
    auto le32 = [&](size_t i) {
        return u8(i) | u8(i + 1) << 8 | u8(i + 2) << 16 | u8(i + 3) << 24;
    };
    auto be16 = [&](size_t i) { return u8(i) << 8 | u8(i + 1); };
    auto be32 = [&](size_t i) { return be16(i) << 16 | be16(i + 2); };
    if (b.size() > 26 && b[0] == 'B' && b[1] == 'M') {
        // A negative BMP height marks rows stored top-down; -600 is reported as 600.
        const int h = static_cast<int>(le32(22));
        return std::make_pair(static_cast<int>(le32(18)), h < 0 ? -h : h);
    }
    if (b.size() > 24 && u8(1) == 'P' && u8(2) == 'N' && u8(3) == 'G') {
        return std::make_pair(static_cast<int>(be32(16)), static_cast<int>(be32(20)));
    }
    // JPEG: walk the markers to the first start-of-frame.
    for (size_t i = 2; i + 9 < b.size();) {
        if (u8(i) != 0xFF) return std::nullopt;
        const uint8_t marker = u8(i + 1);
        // C4, C8 and CC lie in the same range but are not frame headers.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            // The frame header stores height before width.
            return std::make_pair(be16(i + 7), be16(i + 5));
        }
        // The length counts its own two bytes but not the marker's: a segment of length 16 at
        // offset 2 leads to offset 20.
        i += 2 + be16(i + 2);
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> TStageWorldSource::ReadTextLines(std::string_view name) {
    auto bytes = ReadStageFile("Text", name);
    if (!bytes) return std::nullopt;
    return campaign::TextLines(*bytes);
}

std::optional<std::string> TStageWorldSource::ReadBytes(std::string_view name) {
    return ReadStageFile("Text", name);
}
