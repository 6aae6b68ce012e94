// Files the loader refuses, each with its reason, and each leaving the running game
// as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "frontend/load_game.h"
#include "frontend/save_format.h"
#include "platform/common/safe_file.h"
#include "tests/save/demo_game.h"
#include "turn/slg_saved_game.h"

namespace {

// The fixed time string makes two captures of an unchanged game byte for byte equal.
// CaptureSaveImage returns an error when it fails, hence EXPECT_FALSE.
std::string Bytes(TDemoGame& game) {
    auto image = NewSaveImage();
    EXPECT_FALSE(CaptureSaveImage(game.Parts(), *image, [] { return std::string("now"); }));
    return SerializeSaveImage(*image);
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// loader opens it.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test gets a fresh game idle in turn 2, a valid save of it in `good`, and the running game's
// own image in `before` to compare against after a refusal.
class RefusedFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeDemoGameFolder("save-refused");
        // The skip returns from SetUp with `game` still null; the test body is not run then.
        if (dir.empty()) GTEST_SKIP() << "no demo content built";
        game = std::make_unique<TDemoGame>(dir);
        ASSERT_TRUE(game->PlayUntilIdle(2, 2));
        ASSERT_FALSE(SaveGame(SavedGameParts(*game->Slg()), good_path(), nullptr));
        ASSERT_FALSE(ReadSaveFile(good_path(), good));
        before = Bytes(*game);
    }
    std::string good_path() const { return dir + "/Save/Tarvex000.sav"; }

    // Loads `bytes` over the running game: refused with `reason`, the game untouched.
    void ExpectRefused(const std::string& what, const std::string& bytes,
                       const std::string& reason) {
        // Slot 001 is used so that the valid save in slot 000 stays as it was.
        const std::string path = dir + "/Save/Tarvex001.sav";
        Write(path, bytes);
        // The running world and history are the load's targets, so a loader that wrote to them
        // before finding the fault would show in the comparison below. The final false means a
        // changed scenario is not accepted.
        const TLoadResult result =
            LoadGame(path, game->Slg()->World, &game->Slg()->History, game->files, false);
        EXPECT_EQ(result.Status, TLoadStatus::Refused) << what;
        EXPECT_NE(result.Message.find(reason), std::string::npos)
            << what << ": \"" << result.Message << "\" does not say \"" << reason << "\"";
        EXPECT_EQ(Bytes(*game), before) << what << " changed the running game";
    }
    // The good save with a change made to its image.
    std::string Patched(const std::function<void(TSaveImage&)>& change) {
        // Going through the image keeps the file well formed, so a refusal comes from the changed
        // value and not from broken layout.
        auto image = NewSaveImage();
        EXPECT_FALSE(ParseSaveImage(good, *image));
        change(*image);
        return SerializeSaveImage(*image);
    }

    std::string dir, good, before;
    std::unique_ptr<TDemoGame> game;
};

TEST_F(RefusedFiles, TruncatedOrMisSizedFiles) {
    // The first three sizes end inside the fixed part of the file. The last is one byte past it,
    // enough for the fixed part but not for the records its counts promise.
    const std::pair<size_t, const char*> cuts[] = {
        {0, "too short"},
        {100, "too short"},
        {kSaveInstsOffset + 10, "too short"},
        {kSaveFixedSize + 1, "truncated"},
    };
    for (const auto& [size, reason] : cuts)
        ExpectRefused("cut at " + std::to_string(size), good.substr(0, size), reason);
    ExpectRefused("five bytes more", good + "12345", "does not fit its counts");
    // What the last byte belongs to decides the message: without history it is part of the counted
    // records, with history it leaves a history record incomplete.
    ExpectRefused("a byte less", good.substr(0, good.size() - 1),
                  game->Slg()->History.Empty() ? "truncated" : "does not fit its counts");
    // Whole records are added so that the size check passes and the comparison with the turns
    // played is reached.
    ExpectRefused("a history record more than turns played",
                  good + std::string(kSaveHistoryRecordSize * 3, '\0'), "more turns");
}

TEST_F(RefusedFiles, ForeignFiles) {
    // The length is enough for the fixed part, so the contents are what gets refused, not the
    // size.
    ExpectRefused("another program's file", std::string(kSaveFixedSize + 4000, 'x'),
                  "not a saved game of this version");
    // The 2 put in Version2 appears as the middle pair of digits in the message.
    ExpectRefused("another version", Patched([](TSaveImage& i) { i.Header.Version2 = 2; }),
                  "version 030200");
    ExpectRefused("an empty file", "", "too short");
}

