#pragma once
// The campaign as this build staged it for packing: build/content/stage/Text and
// build/content/stage/Graph.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/abitmap.h"
#include "world/world_loader.h"

std::string StagePath(std::string_view archive, std::string_view name);
std::optional<std::string> ReadStageFile(std::string_view archive, std::string_view name);
// Decodes a staged picture by its extension; an empty picture when it is missing.
TABitmap StagePicture(std::string_view name);

// Width and height from a staged picture's header (BMP, PNG or JPEG), without
// decoding it; nothing when the file is missing or its header unreadable.
std::optional<std::pair<int, int>> StagePictureSize(std::string_view name);

// The staged text files, as the world loader reads them.
class TStageWorldSource : public TWorldFileSource {
  public:
    std::optional<std::vector<std::string>> ReadTextLines(std::string_view name) override;
    std::optional<std::string> ReadBytes(std::string_view name) override;
};
