/*
 * Tests the archive reader on small archives written to disk. Open reads the directory; Extract
 * then looks a member up by name, ignoring Latin case, and brings its unscrambled bytes into the
 * storage, where Data, Size, CurrentName and Found describe the result. Some tests patch the file
 * directly and rely on its layout: a 16-byte header with the member count at byte 4, then 64-byte
 * entries with the name length at 0, the size at 52 and the offset at 56.
 */
#include "media/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "media/resource_error.h"
#include "media/sjis.h"
#include "media/sjis_case.h"
#include "tests/support/resource_fixture.h"

namespace {

std::string Contents(const TStorage& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Size());
}

class StorageTest : public ResourceFixture {};

TEST_F(StorageTest, NamesMatchWithoutRegardToLatinCaseOnly) {
    // "地" is 0x92 0x6E: its trail byte looks like 'n' and must not be folded.
    const std::string chi = SJ("地図.txt");
    std::string chi_folded_trail = chi;
    // In Shift-JIS the second byte belongs to the first, so 'N' here makes another character, not
    // another case of the same one.
    chi_folded_trail[1] = 'N';
    TStorage s;
    s.Open(WriteArchive("a.nsr", {{"title.jpg", Bytes("T")}, {chi, Bytes("map")}}));
    struct Case {
        std::string name;
        bool found;
    } cases[] = {
        {"title.jpg", true},         {"TITLE.JPG", true},       {"Title.Jpg", true},
        {"graph\\title.jpg", false}, {"title.jpg ", false},     {"title", false},
        {SJ("地図.TXT"), true},      {chi_folded_trail, false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Contains(c.name), c.found) << SjisToUtf8(c.name);
    ASSERT_TRUE(s.Extract("TITLE.JPG"));
    EXPECT_EQ(Contents(s), "T");
    // The name as asked for, not as stored in the archive.
    EXPECT_EQ(s.CurrentName(), "TITLE.JPG");
    EXPECT_TRUE(s.Found());
}

TEST_F(StorageTest, FirstOfEqualNamesWins) {
    TStorage s;
    s.Open(WriteArchive("a.nsr", {{"a.txt", Bytes("first")}, {"A.TXT", Bytes("second")}}));
    ASSERT_TRUE(s.Extract("a.Txt"));
    EXPECT_EQ(Contents(s), "first");
    // Find answers with the position in the directory, and a later equal name must not replace the
    // earlier one.
    EXPECT_EQ(s.Find("A.txt"), 0);
}

TEST_F(StorageTest, EmptyMemberIsFoundAndEmpty) {
    TStorage s;
    s.Open(WriteArchive("a.nsr", {{"full", Bytes("xyz")}, {"empty", {}}}));
    // Loads three bytes first, so a Size of 0 afterwards shows that they were dropped.
    ASSERT_TRUE(s.Extract("full"));
    ASSERT_TRUE(s.Extract("empty"));
    EXPECT_TRUE(s.Found());
    EXPECT_EQ(s.Size(), 0u);
}

TEST_F(StorageTest, FailedExtractKeepsPreviousContents) {
    TStorage s;
    s.Open(WriteArchive("a.nsr", {{"one", Bytes("111")}}));
    ASSERT_TRUE(s.Extract("one"));
    EXPECT_FALSE(s.Extract("two"));
    // Found reports the last attempt, while the contents and the name stay those of the last
    // success.
    EXPECT_FALSE(s.Found());
    EXPECT_EQ(Contents(s), "111");
    EXPECT_EQ(s.CurrentName(), "one");
}

TEST_F(StorageTest, MemberBytesAreScrambledInTheFile) {
    const std::string path = WriteArchive("a.nsr", {{"m", Bytes("PLAIN TEXT")}});
    const std::vector<uint8_t> file = ReadWholeFile(path, TFileKind::Text);
    const std::string raw(file.begin(), file.end());
    EXPECT_EQ(raw.find("PLAIN TEXT"), std::string::npos);
    TStorage s;
    s.Open(path);
    ASSERT_TRUE(s.Extract("m"));
    EXPECT_EQ(Contents(s), "PLAIN TEXT");
    EXPECT_EQ(s.Position(), 0u);
}

TEST_F(StorageTest, ZeroOrNegativeCountIsAnEmptyArchive) {
    for (int32_t count : {0, -1, INT32_MIN}) {
        // A header and one all-zero entry: if a count of 0 or below let that entry in, its empty
        // name would match "".
        std::vector<uint8_t> bytes(16 + 64, 0);
        std::memcpy(bytes.data() + 4, &count, 4);
        WriteFile("a.nsr", bytes);
        TStorage s;
        s.Open(Path("a.nsr"));
        EXPECT_TRUE(s.Directory().empty()) << count;
        EXPECT_FALSE(s.Contains("")) << count;
    }
}

TEST_F(StorageTest, NameLengthAboveTheFieldIsCut) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BuildArchive({{std::string(51, 'n'), Bytes("x")}}, bytes, error));
    // Without the cut the name would run on into the size field, which starts right behind it at
    // byte 52 of the entry (1 + 51).
    bytes[16] = 200;  // name length byte beyond the 51-byte field
    WriteFile("a.nsr", bytes);
    TStorage s;
    s.Open(Path("a.nsr"));
    EXPECT_TRUE(s.Contains(std::string(51, 'N')));
}

