// Saving the demo campaign through the game's own SaveGame and loading it again.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/load_game.h"
#include "frontend/save_game.h"
#include "media/memory_stream.h"
#include "script/load_slot.h"
#include "script/script_vars.h"
#include "tests/save/demo_game.h"
#include "turn/slg_saved_game.h"
#include "world/tables.h"

namespace {

std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_FALSE(ReadSaveFile(path, bytes));
    return bytes;
}

// The bytes of two saves apart from the time of saving and #1010, the random word
// that changes with every frame shown.
void ExpectSameApartFromTime(std::string a, std::string b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 37; i < 70; ++i) a[i] = b[i] = 0;
    for (size_t i = kSaveScriptVarsOffset + 4 * 1010; i < kSaveScriptVarsOffset + 4 * 1011; ++i)
        a[i] = b[i] = 0;
    size_t first = 0;
    while (first < a.size() && a[first] == b[first]) ++first;
    EXPECT_EQ(first, a.size()) << "the saves differ from byte " << first;
}

TEST(SaveRoundTrip, TenTurnsOfTheDemoSaveLoadAndSaveAgainToTheSameBytes) {
    const std::string dir = MakeDemoGameFolder("save-round-trip");
    if (dir.empty()) GTEST_SKIP() << "no demo content built";
    const std::string first = dir + "/Save/Tarvex000.sav";
    const std::string second = dir + "/Save/Tarvex001.sav";
    TDemoGame game(dir);
    ASSERT_TRUE(game.PlayUntilIdle(10, 2));
    ASSERT_FALSE(SaveGame(game.Parts(), first, nullptr));
    const std::string bytes = Read(first);
    const TWorld& world = game.Slg()->World;
    EXPECT_EQ(bytes.size(), SaveFileSize(world.AllInst.size(), world.AllButai.size(),
                                         game.Slg()->History.Size() / kSaveHistoryRecordSize));

    // Loaded into a world of its own and saved from there, the game is the same.
    TWorld loaded;
    TGameWorldSource files;
    TMemoryStream history;
    const TLoadResult result = LoadGame(first, loaded, &history, files, false);
    ASSERT_EQ(result.Status, TLoadStatus::Loaded) << result.Message;
    LoadSlot = 1;  // the restore is pending: no script command has finished since
    TSavedGameParts parts;
    parts.World = &loaded;
    parts.Files = &files;
    parts.History = &history;
    ASSERT_FALSE(SaveGame(parts, second, nullptr));
    LoadSlot = 0;
    ExpectSameApartFromTime(bytes, Read(second));
}

}  // namespace

namespace {

// The image of the running game, as bytes, with a fixed time of saving.
std::string GameBytes(TDemoGame& game) {
    auto image = NewSaveImage();
    EXPECT_FALSE(CaptureSaveImage(game.Parts(), *image, [] { return std::string("now"); }));
    return SerializeSaveImage(*image);
}

TEST(SaveRoundTrip, ALoadedGamePlaysOnAsTheGameThatWasSaved) {
    const std::string dir = MakeDemoGameFolder("save-determinism");
    if (dir.empty()) GTEST_SKIP() << "no demo content built";
    const std::string path = dir + "/Save/Tarvex000.sav";
    std::string played_on;
    {
        TDemoGame game(dir);
        game.form->NewGameSeed = 4242;
        ASSERT_TRUE(game.PlayUntilIdle(3, 4));
        ASSERT_FALSE(SaveGame(SavedGameParts(*game.Slg()), path, nullptr));
        const std::string saved = GameBytes(game);
        ASSERT_TRUE(game.PlayUntilIdle(8, 4));
        played_on = GameBytes(game);
        ASSERT_NE(played_on.substr(kSaveGameStateOffset), saved.substr(kSaveGameStateOffset))
            << "the war did not move on";
    }
    TDemoGame loaded(dir, path);
    ASSERT_TRUE(loaded.PlayUntilIdle(3, 4, 100)) << "the save did not come back in turn 3";
    ASSERT_TRUE(loaded.PlayUntilIdle(8, 4));
    ExpectSameApartFromTime(played_on, GameBytes(loaded));
}

}  // namespace
