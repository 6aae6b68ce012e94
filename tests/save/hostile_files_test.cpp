// Save files in a hostile player's folder, through the save screen as the strategy
// screen's keys open it in the assembled game: links planted at a save's names are
// replaced and never written through, FIFOs never stall the list or a save, a read
// or write that fails keeps the old save and is told in a message dialog, and short
// writes are carried on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "dialogs/confirm_dlg_mode.h"
#include "frontend/load_game.h"
#include "frontend/save_load_mode.h"
#include "media/sjis.h"
#include "platform/common/safe_file.h"
#include "script/script_vars.h"
#include "tests/save/demo_game.h"
#include "turn/slg_saved_game.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, so two saves can be compared exactly. A file that
// cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The size test comes first because size() is unsigned: for a text shorter than `end` the
// subtraction would wrap and compare() would throw.
bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Each test gets a folder and a running game of its own. The tests put files at the names the save
// screen uses, drive the screen by keys and clicks, then look at the folder and at which mode is
// current.
class HostileSaveFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeDemoGameFolder("hostile-saves");
        // The skip leaves SetUp and the test body is not run, so no test meets the null `game`.
        if (dir.empty()) GTEST_SKIP() << "no demo content built";
        game = std::make_unique<TDemoGame>(dir);
        // Saving is only offered while the player may act in phase 2 or 4, so the game must be
        // idle in one of them before a key is pressed.
        ASSERT_TRUE(game->PlayUntilIdle(2, 2));
        outside = dir + "/outside.txt";
    }
    std::string Save(const char* name) const { return dir + "/Save/" + name; }
    std::string CurrentName() const { return game->form->CurMode->ModeName; }
    // The strategy screen's key opens the screen, as the player does.
    TSaveLoadMode* Open(int key) {
        game->Key(key);
        game->Frames(2);
        // Null when some other mode is current, such as a message dialog; callers assert on it
        // before using the screen.
        return dynamic_cast<TSaveLoadMode*>(game->form->CurMode);
    }
    // Leaves the screen (right click) back to the strategy screen.
    void Leave() {
        game->Click(20, 20, MouseButton::Right);
        game->Frames(2);
    }
    // A save of the running game made apart from the screen, with its picture.
    void PutSave(const char* name) {
        // SaveGame's result tests false on success. A failed ASSERT here leaves only this helper,
        // not the test that called it.
        ASSERT_FALSE(SaveGame(SavedGameParts(*game->Slg()), Save(name), nullptr));
        std::ofstream(fs::path(Save(name)).replace_extension(".jpg")) << "old picture";
    }
    // The lines of the message dialog open now, paged through until it closes.
    std::vector<std::string> ReadMessage() {
        // Lines are taken before Space is pressed, since the key turns the page or closes the
        // dialog. With no dialog open the result is empty, and the limit of eight pages keeps one
        // that won't close from hanging the test.
        std::vector<std::string> shown;
        for (int page = 0; page < 8 && CurrentName() == "ConfirmDlg"; ++page) {
            const auto* dialog = dynamic_cast<TConfirmDlgMode*>(game->form->CurMode);
            shown.insert(shown.end(), dialog->PageLines.begin(), dialog->PageLines.end());
            game->Key(vk::Space);
            game->Frames(2);
        }
        return shown;
    }
    bool Loads(const char* name) {
        return CheckSaveFile(Save(name), game->files, false).Status == TLoadStatus::Loaded;
    }
    std::vector<std::string> SaveFolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir + "/Save"))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no set order.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir, outside;
    std::unique_ptr<TDemoGame> game;
};

