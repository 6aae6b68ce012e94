// The developer log: where "Err:" lines go, and that the log file is never written
// through a link or stalls on a FIFO planted in its place.
#include "media/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvex-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        log = dir + "/Save/tarvex.log";
        SetErrorLogFile(log);
    }
    void TearDown() override {
        SetErrorLogFile("");
        SetDebugLogEnabled(false);
        std::filesystem::remove_all(dir);
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dir;
    std::string log;
};

TEST_F(LogTest, ErrorLinesAreAppendedToTheLogFileOthersAreNot) {
    LogError("first");
    DebugLog("progress");
    LogError("second");
    EXPECT_EQ(Get(log), "Err:first\nErr:second\n");
}

// The log file may be as unwritable as the rest of the folder: faults also go to
// standard error, with or without -debug; progress lines only with it.
TEST_F(LogTest, ErrorLinesGoToStandardErrorAlways) {
    testing::internal::CaptureStderr();
    LogError("seen");
    DebugLog("progress");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Err:seen\n");

    SetDebugLogEnabled(true);
    testing::internal::CaptureStderr();
    LogError("once");
    DebugLog("progress");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Err:once\nprogress\n");
}

// A runner that reports on standard error keeps the developer log apart in a file;
// faults still show on standard error too.
TEST_F(LogTest, TheDeveloperLogCanGoToAFileOfItsOwn) {
    const std::string file = dir + "/dev.log";
    ASSERT_TRUE(SetDebugLogFile(file));
    EXPECT_TRUE(DebugLogEnabled());
    testing::internal::CaptureStderr();
    DebugLog("\x8d\x55\x8c\x82");  // 攻撃 in Shift-JIS
    LogError("fault");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Err:fault\n");
    ASSERT_TRUE(SetDebugLogFile(""));
    EXPECT_FALSE(DebugLogEnabled());
    DebugLog("after");
    EXPECT_EQ(Get(file), "攻撃\nErr:fault\n");
    EXPECT_FALSE(SetDebugLogFile(dir + "/no/such/folder/dev.log"));
    EXPECT_FALSE(DebugLogEnabled());
}

TEST_F(LogTest, TheLogFileIsNeverWrittenThroughALinkOrAFifo) {
    const std::string outside = dir + "/outside.txt";
    std::ofstream(outside) << "keep";
    std::filesystem::create_directories(dir + "/Save");
    std::filesystem::create_symlink(outside, log);
    LogError("through the link?");
    EXPECT_EQ(Get(outside), "keep");

    std::filesystem::remove(log);
    ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
    LogError("into the fifo?");  // returns at once
    EXPECT_EQ(std::filesystem::status(log).type(), std::filesystem::file_type::fifo);
}

}  // namespace
