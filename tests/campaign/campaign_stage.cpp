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
    const std::string_view ext = name.substr(name.size() - 4);
    bool ok = false;
    if (ext == ".png") {
        ok = DecodePng(data, bytes->size(), picture, error);
    } else if (ext == ".jpg") {
        ok = DecodeJpeg(data, bytes->size(), picture, error);
    } else {
        ok = DecodeBmpPicture(data, bytes->size(), picture, error);
    }
    if (!ok) picture = TABitmap();
    return picture;
}

std::optional<std::vector<std::string>> TStageWorldSource::ReadTextLines(std::string_view name) {
    auto bytes = ReadStageFile("Text", name);
    if (!bytes) return std::nullopt;
    return campaign::TextLines(*bytes);
}

std::optional<std::string> TStageWorldSource::ReadBytes(std::string_view name) {
    return ReadStageFile("Text", name);
}
