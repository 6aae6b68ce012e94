// The archive tool, run as the program the content build and modders use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "media/sjis.h"
#include "media/storage.h"
#include "tests/support/resource_fixture.h"

namespace {

struct RunResult {
    // Stays -1 when the tool could not be started or did not exit by itself, which no expected
    // status matches.
    int status = -1;
    std::string output;  // standard output and error together
};

class NsrToolTest : public ResourceFixture {
  protected:
    // Runs tarvex-nsr in the scratch folder; arguments are quoted for the shell.
    RunResult Run(const std::vector<std::string>& args) {
        // The tool runs inside the scratch folder, so tests pass relative names. Single quotes
        // protect spaces and backslashes, but an argument must not contain a single quote itself.
        std::string command = "cd '" + dir_ + "' && '" TARVEX_GAME_DIR "/tarvex-nsr'";
        for (const std::string& a : args) command += " '" + a + "'";
        // popen reads standard output alone, and the error messages under test may come on
        // standard error.
        command += " 2>&1";
        RunResult result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        // Output is read to its end before pclose, so the tool is not cut off while writing.
        // Appending by count keeps zero bytes as well.
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
        const int status = pclose(pipe);
        // pclose returns a wait status, not an exit code; a tool ended by a signal is reported as
        // -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::vector<uint8_t> ReadBack(const std::string& relative) {
        return ReadWholeFile(Path(relative), TFileKind::Sound);
    }
};

TEST_F(NsrToolTest, PacksFoldersAndFilesWithShiftJisNames) {
    WriteFile("in/b.txt", "bee");
    WriteFile("in/地図.png", "map");
    // A name with a leading dot is left out when a folder is packed, which is why four files give
    // three members.
    WriteFile("in/.hidden", "no");
    WriteFile("single/A.TXT", "ay");
    const RunResult r = Run({"pack", "out.nsr", "in", "single/A.TXT"});
    ASSERT_EQ(r.status, 0) << r.output;

    TStorage s;
    s.Open(Path("out.nsr"));
    ASSERT_EQ(s.Directory().size(), 3u);
    // Folder files sorted by name, then the single file, in command-line order.
    EXPECT_EQ(TStorage::EntryName(s.Directory()[0]), "b.txt");
    // Names are UTF-8 on disk and Shift-JIS in the archive, without their folder.
    EXPECT_EQ(TStorage::EntryName(s.Directory()[1]), SJ("地図.png"));
    EXPECT_EQ(TStorage::EntryName(s.Directory()[2]), "A.TXT");
    // Asked for as ".PNG" but stored as ".png": lookup ignores the case of ASCII letters.
    ASSERT_TRUE(s.Extract(SJ("地図.PNG")));
    EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), "map");

    const RunResult list = Run({"list", "out.nsr"});
    ASSERT_EQ(list.status, 0) << list.output;
    // The columns are name, size and offset, with names turned back into UTF-8. Data starts after
    // a 16-byte header and 64 bytes per member: 16 + 3 x 64 = 208. The next members follow without
    // gaps, at 208 + 3 = 211 and 211 + 3 = 214.
    EXPECT_EQ(list.output, "b.txt\t3\t208\n地図.png\t3\t211\nA.TXT\t2\t214\n");
}

