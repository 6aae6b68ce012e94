// The notice of a failed write: one dialog line for the headline, the file, what
// happened and why, each short enough for the panel (a longer line ran past it),
// and nothing of the message lost on the way.
#include "dialogs/player_notice.h"

#include <gtest/gtest.h>

#include "media/sjis.h"

namespace {

struct TNoticeCase {
    std::string error;
    std::vector<std::string> lines;  // after the headline
};

TEST(PlayerNotice, AFailureIsSplitIntoLinesThatFitThePanel) {
    const TNoticeCase cases[] = {
        {"./Save/config.sav: cannot create a temporary file beside it "
         "(Read-only file system); the old file is kept",
         {"./Save/config.sav", "cannot create a temporary file beside it",
          "(Read-only file system); the old file is", "kept"}},
        // A long path keeps the file's name, from a folder on.
        {"/home/someone/.local/share/tarvex/Save/Tarvex000.sav: cannot write (No space left "
         "on device); the old file is kept",
         {".../share/tarvex/Save/Tarvex000.sav", "cannot write",
          "(No space left on device); the old file", "is kept"}},
        {"/a/" + std::string(50, 'n') + ": cannot open (Is a directory)",
         {std::string(40, 'n'), "cannot open", "(Is a directory)"}},
        {"there is no game to save", {"there is no game to save"}},
    };
    for (const TNoticeCase& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<std::string> expected{SJ("設定を保存できませんでした。")};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        const std::vector<std::string> lines =
            FileFailureNotice(SJ("設定を保存できませんでした。"), c.error);
        EXPECT_EQ(lines, expected);
        for (const std::string& line : lines) EXPECT_LE(line.size(), 40u) << line;
    }
}

TEST(PlayerNotice, APathOfJapaneseFoldersIsCutBetweenCharacters) {
    const std::string folder = "/" + std::string(20, 'x') + "/" + SJ("セーブデータの置き場所");
    const std::vector<std::string> lines = FileFailureNotice(
        SJ("見出し"), SjisToUtf8(folder) + "/Tarvex001.sav: cannot write (Input/output error)");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], ".../" + SJ("セーブデータの置き場所") + "/Tarvex001.sav");
}

}  // namespace
