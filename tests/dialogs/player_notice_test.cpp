// The notice of a failed write: one dialog line for the headline, the file, what
// happened and why, each short enough for the panel (a longer line ran past it).
#include "dialogs/player_notice.h"

#include <gtest/gtest.h>

#include "media/sjis.h"

namespace {

TEST(PlayerNotice, AFailureIsSplitIntoLinesThatFitThePanel) {
    const std::vector<std::string> lines =
        FileFailureNotice(SJ("設定を保存できませんでした。"),
                          "./Save/config.sav: cannot create a temporary file beside it "
                          "(Read-only file system); the old file is kept");
    EXPECT_EQ(lines,
              (std::vector<std::string>{SJ("設定を保存できませんでした。"), "./Save/config.sav",
                                        "cannot create a temporary file beside it",
                                        "(Read-only file system); the old file is"}));
    for (const std::string& line : lines) EXPECT_LE(line.size(), 40u) << line;
}

}  // namespace
