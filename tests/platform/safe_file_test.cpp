// The file layer under hostile conditions: links planted at the names it writes, a
// FIFO where a file should be, files too large for their kind, and reads, writes,
// syncs and renames that fail or move fewer bytes than asked.

#include "platform/common/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Gives each test a new folder of its own, so that Names() can compare the whole contents and
// planted links or FIFOs cannot meet another test's files.
class SafeFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // This must be a writable array, because mkdtemp replaces the X's in place with the name
        // it chose.
        char pattern[] = "/tmp/tarvex-safe-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The overload with an error code keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    static void Put(const std::string& path, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is in the file before the caller goes on.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Opening follows links, so the text alone cannot tell a real file from a link to one. A file
    // that cannot be opened reads as an empty string.
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<uint8_t> Bytes(const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    // Every name in the folder, to see that no temporary file is left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        // directory_iterator gives no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

TEST_F(SafeFileTest, WriteReplacesTheFileAndLeavesNothingElse) {
    const std::string target = Path("config.sav");
    Put(target, "old");
    std::string error;
    ASSERT_TRUE(WriteFileSafely(target, Bytes("new contents"), &error)) << error;
    EXPECT_EQ(Get(target), "new contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"config.sav"});
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(SafeFileTest, LinkAtTheTargetIsReplacedNotWrittenThrough) {
    const std::string outside = Path("outside.txt");
    Put(outside, "precious");
    const std::string target = Path("config.sav");
    fs::create_symlink(outside, target);
    ASSERT_TRUE(WriteFileSafely(target, Bytes("settings")));
    // Get would read "settings" through a surviving link too, so the link has to be ruled out
    // separately.
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Get(target), "settings");
    EXPECT_EQ(Get(outside), "precious");
}

// The target does not exist beforehand, so this also covers the first write of a file. The planted
// link must come through untouched, neither written through nor removed.
TEST_F(SafeFileTest, LinkAtTheOldTemporaryNameIsNotFollowed) {
    const std::string outside = Path("outside.txt");
    Put(outside, "precious");
    const std::string target = Path("config.sav");
    fs::create_symlink(outside, target + ".tmp");
    ASSERT_TRUE(WriteFileSafely(target, Bytes("settings")));
    EXPECT_EQ(Get(target), "settings");
    EXPECT_EQ(Get(outside), "precious");
    EXPECT_TRUE(fs::is_symlink(target + ".tmp"));
}

TEST_F(SafeFileTest, ShortWritesAreCarriedOn) {
    const std::string target = Path("save.sav");
    // A fault holds an error number and then a byte limit: {0, 3} lets each write succeed but move
    // at most 3 bytes, and an empty fault leaves the call alone. The 1000 bytes thus need 334
    // writes, the last of a single byte; a writer that ignored the returned count would lose data.
    TScopedFileFaults faults([](TFileOp op, const std::string&) {
        return op == TFileOp::Write ? TFileFault{0, 3} : TFileFault{};
    });
    const std::string text(1000, 'x');
    ASSERT_TRUE(WriteFileSafely(target, Bytes(text)));
    EXPECT_EQ(Get(target), text);
}

// Each failure keeps the old file whole, removes the temporary file and names the
// file in its error.
TEST_F(SafeFileTest, FailuresKeepTheOldFile) {
    struct Case {
        const char* what;
        TFileOp op;
        int error;
        int after_calls;  // the fault strikes on this call of `op` and later ones
    };
    const Case cases[] = {
        {"create", TFileOp::Open, EACCES, 0},
        {"write", TFileOp::Write, ENOSPC, 0},
        {"write after a short one", TFileOp::Write, ENOSPC, 1},
        {"sync", TFileOp::Sync, EIO, 0},
        {"rename", TFileOp::Rename, EROFS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = Path("config.sav");
        Put(target, "old and whole");
        int calls = 0;
        // The hook and its counter are made anew in each round. With after_calls = 1 the first
        // write moves 4 of the 100 bytes and the second fails with ENOSPC, so a partly filled
        // temporary file has to be cleaned up; with 0 the very first call fails.
        TScopedFileFaults faults([&](TFileOp op, const std::string&) {
            if (op != c.op) return TFileFault{};
            return calls++ >= c.after_calls ? TFileFault{c.error} : TFileFault{0, 4};
        });
        std::string error;
        EXPECT_FALSE(WriteFileSafely(target, Bytes(std::string(100, 'n')), &error));
        EXPECT_EQ(Get(target), "old and whole");
        EXPECT_EQ(Names(), std::vector<std::string>{"config.sav"});
        // The message must give the name the caller asked for, not just that of a temporary file,
        // together with the system's text for the error.
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
    }
}

TEST_F(SafeFileTest, ReadTellsMissingFromUnreadable) {
    EXPECT_EQ(ReadFileSafely(Path("none"), TFileKind::Text).status, TReadStatus::Missing);
    // A missing parent folder counts as a missing file, not as a failure.
    EXPECT_EQ(ReadFileSafely(Path("none/deeper"), TFileKind::Text).status, TReadStatus::Missing);

    const std::string file = Path("config.sav");
    Put(file, "contents");
    // The file exists from here on and only its opening is refused, which must not be reported as
    // Missing.
    TScopedFileFaults faults([](TFileOp op, const std::string&) {
        return op == TFileOp::Open ? TFileFault{EACCES} : TFileFault{};
    });
    const TFileRead read = ReadFileSafely(file, TFileKind::Text);
    EXPECT_EQ(read.status, TReadStatus::Failed);
    EXPECT_NE(read.error.find(file), std::string::npos) << read.error;
}

// A plain open of a FIFO for reading blocks until a writer appears. There is none here, so a
// reader that waited would hang the test instead of failing it.
TEST_F(SafeFileTest, ReadsOnlyRegularFilesAndNeverWaitsOnAFifo) {
    const std::string fifo = Path("config.sav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const TFileRead from_fifo = ReadFileSafely(fifo, TFileKind::Text);
    EXPECT_EQ(from_fifo.status, TReadStatus::Failed);
    EXPECT_NE(from_fifo.error.find("not a regular file"), std::string::npos);

    fs::create_directory(Path("graph"));
    // A directory can be opened read-only on POSIX systems, so a successful open does not prove
    // that there is a file to read.
    EXPECT_EQ(ReadFileSafely(Path("graph"), TFileKind::Picture).status, TReadStatus::Failed);
}

TEST_F(SafeFileTest, ShortAndFailingReads) {
    const std::string file = Path("text.txt");
    const std::string text(5000, 't');
    Put(file, text);
    {
        // At 7 bytes a call the 5000 bytes take 714 full reads and one of 2, so a short read must
        // not be taken for the end of the file. The enclosing block ends this hook before the next
        // one is set.
        TScopedFileFaults faults([](TFileOp op, const std::string&) {
            return op == TFileOp::Read ? TFileFault{0, 7} : TFileFault{};
        });
        const TFileRead read = ReadFileSafely(file, TFileKind::Text);
        ASSERT_TRUE(read.Ok()) << read.error;
        EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), text);
    }
    int calls = 0;
    TScopedFileFaults faults([&](TFileOp op, const std::string&) {
        // The first read delivers 100 bytes and the second fails with EIO. `calls` advances for
        // reads alone, since && skips the increment for other operations.
        return op == TFileOp::Read && calls++ > 0 ? TFileFault{EIO} : TFileFault{0, 100};
    });
    const TFileRead read = ReadFileSafely(file, TFileKind::Text);
    EXPECT_EQ(read.status, TReadStatus::Failed);
    // The 100 bytes already read must be dropped, so that a caller never sees part of a file as
    // its contents.
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_NE(read.error.find(file), std::string::npos);
}

TEST_F(SafeFileTest, ReadingTheStartTakesOnlyThoseBytesWithTheSameChecks) {
    const std::string file = Path("Tarvex000.sav");
    Put(file, "header and the rest of the save");
    const TFileRead start = ReadFileStartSafely(file, TFileKind::Save, 6);
    ASSERT_TRUE(start.Ok()) << start.error;
    EXPECT_EQ(std::string(start.bytes.begin(), start.bytes.end()), "header");
    const TFileRead whole = ReadFileStartSafely(file, TFileKind::Save, 1000);
    EXPECT_EQ(whole.bytes.size(), 31u) << "a shorter file is read whole";

    ASSERT_EQ(::mkfifo(Path("Tarvex001.sav").c_str(), 0644), 0);
    EXPECT_EQ(ReadFileStartSafely(Path("Tarvex001.sav"), TFileKind::Save, 6).status,
              TReadStatus::Failed);
    EXPECT_EQ(ReadFileStartSafely(Path("none.sav"), TFileKind::Save, 6).status,
              TReadStatus::Missing);
    // Set last because it stays in force to the end of the test; the reads above need to work
    // normally.
    TScopedFileFaults faults([](TFileOp op, const std::string&) {
        return op == TFileOp::Read ? TFileFault{EIO} : TFileFault{};
    });
    EXPECT_EQ(ReadFileStartSafely(file, TFileKind::Save, 6).status, TReadStatus::Failed);
}

// A sparse file costs no disk, but reading it would cost its whole size in memory.
TEST_F(SafeFileTest, FileOverItsKindsLimitIsRefusedWithNameAndSize) {
    const std::string file = Path("huge.jpg");
    // One byte over the limit is the smallest size that must be refused, which pins the boundary
    // from above.
    const uint64_t size = MaxFileSize(TFileKind::Picture) + 1;
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate extends the empty file to its full size without writing any data.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
        ::close(fd);
    }
    const TFileRead read = ReadFileSafely(file, TFileKind::Picture);
    EXPECT_EQ(read.status, TReadStatus::Failed);
    EXPECT_NE(read.error.find(file), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(std::to_string(size)), std::string::npos) << read.error;
    // The same size is fine for a sound.
    EXPECT_LT(size, MaxFileSize(TFileKind::Sound));
    EXPECT_EQ(MaxFileSize(TFileKind::Text), 16u << 20);
    EXPECT_EQ(MaxFileSize(TFileKind::Save), 64u << 20);
}

// Unlike WriteFileSafely, which replaces a link at its target, an append refuses it and reports
// failure.
TEST_F(SafeFileTest, AppendNeverFollowsALink) {
    const std::string outside = Path("outside.txt");
    Put(outside, "precious");
    const std::string log = Path("tarvex.log");
    fs::create_symlink(outside, log);
    std::string error;
    EXPECT_FALSE(AppendToFileSafely(log, Bytes("Err:x\n"), &error));
    EXPECT_EQ(Get(outside), "precious");

    // This removes the link itself, not the file it points to. The first append below therefore
    // has to create the log, and the second must add to its end.
    fs::remove(log);
    ASSERT_TRUE(AppendToFileSafely(log, Bytes("one\n")));
    ASSERT_TRUE(AppendToFileSafely(log, Bytes("two\n")));
    EXPECT_EQ(Get(log), "one\ntwo\n");
}

// Opening a FIFO for writing normally blocks until a reader appears, and none ever does here: the
// call has to come back with false rather than hang.
TEST_F(SafeFileTest, AppendToAFifoDoesNotWait) {
    const std::string log = Path("tarvex.log");
    ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
    EXPECT_FALSE(AppendToFileSafely(log, Bytes("Err:x\n")));
}

}  // namespace
