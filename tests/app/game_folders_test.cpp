// Where the game reads its archives and keeps the player's files: in place beside the
// program, or installed (share/tarvex and the XDG data folder), with the overrides.
#include "app/game_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Builds a scratch tree for the folder resolver with two layouts: an installed one, where the mark
// file sits in prefix/share/tarvex and not beside the program in prefix/bin, and a portable one
// with the mark beside the program. The tests hand paths under this tree to the resolver as plain
// inputs, so the machine's real home and data folders play no part. The folders xdg, home and mine
// are not created here, so the expected user folders have to come out without existing first.
class GameFoldersTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's tree.
        root_ = fs::temp_directory_path() /
                ("tarvex-folders-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix" / "bin");
        fs::create_directories(root_ / "prefix" / "share" / "tarvex");
        fs::create_directories(root_ / "portable");
        Touch(root_ / "prefix" / "share" / "tarvex" / kGameFolderMark);
        Touch(root_ / "portable" / kGameFolderMark);
    }
    void TearDown() override { fs::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the file is on disk when this
    // returns. Its folder must already exist.
    static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }
    std::string P(const std::string& rel) const { return (root_ / rel).string(); }

    fs::path root_;
};

TEST_F(GameFoldersTest, EachWayOfRunningFindsItsFolders) {
    struct TCase {
        const char* what;
        TFolderInputs in;
        std::string data, user;
        bool installed;
    };
    // The inputs stand in the order program folder, --data, --save, XDG_DATA_HOME, HOME. The
    // program folder comes with and without a trailing slash, and the expected paths have none
    // either way. In the last case --data moves the player's files too: the program is in
    // prefix/bin, yet both results are the portable folder.
    const TCase cases[] = {
        {"installed, XDG_DATA_HOME set",
         {P("prefix/bin/"), "", "", P("xdg"), P("home")},
         P("prefix/share/tarvex"),
         P("xdg/tarvex"),
         true},
        {"installed, only HOME",
         {P("prefix/bin"), "", "", "", P("home")},
         P("prefix/share/tarvex"),
         P("home/.local/share/tarvex"),
         true},
        {"installed, a relative XDG_DATA_HOME is ignored",
         {P("prefix/bin"), "", "", "relative", P("home")},
         P("prefix/share/tarvex"),
         P("home/.local/share/tarvex"),
         true},
        {"a folder with the archives is played in place",
         {P("portable/"), "", "", P("xdg"), P("home")},
         P("portable"),
         P("portable"),
         false},
        {"--save moves only the player's files",
         {P("portable"), "", P("mine"), P("xdg"), P("home")},
         P("portable"),
         P("mine"),
         false},
        {"--data names the archives' folder",
         {P("prefix/bin"), P("portable"), "", P("xdg"), P("home")},
         P("portable"),
         P("portable"),
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const TGameFolders f = ResolveGameFolders(c.in, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(f.Data, c.data);
        EXPECT_EQ(f.User, c.user);
        EXPECT_EQ(f.Installed, c.installed);
    }
}

TEST_F(GameFoldersTest, InstalledWithoutHomeOrXdgAsksForSave) {
    std::string error;
    const TGameFolders f = ResolveGameFolders({P("prefix/bin"), "", "", "", ""}, error);
    EXPECT_TRUE(f.User.empty());
    EXPECT_NE(error.find("--save"), std::string::npos);
}

TEST_F(GameFoldersTest, EnteringTheUserFolderCreatesIt) {
    // The working directory belongs to the whole process, so it is kept here and put back before
    // TearDown removes the tree.
    const fs::path before = fs::current_path();
    std::string error;
    ASSERT_TRUE(EnterUserFolder(P("new/deep/tarvex"), error)) << error;
    EXPECT_EQ(fs::current_path(), fs::path(P("new/deep/tarvex")));
    fs::current_path(before);
    // A file where the folder should be is reported, not entered.
    Touch(root_ / "blocked");
    // A regular file cannot have a folder below it, so creation fails; the working directory must
    // then still be the one restored above.
    EXPECT_FALSE(EnterUserFolder(P("blocked/tarvex"), error));
    EXPECT_NE(error.find("blocked"), std::string::npos);
    EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