// Directories that point outside the file are refused with the archive's name,
// and the storage keeps what it had.
TEST_F(StorageTest, DamagedDirectoryIsRefused) {
    std::vector<uint8_t> good;
    std::string error;
    ASSERT_TRUE(BuildArchive({{"a", Bytes("aaaa")}, {"b", Bytes("bb")}}, good, error));
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    // In the damaged files 16 + 64 + 56 is the second entry's offset and 16 + 52 the first entry's
    // size. The large values aim at 32-bit arithmetic: 0x7FFFFFFF * 64 does not fit, and
    // 0xFFFFFFF0 plus an offset of 16 or more wraps round to a small sum.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"too short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"count past the end", with(4, 1000)},
        {"count past 32-bit sizes", with(4, 0x7FFFFFFF)},
        {"offset past the end", with(16 + 64 + 56, static_cast<uint32_t>(good.size()))},
        {"size past the end", with(16 + 52, 1000)},
        {"offset + size overflow", with(16 + 52, 0xFFFFFFF0u)},
        {"directory cut", std::vector<uint8_t>(good.begin(), good.begin() + 16 + 64 + 10)},
    };
    for (const Case& c : cases) {
        WriteFile("bad.nsr", c.bytes);
        TStorage s;
        // Filled from a good archive first, so that the checks after the refusal can tell whether
        // the old directory survived.
        s.Open(WriteArchive("ok.nsr", {{"keep", Bytes("k")}}));
        try {
            s.Open(Path("bad.nsr"));
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const TResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.nsr"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(s.Contains("keep")) << c.what;
        EXPECT_FALSE(s.Contains("a")) << c.what;
    }
}

TEST_F(StorageTest, MissingOrShrunkenFileRaisesOnExtract) {
    const std::string path = WriteArchive("a.nsr", {{"a", Bytes("aaaa")}, {"b", Bytes("bbbb")}});
    TStorage s;
    s.Open(path);
    // Two bytes less leave the last member, b, half there and a whole, so only b fails.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2);
    EXPECT_TRUE(s.Extract("a"));
    EXPECT_THROW(s.Extract("b"), TResourceError);
    std::filesystem::remove(path);
    // a was extracted a moment ago, but Extract has to go back to the file by its path, which is
    // gone.
    EXPECT_THROW(s.Extract("a"), TResourceError);
    EXPECT_THROW(TStorage().Open(Path("none.nsr")), TResourceError);
}

// Opening a FIFO for reading normally blocks until a writer comes, so the file type must be
// settled without such a wait.
TEST_F(StorageTest, AFifoOrAFolderInAnArchivesPlaceIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(Path("fifo.nsr").c_str(), 0644), 0);
    std::filesystem::create_directories(Path("folder.nsr"));
    for (const char* name : {"fifo.nsr", "folder.nsr"}) {
        TStorage s;
        try {
            s.Open(Path(name));
            ADD_FAILURE() << name << ": not refused";
        } catch (const TResourceError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos)
                << e.what();
        }
    }
}

// The index must give exactly what a walk over the directory gives.
TEST_F(StorageTest, IndexAgreesWithDirectoryScan) {
    std::vector<TArchiveMember> members;
    const std::string stems[] = {"pic", "PIC", "Se", SJ("ダ"), SJ("地"), "a_b"};
    // Stem and number repeat together after 150 members (the least common multiple of 6 and 50),
    // so each name occurs twice, as at 0 and 150, and the index must give the first.
    for (int i = 0; i < 300; ++i)
        members.push_back({stems[i % 6] + std::to_string(i % 50) + ".x", {}});
    TStorage s;
    s.Open(WriteArchive("a.nsr", members));
    auto scan = [&](const std::string& name) {
        for (size_t i = 0; i < s.Directory().size(); ++i)
            if (SjisUpperCase(TStorage::EntryName(s.Directory()[i])) == SjisUpperCase(name))
                return static_cast<int>(i);
        return -1;
    };
    for (const TArchiveMember& m : members) {
        EXPECT_EQ(s.Find(m.name), scan(m.name));
        // No stem begins with x, so both sides must answer -1.
        const std::string lower = "x" + m.name;
        EXPECT_EQ(s.Find(lower), scan(lower));
    }
}

TEST_F(StorageTest, EmptyStorageFindsNothing) {
    TStorage s;
    EXPECT_FALSE(s.Contains("a"));
    EXPECT_FALSE(s.Extract("a"));
    EXPECT_FALSE(s.Found());
}

}  // namespace