// Each case spoils a valid image in one respect and expects words that name it, so a refusal for
// some other reason fails the test. For example, Vars[1002] set to 5 must be reported as "event
// point 5".
TEST_F(RefusedFiles, ContentsOutsideTheirRange) {
    struct TCase {
        const char* what;
        std::function<void(TSaveImage&)> change;
        const char* reason;
    };
    const TCase cases[] = {
        {"event point", [](TSaveImage& i) { i.Vars[1002] = 5; }, "event point 5"},
        {"player camp", [](TSaveImage& i) { i.Vars[1000] = 99; }, "player camp"},
        {"area owner word", [](TSaveImage& i) { i.Vars[0] += 1; }, "owner of area 0"},
        {"list cursor", [](TSaveImage& i) { i.GameState.ListCursor = 9000; }, "message line"},
        {"appended script",
         [](TSaveImage& i) { i.GameState.AddedScripts[0].Assign("../../x.txt"); }, "not allowed"},
        {"next unit id", [](TSaveImage& i) { i.GameState.NextButaiId = 0; }, "next unit id"},
        {"area neighbours", [](TSaveImage& i) { i.Areas[3].NeighbourCount = 14; },
         "neighbour count 14"},
        {"area weather", [](TSaveImage& i) { i.Areas[3].Weather = 9; }, "weather 9"},
        {"camp index", [](TSaveImage& i) { i.Camps[2].Index = 7; }, "camp 2"},
        {"camp relation", [](TSaveImage& i) { i.Camps[2].Relations[1] = 101; }, "relation 101"},
        {"arms kind", [](TSaveImage& i) { i.Arms[0].Kind = 30; }, "kind 30"},
        {"arms carriers", [](TSaveImage& i) { i.Arms[0].CarryCapacity = 9; }, "carry capacity"},
        {"installation activity", [](TSaveImage& i) { i.Insts[0].Activity = 0x10000 + 9999; },
         "activity"},
        {"installation place", [](TSaveImage& i) { i.Insts[0].SlotIndex = 4; }, "another place"},
        {"installation type", [](TSaveImage& i) { i.Insts[0].TypeName.Set("nothing"); },
         "type nothing"},
        {"unit arms", [](TSaveImage& i) { i.Units[0].ArmsIndex = 9999; }, "arms index 9999"},
        {"unit slot", [](TSaveImage& i) { i.Units[0].SlotIndex = 7; }, "slot 7"},
        {"unit route", [](TSaveImage& i) { i.Units[0].Route[0] = 500; }, "bad step 500"},
        {"unit carried by itself", [](TSaveImage& i) { i.Units[0].CarrierId = i.Units[0].Id; },
         "names no other unit"},
        {"units that carry each other",
         [](TSaveImage& i) {
             // Room for one unit in every arms record keeps a carrier's capacity from being the
             // reason for refusal.
             for (TArmsRec& arms : i.Arms) arms.CarryCapacity = 1;
             // Clearing the other carriers leaves a single loop: unit 0 is carried by unit 1,
             // which is carried by unit 0.
             for (TButaiRec& unit : i.Units) unit.CarrierId = -1;
             i.Units[0].CarrierId = i.Units[1].Id;
             i.Units[1].CarrierId = i.Units[0].Id;
         },
         "carry each other"},
        {"IF link", [](TSaveImage& i) { i.IfLines[5] = 20000; }, "IF link"},
        {"IF result", [](TSaveImage& i) { i.CondResults[5] = 7; }, "IF result"},
    };
    for (const TCase& c : cases) ExpectRefused(c.what, Patched(c.change), c.reason);
}

TEST_F(RefusedFiles, AChangedScenarioLoadsOnlyWhenThePlayerAccepts) {
    // Flipping one bit with XOR gives a different digest whatever the demo's digest is.
    const std::string bytes = Patched([](TSaveImage& i) { i.Header.Digest[0] ^= 1; });
    const std::string path = dir + "/Save/Tarvex002.sav";
    Write(path, bytes);
    // The check takes no world to load into, and its false says that the player has not accepted
    // the change.
    TLoadResult result = CheckSaveFile(path, game->files, false);
    EXPECT_EQ(result.Status, TLoadStatus::ScenarioChanged);
    EXPECT_EQ(Bytes(*game), before);
    // The same file loads once the final argument is true, which shows that the digest was the
    // sole objection.
    result = LoadGame(path, game->Slg()->World, &game->Slg()->History, game->files, true);
    EXPECT_EQ(result.Status, TLoadStatus::Loaded) << result.Message;
}

TEST_F(RefusedFiles, AFailedWriteKeepsTheOldSave) {
    // Play on, then save over the good save with every write failing.
    ASSERT_TRUE(game->PlayUntilIdle(2, 4));
    {
        // The faults last until the end of this block, so the reads that follow work normally.
        // Operations other than Write get an empty fault and go through.
        TScopedFileFaults faults([](TFileOp op, const std::string&) {
            return op == TFileOp::Write ? TFileFault{28, 100} : TFileFault{};  // ENOSPC
        });
        const auto error = SaveGame(SavedGameParts(*game->Slg()), good_path(), nullptr);
        ASSERT_TRUE(error);
        // The error has to mention the lack of space, so the player learns the cause and not just
        // that saving failed.
        EXPECT_NE(error->find("space"), std::string::npos) << *error;
    }
    std::string after;
    ASSERT_FALSE(ReadSaveFile(good_path(), after));
    // Equal bytes show that the failed save left no partial write in the old file; the check below
    // shows that it still loads.
    EXPECT_EQ(after, good);
    EXPECT_EQ(CheckSaveFile(good_path(), game->files, false).Status, TLoadStatus::Loaded);
}

}  // namespace