TEST_F(HostileSaveFiles, LinksAtASavesNamesAreReplacedAndNeverWrittenThrough) {
    std::ofstream(outside) << "not the game's";
    // Over an existing slot whose file and picture are links, and a new save whose
    // temporary name of old is one.
    fs::create_symlink(outside, Save("Tarvex000.sav"));
    fs::create_symlink(outside, Save("Tarvex000.jpg"));
    // Opening this name for writing in the plain way would follow the link and change `outside`.
    fs::create_symlink(outside, Save("Tarvex001.sav.tmp"));
    TSaveLoadMode* screen = Open('S');
    ASSERT_NE(screen, nullptr);
    // The linked .sav counts as a slot though it leads to plain text; the .tmp name does not.
    ASSERT_EQ(screen->Saves.size(), 1u);
    // The first click selects the slot, the second on the selected slot acts as OK.
    game->ClickSprite(screen->Slots[0]);
    game->ClickSprite(screen->Slots[0]);
    game->Frames(2);
    ASSERT_EQ(game->form->CurMode, game->Slg());
    screen = Open('S');
    ASSERT_NE(screen, nullptr);
    game->ClickSprite(screen->NewButton);
    game->Frames(2);
    ASSERT_EQ(game->form->CurMode, game->Slg());

    EXPECT_EQ(ReadAll(outside), "not the game's");
    for (const char* name : {"Tarvex000.sav", "Tarvex000.jpg", "Tarvex001.sav", "Tarvex001.jpg"}) {
        // is_regular_file follows links and would also be true for a link to `outside`, so the
        // link test is needed beside it.
        EXPECT_FALSE(fs::is_symlink(Save(name))) << name;
        EXPECT_TRUE(fs::is_regular_file(Save(name))) << name;
    }
    EXPECT_TRUE(Loads("Tarvex000.sav"));
    EXPECT_TRUE(Loads("Tarvex001.sav"));
    EXPECT_TRUE(fs::is_symlink(Save("Tarvex001.sav.tmp"))) << "the planted link is left alone";
}

// A plain open of a FIFO for reading waits until a writer comes, so a stall would show as this
// test never ending.
TEST_F(HostileSaveFiles, FifosAtASavesNamesStallNeitherTheListNorASave) {
    PutSave("Tarvex001.sav");
    // mkfifo fails on a name that exists, so the picture PutSave wrote has to go first.
    fs::remove(Save("Tarvex001.jpg"));
    ASSERT_EQ(::mkfifo(Save("Tarvex000.sav").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(Save("Tarvex001.jpg").c_str(), 0644), 0);
    TSaveLoadMode* screen = Open('L');
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Saves.size(), 1u) << "a FIFO is no save";
    game->ClickSprite(screen->Slots[0]);  // shows the slot's picture, which is a FIFO
    game->Frames(2);
    Leave();
    screen = Open('S');
    ASSERT_NE(screen, nullptr);
    game->ClickSprite(screen->NewButton);  // the FIFO's number is taken
    game->Frames(2);
    ASSERT_EQ(game->form->CurMode, game->Slg());
    // Number 0 is held by the FIFO and 1 by the real save, so the new save gets 2.
    EXPECT_TRUE(Loads("Tarvex002.sav"));
    struct stat st {};
    ASSERT_EQ(::lstat(Save("Tarvex000.sav").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(HostileSaveFiles, AReadThatFailsIsToldAndTheGameGoesOn) {
    PutSave("Tarvex000.sav");
    const int turn = ScriptVars[1001];
    TSaveLoadMode* screen = Open('L');
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Saves.size(), 1u);
    {
        // The faults last only for this block; the check at the end of the test reads the same
        // file without them.
        TScopedFileFaults faults([](TFileOp op, const std::string& path) {
            return op == TFileOp::Read && EndsWith(path, ".sav") ? TFileFault{EIO} : TFileFault{};
        });
        game->ClickSprite(screen->Slots[0]);
        game->ClickSprite(screen->OkButton);
        game->Frames(2);
    }
    const std::vector<std::string> shown = ReadMessage();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], SJ("ロードできません"));
    EXPECT_EQ(game->form->CurMode, screen);
    Leave();
    EXPECT_EQ(game->form->CurMode, game->Slg());
    EXPECT_EQ(ScriptVars[1001], turn);
    // The failed read left the file itself intact.
    EXPECT_TRUE(Loads("Tarvex000.sav"));
}

