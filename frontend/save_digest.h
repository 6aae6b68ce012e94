#pragma once
// The scenario digest a save carries: a hash of the six data files, read as the world
// loader reads them, then of the main script and the scripts the saved game had
// appended. A changed file means that the saved line state and records may no longer
// fit the game's scripts and data.
//
// A load reads the data files once: the world loader reads them through a
// TDigestingSource, which hashes them on the way, and the scripts are added after.

#include <string_view>

#include "frontend/save_format.h"
#include "media/content_hash.h"
#include "world/world_loader.h"

// Hands every read of another source through and hashes it, in the order they come.
class TDigestingSource : public TWorldFileSource {
  public:
    explicit TDigestingSource(TWorldFileSource& inner) : inner_(inner) {}
    std::optional<std::vector<std::string>> ReadTextLines(std::string_view name) override;
    std::optional<std::string> ReadBytes(std::string_view name) override;

    // Adds the main script and the scripts `state` names as appended; answers the
    // digest of all that was read.
    TScenarioDigest Finish(const TGameStateRec& state);

  private:
    TWorldFileSource& inner_;
    TContentHash hash_;
};

// The digest of the game folder's files for a game whose state is `state`.
TScenarioDigest ScenarioDigest(TWorldFileSource& source, const TGameStateRec& state);
