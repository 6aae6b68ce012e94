/*
 * Holds the four global archives and fills them from the game folder. Each opening run first
 * resets an archive, so nothing from an earlier folder survives, even when the new one lacks that
 * file.
 */
#include "media/game_storages.h"

#include <optional>

#include "media/log.h"
#include "media/loose_files.h"
#include "media/resource_error.h"

TStorage GraphStorage;
TStorage Graph2Storage;
TStorage SoundStorage;
TStorage TextStorage;

std::vector<std::string> OpenGameArchives(const std::string& game_dir) {
    // Has to come before the lookups below, which search relative to this folder.
    SetResourceRoot(game_dir);
    struct Archive {
        TStorage* storage;
        const char* name;
    };
    const Archive archives[] = {{&GraphStorage, "Graph.nsr"},
                                {&Graph2Storage, "Graph2.nsr"},
                                {&SoundStorage, "Sound.nsr"},
                                {&TextStorage, "Text.nsr"}};
    std::vector<std::string> errors;
    for (const Archive& archive : archives) {
        *archive.storage = TStorage();
        const std::optional<std::string> path = FindLooseFile("", archive.name);
        // A missing archive is not an error and adds nothing to the returned list.
        if (!path) continue;
        try {
            archive.storage->Open(*path);
        } catch (const TResourceError& e) {
            LogError(e.what());
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

void CloseGameArchives() {
    GraphStorage = TStorage();
    Graph2Storage = TStorage();
    SoundStorage = TStorage();
    TextStorage = TStorage();
}