// A save over an existing slot while the file system fails in one way.
struct TWriteCase {
    const char* what;
    // Asked at each file operation; an empty TFileFault lets it go ahead, otherwise it holds an
    // error number or a limit on the bytes written.
    std::function<TFileFault(TFileOp, const std::string&)> fault;
    bool saved;
};

TEST_F(HostileSaveFiles, FailingWritesKeepTheOldSaveAndAreToldShortWritesAreCarriedOn) {
    // Copies `want` and `fault` into the returned function, which outlives this call. Matching on
    // ".sav" leaves the picture's writes alone.
    auto on_save = [](TFileOp want, TFileFault fault) {
        return [=](TFileOp op, const std::string& path) {
            return op == want && EndsWith(path, ".sav") ? fault : TFileFault{};
        };
    };
    const TWriteCase cases[] = {
        {"a full disk", on_save(TFileOp::Write, {ENOSPC}), false},
        {"a write that stops part way",
         [writes = std::make_shared<int>(0)](TFileOp op, const std::string& path) {
             if (op != TFileOp::Write || !EndsWith(path, ".sav")) return TFileFault{};
             return ++*writes == 1 ? TFileFault{0, 100000} : TFileFault{EIO};
         },
         false},
        {"a failing sync", on_save(TFileOp::Sync, {EIO}), false},
        {"a temporary file that cannot be made", on_save(TFileOp::Open, {EACCES}), false},
        {"writes of a few bytes at a time", on_save(TFileOp::Write, {0, 4093}), true},
    };
    PutSave("Tarvex000.sav");
    // Taken in phase 2, while the cases save from phase 4, so a kept save and an overwritten one
    // can be told apart.
    const std::string old_save = ReadAll(Save("Tarvex000.sav"));
    ASSERT_TRUE(game->PlayUntilIdle(2, 4));  // the game moved on since that save
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the old save and picture, whatever the case before did to them.
        fs::remove(Save("Tarvex000.sav"));
        std::ofstream(Save("Tarvex000.sav"), std::ios::binary) << old_save;
        std::ofstream(Save("Tarvex000.jpg")) << "old picture";
        TSaveLoadMode* screen = Open('S');
        ASSERT_NE(screen, nullptr);
        {
            TScopedFileFaults faults(c.fault);
            game->ClickSprite(screen->Slots[0]);
            game->ClickSprite(screen->Slots[0]);
            game->Frames(2);
        }
        if (c.saved) {
            EXPECT_EQ(game->form->CurMode, game->Slg());
            ASSERT_TRUE(Loads("Tarvex000.sav"));
            TStagedSave staged;
            std::string bytes;
            ASSERT_FALSE(ReadSaveFile(Save("Tarvex000.sav"), bytes));
            ASSERT_EQ(StageSave(bytes, game->files, false, staged).Status, TLoadStatus::Loaded);
            // The old save from phase 2 would hold 1 here.
            EXPECT_EQ(staged.Image->Vars[1002], 3) << "the Command phase's game was saved";
            EXPECT_NE(ReadAll(Save("Tarvex000.jpg")), "old picture");
            continue;
        }
        ASSERT_EQ(CurrentName(), "ConfirmDlg") << "the player is told";
        // Paging through also closes the dialog, which must happen before the screen can be the
        // current mode again.
        const std::vector<std::string> shown = ReadMessage();
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0], SJ("セーブできませんでした"));
        EXPECT_TRUE(EndsWith(shown[1], "/Save/Tarvex000.sav")) << "the file is named";
        EXPECT_EQ(game->form->CurMode, screen) << "the screen stays for another try";
        EXPECT_EQ(ReadAll(Save("Tarvex000.sav")), old_save) << "the old save is kept";
        EXPECT_FALSE(fs::exists(Save("Tarvex000.jpg")))
            << "the old save is not shown with the new game's picture";
        for (const std::string& name : SaveFolderNames())
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "a temporary file is left: " << name;
        // The next case opens the screen with a key of the strategy screen, so that must be
        // current again.
        Leave();
        ASSERT_EQ(game->form->CurMode, game->Slg());
    }
}

}  // namespace
