// tarvex-lint run as the program the content check and script writers use.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(LintTool, ACleanScriptGivesNoOutputAndNoLogInTheFolderItRunsIn) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir =
        fs::path(testing::TempDir()) / ("tarvex-lint-tool-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "mainscr.txt") << "SET #200 = 1\r\nRETURN2TITLE\r\n";
    // Running inside `dir` makes a log written to the working folder show up there. popen reads
    // standard output only, so 2>&1 brings error messages in too.
    const std::string command =
        "cd '" + dir.string() + "' && '" TARVEX_GAME_DIR "/tarvex-lint' mainscr.txt 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // pclose gives a wait status, not the exit code; WIFEXITED rules out an end by signal before
    // the code is read.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output, "");
    EXPECT_FALSE(fs::exists(dir / "Save")) << "no game log beside the checked files";
    fs::remove_all(dir);
}

}  // namespace