TEST_F(NsrToolTest, OutputIsReproducible) {
    WriteFile("in/one.bin", std::string(1000, 'x'));
    WriteFile("in/two.bin", "2");
    ASSERT_EQ(Run({"pack", "a.nsr", "in"}).status, 0);
    // A different file time between the two runs must leave no trace in the archive.
    std::filesystem::last_write_time(
        Path("in/one.bin"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(5));
    ASSERT_EQ(Run({"pack", "b.nsr", "in"}).status, 0);
    EXPECT_EQ(ReadBack("a.nsr"), ReadBack("b.nsr"));
    // The same bytes as the library's writer: the tool adds nothing of its own.
    std::vector<uint8_t> expected;
    std::string error;
    ASSERT_TRUE(BuildArchive({{"one.bin", Bytes(std::string(1000, 'x'))}, {"two.bin", Bytes("2")}},
                             expected, error));
    EXPECT_EQ(ReadBack("a.nsr"), expected);
}

TEST_F(NsrToolTest, ExtractsNamedOrAllMembers) {
    WriteFile("in/セリフ.txt", "line");
    WriteFile("in/x.ogg", "ogg");
    ASSERT_EQ(Run({"pack", "a.nsr", "in"}).status, 0);
    // The member is named in another case than it was stored in.
    RunResult r = Run({"extract", "a.nsr", "セリフ.TXT", "-o", "out"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadBack("out/セリフ.txt"), Bytes("line"));  // the stored spelling
    EXPECT_FALSE(std::filesystem::exists(Path("out/x.ogg")));
    // With no member named, all of them are extracted.
    r = Run({"extract", "a.nsr", "-o", "all"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadBack("all/x.ogg"), Bytes("ogg"));
    EXPECT_EQ(ReadBack("all/セリフ.txt"), Bytes("line"));
}

TEST_F(NsrToolTest, HostileMemberNamesAreNotWrittenOutsideTheFolder) {
    // Written through the fixture, since the pack command stores bare file names and could not
    // produce these.
    WriteArchive(
        "evil.nsr",
        {{"..\\up.txt", Bytes("x")}, {"../up2.txt", Bytes("x")}, {"ok.txt", Bytes("fine")}});
    const RunResult r = Run({"extract", "evil.nsr", "-o", "out"});
    // Refused names make the run fail, but the remaining members are still extracted, as ok.txt
    // shows below.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("not a plain file name"), std::string::npos) << r.output;
    // From inside "out", "../up2.txt" would land here in the scratch folder.
    EXPECT_FALSE(std::filesystem::exists(Path("up2.txt")));
    EXPECT_EQ(ReadBack("out/ok.txt"), Bytes("fine"));
}

// Names that are not Shift-JIS once all became the same output name, so one member
// replaced another with exit status 0; control characters reached the terminal raw.
TEST_F(NsrToolTest, NamesThatAreNotShiftJisAreExtractedUnderEscapedNamesOfTheirOwn) {
    // The literals are split because a hex escape takes in every hex digit that follows: "\x80a"
    // would be read as one escape. "\x1B[" needs no split, as the bracket is not a hex digit.
    WriteArchive("odd.nsr", {{"\x80"
                              "a.txt",
                              Bytes("first")},
                             {"\xFD"
                              "a.txt",
                              Bytes("second")},
                             {"bell\x07\x1B[2J.txt", Bytes("third")}});
    const RunResult r = Run({"extract", "odd.nsr", "-o", "out"});
    ASSERT_EQ(r.status, 0) << r.output;
    // The doubled backslash stands for one real backslash: the file name contains the four
    // characters \x80 in place of the byte.
    EXPECT_EQ(ReadBack("out/\\x80a.txt"), Bytes("first"));
    EXPECT_EQ(ReadBack("out/\\xFDa.txt"), Bytes("second"));
    EXPECT_EQ(ReadBack("out/bell\\x07\\x1B[2J.txt"), Bytes("third"));
    // Three members gave three files, so none replaced another.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("out")), {}), 3);

    const RunResult list = Run({"list", "odd.nsr"});
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("bell\\x07\\x1B[2J.txt\t5\t"), std::string::npos) << list.output;
    // Both commands print member names, so neither output may contain the raw bell or escape byte.
    for (const RunResult* run : {&r, &list})
        EXPECT_EQ(run->output.find_first_of("\x07\x1B"), std::string::npos) << run->output;
}

TEST_F(NsrToolTest, VerifyChecksStructureAndMembers) {
    WriteFile("in/a.bin", std::string(100, 'a'));
    ASSERT_EQ(Run({"pack", "a.nsr", "in"}).status, 0);
    RunResult r = Run({"verify", "a.nsr"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("OK, 1 members, 100 bytes"), std::string::npos) << r.output;
    // Keeps the header and the one directory entry, 16 + 64 bytes, but just 50 of the 100 data
    // bytes, so the entry now points past the end of the file.
    std::filesystem::resize_file(Path("a.nsr"), 16 + 64 + 50);
    r = Run({"verify", "a.nsr"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("a.nsr"), std::string::npos) << r.output;
}

TEST_F(NsrToolTest, BadInputsFailWithAMessage) {
    // Only the file name is stored and case is ignored, so this and dup2/same.TXT collide although
    // they come from different folders.
    WriteFile("dup/Same.txt", "1");
    WriteFile("dup2/same.TXT", "2");
    WriteFile("long/" + std::string(48, 'n') + "表.txt", "x");  // 54 bytes in Shift-JIS
    WriteFile("emoji/😀.txt", "x");
    WriteFile("garbage.nsr", "not an archive");
    // A valid archive, so that the extract cases fail for the reason given and not for a broken
    // file.
    WriteArchive("ok.nsr", {{"a", Bytes("a")}});
    struct Case {
        std::vector<std::string> args;
        // 2 means the command line itself is wrong; 1 means the command was understood but could
        // not be carried out.
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "no command"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"pack", "x.nsr"}, 2, "at least one path"},
        {{"pack", "x.nsr", "dup", "dup2"}, 1, "same member name"},
        {{"pack", "x.nsr", "long"}, 1, "at most 51"},
        {{"pack", "x.nsr", "emoji"}, 1, "Shift-JIS cannot hold"},
        {{"pack", "x.nsr", "missing"}, 1, "does not exist"},
        {{"list", "garbage.nsr"}, 1, "garbage.nsr"},
        {{"list", "none.nsr"}, 1, "none.nsr"},
        {{"verify", "garbage.nsr"}, 1, "garbage.nsr"},
        {{"extract", "ok.nsr", "b"}, 1, "no member \"b\""},
        {{"extract", "ok.nsr", "-o"}, 2, "-o needs a folder"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // All pack cases share this output name, so a refused pack must not leave a file behind, not
    // even a partial one.
    EXPECT_FALSE(std::filesystem::exists(Path("x.nsr")));
}

}  // namespace
