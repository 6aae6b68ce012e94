// The settings file: its layout, reading a missing, short or damaged file, writing
// through a temporary file, the scripts' system flags and the labels already read,
// and the main window's reading at start-up and writing at shutdown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "adv/scene_host.h"
#include "media/font.h"
#include "media/sjis.h"
#include "platform/common/safe_file.h"
#include "settings_fixture.h"

namespace {

// Widens each byte to unsigned before shifting, so a top byte of 0x80 or more never shifts into a
// sign bit, and the result does not depend on the machine's own byte order. The bytes F9 FF FF FF
// give 0xFFFFFFF9, which is -7. There is no bounds check: the caller must make sure that at + 3
// lies inside the vector.
int32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                   uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24);
}

// Settings of a test's own, each value distinct from its index's default.
struct TOwnSettings {
    // The empty braces matter: without them a plain TOwnSettings would hold indeterminate numbers,
    // while several tests encode one as an all-zero record.
    std::array<int32_t, kConfigCount> config{};
    std::array<int32_t, kCGSeenCount> cg_seen{};
    std::array<int32_t, kEventSeenCount> event_seen{};
    std::string font;
    TStringList labels;
    // The parts refer to this object's own fields, which is how DecodeSettings can fill the object
    // through them. They must not outlive it; a temporary serves only within one expression, as in
    // EncodeSettings(TOwnSettings().Parts()).
    TSettingsParts Parts() { return {config, cg_seen, event_seen, font, labels}; }

    static TOwnSettings Sample() {
        TOwnSettings s;
        // Fills settings 0 to 8 and leaves the rest zero. The values sit inside the ranges that
        // loading checks, some on their upper edge (32767 for a volume, 10 for the text speed), so
        // a sample loads without an error line. Setting 3 has no range and carries a negative
        // number.
        s.config = {1000, 32767, 12345, -7, 10, 1, 1, 1, 1};
        // Flag 0 becomes -1000000 in setting 20 and flag 11 becomes -12000000 in setting 31, so a
        // flag stored at a wrong index or losing its upper bytes shows up.
        for (int i = 0; i < kSystemFlagCount; ++i) s.config[size_t(20 + i)] = -1000000 * (i + 1);
        // The formula gives 1, 4, 7 and so on up to 1198 at index 399: never zero, the default,
        // and never 77, the filler that the short-file test looks for.
        for (size_t i = 0; i < s.cg_seen.size(); ++i) s.cg_seen[i] = int32_t(i * 3 + 1);
        for (size_t i = 0; i < s.event_seen.size(); ++i) s.event_seen[i] = int32_t(65535 - i);
        // In Shift-JIS this is nine bytes, four two-byte characters and one space; the offsets
        // 2129 + 9 and 2138 in the tests below rest on that length.
        s.font = SJ("ＭＳ 明朝");
        s.labels.Add("*START");
        s.labels.Add(SJ("*第二章"));
        // An empty label in the middle checks that reading keeps blank lines instead of dropping
        // them.
        s.labels.Add("");
        s.labels.Add("*END");
        return s;
    }
    // Overwrites the program's global settings, so a following SaveConfig writes this object's
    // values and a following LoadConfig has to replace them.
    void CopyToProgram() {
        Config = config;
        CGSeen = cg_seen;
        EventSeen = event_seen;
        MessageFontName = font;
        ReadLabels = labels;
    }
    bool SameAsProgram() const {
        return Config == config && CGSeen == cg_seen && EventSeen == event_seen &&
               MessageFontName == font && ReadLabels.Lines() == labels.Lines();
    }
};

class ConfigFile : public SettingsTest {};

TEST_F(ConfigFile, SavedAndLoadedBackIdenticalInRecordAndBytes) {
    TOwnSettings sample = TOwnSettings::Sample();
    sample.CopyToProgram();
    ASSERT_TRUE(SaveConfig());
    const std::vector<uint8_t> bytes = FileBytes(SettingsPath());

    // Memory must hold nothing of the sample before the load, or the comparison would pass even if
    // LoadConfig did nothing. The labels are cleared by a call of their own.
    SetDefaultSettings(ProgramSettings());
    ReadLabels.Clear();
    LoadConfig();
    EXPECT_TRUE(sample.SameAsProgram());
    EXPECT_TRUE(ErrorLines().empty());
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(FileBytes(SettingsPath()), bytes);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath() + ".tmp"));
}

// A gallery picture is marked each time its scene shows it: saving settings the file
// already holds must not replace (and sync) the file again, but a change must.
TEST_F(ConfigFile, SettingsTheFileAlreadyHoldsAreNotWrittenAgain) {
    TOwnSettings::Sample().CopyToProgram();
    ASSERT_TRUE(SaveConfig());
    int replaced = 0;
    // The hook only counts: the empty fault it returns lets every operation go ahead. A rename
    // onto the settings path is the moment the file is replaced, so the count tells a skipped save
    // from a written one, which the return value of SaveConfig does not.
    TScopedFileFaults count([&](TFileOp op, const std::string& path) {
        if (op == TFileOp::Rename && path == SettingsPath()) ++replaced;
        return TFileFault{};
    });
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(replaced, 0);
    Config[kMusicVolume] = Config[kMusicVolume] + 1;
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(replaced, 1);
    // A link in the file's place is replaced even when its target holds the same bytes.
    const std::string outside = SettingsPath() + ".elsewhere";
    std::filesystem::copy_file(SettingsPath(), outside);
    std::filesystem::remove(SettingsPath());
    std::filesystem::create_symlink(outside, SettingsPath());
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(replaced, 2);
    EXPECT_FALSE(std::filesystem::is_symlink(SettingsPath()));
}

// The offsets follow from the sizes: 32 settings take bytes 0 to 127, 400 gallery marks take 1600
// bytes up to 1727, 100 event marks take 400 up to 2127, then come one length byte at 2128 and 32
// name bytes. That makes 2161 bytes, after which the labels run to the end of the file.
TEST_F(ConfigFile, LayoutIsLittleEndianPartsThenLabelsWithCrLf) {
    TOwnSettings sample = TOwnSettings::Sample();
    const std::vector<uint8_t> bytes = EncodeSettings(sample.Parts());
    // Each label, the empty one and the last one included, is closed by its own CR LF, so the
    // blank label appears as two line ends in a row.
    const std::string labels = "*START\r\n" + SJ("*第二章") + "\r\n\r\n*END\r\n";
    ASSERT_EQ(bytes.size(), 2161 + labels.size());
    EXPECT_EQ(Le32(bytes, 4), 32767);
    EXPECT_EQ(Le32(bytes, 12), -7);
    EXPECT_EQ(Le32(bytes, 80), -1000000);    // system flag 0 is setting 20
    EXPECT_EQ(Le32(bytes, 124), -12000000);  // system flag 11 is setting 31
    EXPECT_EQ(Le32(bytes, 128), 1);          // CGSeen[0]
    EXPECT_EQ(Le32(bytes, 128 + 4 * 399), 1198);
    EXPECT_EQ(Le32(bytes, 1728), 65535);  // EventSeen[0]
    EXPECT_EQ(Le32(bytes, 1728 + 4 * 99), 65436);
    EXPECT_EQ(bytes[2128], sample.font.size());
    EXPECT_EQ(std::string(bytes.begin() + 2129, bytes.begin() + 2129 + 9), sample.font);
    EXPECT_EQ(bytes[2129 + 9], 0);  // the rest of the name's 32 bytes is zero
    EXPECT_EQ(std::string(bytes.begin() + 2161, bytes.end()), labels);
}

TEST_F(ConfigFile, AFontNameOver32BytesIsCutAtACharacter) {
    TOwnSettings s;
    s.font = "x" + SJ("あいうえおかきくけこさしすせそたち");  // 1 + 34 bytes
    const std::vector<uint8_t> bytes = EncodeSettings(s.Parts());
    EXPECT_EQ(bytes[2128], 31);  // "x" and 15 characters; the 16th would split at 32
    // Decoding the cut name must give whole characters. Half of a two-byte character at the end
    // would leave a lead byte that pairs with whatever follows it.
    TOwnSettings back;
    DecodeSettings(bytes, back.Parts());
    EXPECT_EQ(back.font, "x" + SJ("あいうえおかきくけこさしすせそ"));
}

TEST_F(ConfigFile, AMissingFileGivesZerosAndTheDefaultFontAndKeepsTheLabels) {
    // The sample goes into memory first, so the zeros below prove that LoadConfig resets the
    // values itself. A missing file is the normal state of a first run and therefore leaves no
    // error line.
    TOwnSettings::Sample().CopyToProgram();
    LoadConfig();
    for (int32_t v : Config) EXPECT_EQ(v, 0);
    for (int32_t v : CGSeen) EXPECT_EQ(v, 0);
    for (int32_t v : EventSeen) EXPECT_EQ(v, 0);
    EXPECT_EQ(MessageFontName, DefaultFontName());
    EXPECT_EQ(ReadLabels.Count(), 4);
    EXPECT_TRUE(ErrorLines().empty());
}

// Each part is read as far as the file reaches. With 6 bytes, setting 0 is complete (4 <= 6) and
// comes from the file, while setting 1 would need 8 bytes and keeps its old value. The sizes 2137
// and 2138 stand on either side of the last byte of the nine-byte font name.
TEST_F(ConfigFile, AShortFileLeavesWhatItDoesNotHoldAsItWas) {
    TOwnSettings sample = TOwnSettings::Sample();
    const std::vector<uint8_t> whole = EncodeSettings(sample.Parts());
    // Cuts inside each part, on and off value boundaries.
    for (size_t size : {size_t(0), size_t(3), size_t(6), size_t(128), size_t(131), size_t(1728),
                        size_t(2128), size_t(2129), size_t(2137), size_t(2138), size_t(2160)}) {
        SCOPED_TRACE(size);
        // The log must start empty in each round, because exactly one error line is expected per
        // load.
        std::filesystem::remove(dir / "errors.log");
        WriteFile(SettingsPath(), std::vector<uint8_t>(whole.begin(), whole.begin() + long(size)));
        // 77 occurs nowhere in the sample, so finding it after the load means the value was left
        // alone and not read from the file.
        Config.fill(77);
        CGSeen.fill(77);
        EventSeen.fill(77);
        MessageFontName = "old";
        ReadLabels.Clear();
        ReadLabels.Add("OLD");
        LoadConfig();
        for (size_t i = 0; i < Config.size(); ++i)
            EXPECT_EQ(Config[i], 4 * i + 4 <= size ? sample.config[i] : 77) << "setting " << i;
        for (size_t i = 0; i < CGSeen.size(); ++i)
            ASSERT_EQ(CGSeen[i], 128 + 4 * i + 4 <= size ? sample.cg_seen[i] : 77) << i;
        for (size_t i = 0; i < EventSeen.size(); ++i)
            ASSERT_EQ(EventSeen[i], 1728 + 4 * i + 4 <= size ? sample.event_seen[i] : 77) << i;
        // The name is taken only whole (its 9 bytes follow the length byte at 2128).
        EXPECT_EQ(MessageFontName, size >= 2138 ? sample.font : "old");
        // Each of these files ends before byte 2161, where the labels begin, so the labels in
        // memory must survive.
        EXPECT_EQ(ReadLabels.Lines(), std::vector<std::string>{"OLD"});
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("Err:settings file"), std::string::npos);
        EXPECT_NE(errors[0].find("only " + std::to_string(size) + " of the 2161 bytes"),
                  std::string::npos);
    }
}

// 2161 bytes is the boundary between a short file and a complete one: the file holds an empty
// label list, which replaces the old labels, whereas one byte less would keep them and log an
// error.
TEST_F(ConfigFile, ExactlyTheFixedPartGivesNoLabels) {
    TOwnSettings sample = TOwnSettings::Sample();
    sample.labels.Clear();
    WriteFile(SettingsPath(), EncodeSettings(sample.Parts()));
    ReadLabels.Add("OLD");
    LoadConfig();
    EXPECT_TRUE(sample.SameAsProgram());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ConfigFile, LabelsEndedByLfOrCrAlsoLoad) {
    std::vector<uint8_t> bytes = EncodeSettings(TOwnSettings().Parts());
    // CR LF must count as one line end, or an empty label would appear between *C and *D. The last
    // label has no line end at all and must still be read.
    const std::string text = "*A\n*B\r*C\r\n*D";
    bytes.insert(bytes.end(), text.begin(), text.end());
    WriteFile(SettingsPath(), bytes);
    LoadConfig();
    EXPECT_EQ(ReadLabels.Lines(), (std::vector<std::string>{"*A", "*B", "*C", "*D"}));
}

TEST_F(ConfigFile, ValuesOutOfRangeAndAnOverlongFontLengthGiveDefaultsAndOneErrLine) {
    TOwnSettings damaged = TOwnSettings::Sample();
    std::vector<uint8_t> bytes = EncodeSettings(damaged.Parts());
    // Most values lie one step outside their range, such as 32768 for a limit of 32767. The
    // full-screen value has only its highest byte set, so a check that looked at the low byte
    // alone would see 0 and accept it.
    struct Field {
        int index;
        int32_t value;
    } fields[] = {{kVoiceVolume, 32768}, {kMusicVolume, -1}, {kTextSpeed, 11},
                  {kVoiceWait, 2},       {kSkipRead, -1},    {kFullScreen, 0x01000000}};
    for (const Field& f : fields) {
        const auto v = uint32_t(f.value);
        // Writes the value low byte first at four times its index, the same order that Le32 reads.
        for (int b = 0; b < 4; ++b) bytes[size_t(4 * f.index + b)] = uint8_t(v >> (8 * b));
    }
    bytes[2128] = 200;  // a length byte that would read into the labels
    WriteFile(SettingsPath(), bytes);
    LoadConfig();
    for (const Field& f : fields) EXPECT_EQ(Config[size_t(f.index)], 0) << f.index;
    EXPECT_EQ(Config[kEffectVolume], 12345);  // the sound values are kept
    EXPECT_EQ(Config[kEffectsOn], 1);
    EXPECT_EQ(Config[3], -7);  // an unused setting has no range
    EXPECT_EQ(Config[20], -1000000);
    EXPECT_EQ(CGSeen, damaged.cg_seen);
    EXPECT_EQ(MessageFontName, DefaultFontName());
    // The labels start at the fixed offset 2161 whatever the length byte says, so a wrong font
    // length does not shift or shorten them.
    EXPECT_EQ(ReadLabels.Lines(), damaged.labels.Lines());
    const std::vector<std::string> errors = ErrorLines();
    // All the damaged fields are gathered into a single line, which is why the loop below looks
    // for each part in the same string.
    ASSERT_EQ(errors.size(), 1u);
    for (const char* part :
         {"setting 0 is 32768, not 0 to 32767", "setting 1 is -1", "setting 4 is 11, not 0 to 10",
          "setting 5 is 2, not 0 to 1", "setting 8 is 16777216", "font name length 200 over 32"})
        EXPECT_NE(errors[0].find(part), std::string::npos) << part;
}

TEST_F(ConfigFile, AnUnreadableFileGivesTheDefaultsAndAnErrLine) {
    std::filesystem::create_directories(SettingsPath());  // a folder where the file should be
    // A nonzero filler shows that the defaults are really set when the file cannot be read. Unlike
    // a missing file, this case is logged.
    Config.fill(5);
    LoadConfig();
    EXPECT_EQ(Config[0], 0);
    EXPECT_EQ(MessageFontName, DefaultFontName());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("cannot be read"), std::string::npos);
}

TEST_F(ConfigFile, SavingCreatesTheSaveFolder) {
    ASSERT_FALSE(std::filesystem::exists(dir / "Save"));
    Config[kTextSpeed] = 3;
    ASSERT_TRUE(SaveConfig());
    // The text speed is setting 4, hence byte 16.
    EXPECT_EQ(Le32(FileBytes(SettingsPath()), 16), 3);
}

TEST_F(ConfigFile, AFileThatCannotBeCreatedIsLoggedAndTheOldOneKept) {
    TOwnSettings::Sample().CopyToProgram();
    // This save runs before the fault is installed, so there is an old file whose bytes can be
    // compared afterwards.
    ASSERT_TRUE(SaveConfig());
    const std::vector<uint8_t> old_bytes = FileBytes(SettingsPath());
    // The folder refuses new files (as a read-only one would, but tests run as root).
    TScopedFileFaults faults([&](TFileOp op, const std::string& path) {
        return op == TFileOp::Open && path == SettingsPath() ? TFileFault{EROFS} : TFileFault{};
    });
    // The change makes memory differ from the file; without it the save could stop early because
    // the file already holds the same settings.
    Config[kMusicVolume] = 1;
    SetDebugLogEnabled(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveConfig());
    const std::string developer_log = testing::internal::GetCapturedStderr();
    EXPECT_NE(developer_log.find("SaveConfig\nEFCreateError\n"), std::string::npos);
    EXPECT_EQ(FileBytes(SettingsPath()), old_bytes);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("cannot create"), std::string::npos);
    EXPECT_EQ(Config[kMusicVolume], 1);  // nothing in memory is lost either
}

TEST_F(ConfigFile, AFileThatCannotReplaceTheOldIsLoggedAndNoTemporaryFileIsLeft) {
    // A file cannot be renamed over a directory, so the save fails at its last step, after the
    // temporary file has been written. That is the point where a leftover .tmp would be easiest to
    // miss.
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()) / "inside");
    EXPECT_FALSE(SaveConfig());
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
    EXPECT_FALSE(std::filesystem::exists(SettingsPath() + ".tmp"));
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("not saved"), std::string::npos);
}

// --- hostile files: nothing of the player's is lost, nothing written elsewhere ---

// A file that is there but cannot be read holds the player's volumes and gallery
// marks: the run goes on with the defaults, and neither a save nor the shutdown
// replaces it.
TEST_F(ConfigFile, AFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* what;
        TFileOp op;
        int error;
    };
    const Case cases[] = {
        {"no permission", TFileOp::Open, EACCES},
        {"an I/O error", TFileOp::Read, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> precious = EncodeSettings(TOwnSettings::Sample().Parts());
        WriteFile(SettingsPath(), precious);
        {
            // The fault covers only the start. By the time of the save the file can be read again,
            // so the refusal has to come from the program remembering that its load failed, not
            // from a second failure.
            TScopedFileFaults faults([&](TFileOp op, const std::string& path) {
                return op == c.op && path == SettingsPath() ? TFileFault{c.error} : TFileFault{};
            });
            Start();
        }
        EXPECT_EQ(Config[kTextSpeed], 0);  // the defaults for this run
        // A changed setting gives the save something to write, so the file stays the same only
        // because saving is refused.
        Config[kTextSpeed] = 4;
        EXPECT_FALSE(SaveConfig());
        form.reset();  // the shutdown saves too
        EXPECT_EQ(FileBytes(SettingsPath()), precious);
        EXPECT_EQ(std::filesystem::directory_iterator(dir / "Save")->path(), SettingsPath());
    }
}

TEST_F(ConfigFile, AFifoInPlaceOfTheFileDoesNotHangTheStartAndIsLeftAlone) {
    std::filesystem::create_directories(dir / "Save");
    // Opening a FIFO for reading normally blocks until some process opens it for writing, and here
    // none does, so an ordinary open would hang the test at Start.
    ASSERT_EQ(::mkfifo(SettingsPath().c_str(), 0644), 0);
    Start();
    EXPECT_EQ(MessageFontName, DefaultFontName());
    // Shutdown saves as well, and a rename would silently put a regular file in place of the FIFO.
    form.reset();
    EXPECT_EQ(std::filesystem::status(SettingsPath()).type(), std::filesystem::file_type::fifo);
}

TEST_F(ConfigFile, ADamagedFileIsKeptAsBadBesideTheRepairedOne) {
    std::vector<uint8_t> damaged = EncodeSettings(TOwnSettings::Sample().Parts());
    damaged[2128] = 200;  // a font name length over 32
    WriteFile(SettingsPath(), damaged);
    LoadConfig();
    EXPECT_EQ(MessageFontName, DefaultFontName());
    ASSERT_TRUE(SaveConfig());
    // The kept copy must equal the damaged bytes exactly, since the repaired file no longer
    // contains what the faulty field held.
    EXPECT_EQ(FileBytes(SettingsPath() + ".bad"), damaged);
    TOwnSettings saved;
    // DecodeSettings answers with a description of what it found wrong, so an empty answer means
    // that the rewritten file is valid.
    EXPECT_TRUE(DecodeSettings(FileBytes(SettingsPath()), saved.Parts()).empty());
    EXPECT_EQ(saved.cg_seen, TOwnSettings::Sample().cg_seen);

    // Later saves of the run leave the kept copy as it is.
    LoadConfig();
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(FileBytes(SettingsPath() + ".bad"), damaged);
}

TEST_F(ConfigFile, LinksAtTheFileOrItsTemporaryNameAreNotWrittenThrough) {
    const std::string outside = (dir / "outside.txt").string();
    // The two places need different protection. Opening a link at the temporary name would write
    // into its target, while a link at the settings path has to be replaced itself by the rename.
    // Rebuilding the folder in each round keeps the first round's file out of the second.
    for (const std::string& planted : {SettingsPath() + ".tmp", SettingsPath()}) {
        SCOPED_TRACE(planted);
        std::filesystem::remove_all(dir / "Save");
        std::filesystem::create_directories(dir / "Save");
        WriteFile(outside, {'k', 'e', 'e', 'p'});
        std::filesystem::create_symlink(outside, planted);
        Config[kTextSpeed] = 9;
        ASSERT_TRUE(SaveConfig());
        EXPECT_EQ(FileBytes(outside), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
        EXPECT_FALSE(std::filesystem::is_symlink(SettingsPath()));
        EXPECT_EQ(Le32(FileBytes(SettingsPath()), 16), 9);
    }
}

TEST_F(ConfigFile, ShortWritesAreCompletedAndAFailingWriteKeepsTheOldFile) {
    TOwnSettings::Sample().CopyToProgram();
    {
        TScopedFileFaults faults([](TFileOp op, const std::string&) {
            // No error but a limit of 100 bytes makes each write stop short. The sample is 2161 +
            // 25 = 2186 bytes, so the save needs at least 22 writes and must go on from where the
            // last one stopped.
            return op == TFileOp::Write ? TFileFault{0, 100} : TFileFault{};
        });
        ASSERT_TRUE(SaveConfig());
    }
    const std::vector<uint8_t> old_bytes = FileBytes(SettingsPath());
    EXPECT_EQ(old_bytes, EncodeSettings(ProgramSettings()));

    Config[kTextSpeed] = 1;
    TScopedFileFaults faults([&](TFileOp op, const std::string& path) {
        // The disk is reported full while the new contents are being written. Since they go to a
        // temporary file first, the old settings file is still whole.
        return op == TFileOp::Write && path == SettingsPath() ? TFileFault{ENOSPC} : TFileFault{};
    });
    EXPECT_FALSE(SaveConfig());
    EXPECT_EQ(FileBytes(SettingsPath()), old_bytes);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find(std::strerror(ENOSPC)), std::string::npos);
}

TEST_F(ConfigFile, LoadAndSaveWriteTheirNamesToTheDeveloperLog) {
    SetDebugLogEnabled(true);
    testing::internal::CaptureStderr();
    LoadConfig();
    SaveConfig();
    // The comparison is exact: a normal load and save write their names and nothing else to this
    // log.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "LoadConfig\nSaveConfig\n");
}

TEST_F(ConfigFile, SystemFlagsAreSettings20To31AndOtherIndexesAreRefused) {
    for (int i = 0; i < kSystemFlagCount; ++i) ASSERT_TRUE(SetSystemFlag(i, 100 + i));
    for (int i = 0; i < kSystemFlagCount; ++i) EXPECT_EQ(Config[size_t(20 + i)], 100 + i);
    int32_t value = 0;
    ASSERT_TRUE(GetSystemFlag(11, value));
    EXPECT_EQ(value, 111);

    const auto config = Config;
    const auto cg_seen = CGSeen;
    // The refused indexes surround the valid 0 to 11. Flag -1 would land on setting 19, -21 before
    // the array, and 12 on setting 32, one past its end, where the saved record continues with the
    // gallery marks. That is why CGSeen is compared too.
    for (int bad : {-21, -1, 12, 400}) {
        value = 42;
        EXPECT_FALSE(SetSystemFlag(bad, 9));
        EXPECT_FALSE(GetSystemFlag(bad, value));
        // A refused read leaves the caller's variable as it was, so the return value has to be
        // checked before the number is used.
        EXPECT_EQ(value, 42);
    }
    EXPECT_EQ(Config, config);
    EXPECT_EQ(CGSeen, cg_seen);

    ASSERT_TRUE(SaveConfig());
    Config.fill(0);
    LoadConfig();
    EXPECT_EQ(Config, config);
}

// --- the main window ---

TEST_F(ConfigFile, StartUpAppliesTheFileAndShutdownSavesWhatChanged) {
    TOwnSettings sample = TOwnSettings::Sample();
    // Three different volumes make sure that none of them reaches the wrong channel.
    sample.config[kVoiceVolume] = 1000;
    sample.config[kMusicVolume] = 2000;
    sample.config[kEffectVolume] = 3000;
    sample.config[kEffectsOn] = 0;
    WriteFile(SettingsPath(), EncodeSettings(sample.Parts()));
    Start();
    EXPECT_EQ(form->Sound->VoiceVolume(), 1000);
    EXPECT_EQ(form->Sound->MusicVolume(), 2000);
    EXPECT_EQ(form->Sound->EffectVolume(), 3000);
    EXPECT_TRUE(platform.FullScreen());
    // The program's flag is the reverse of the setting: effects off (0) means that they are
    // skipped.
    EXPECT_TRUE(SkipEffects);
    EXPECT_EQ(ReadLabels.Lines(), sample.labels.Lines());
    // The message font is set after the file is read.
    EXPECT_EQ(MessageFontName, DefaultFontName());

    ReadLabels.Add("*NEW");
    ASSERT_TRUE(SetSystemFlag(3, 77));
    // Destroying the main window is what triggers the save at shutdown; the file can be checked
    // only after that.
    form.reset();
    TOwnSettings saved;
    DecodeSettings(FileBytes(SettingsPath()), saved.Parts());
    EXPECT_EQ(saved.labels.Lines().back(), "*NEW");
    EXPECT_EQ(saved.config[23], 77);
    EXPECT_EQ(saved.config[kMusicVolume], 2000);
}

TEST_F(ConfigFile, AFirstRunIsSilentWindowedAndWithoutAnimations) {
    Start();
    EXPECT_EQ(form->Sound->MusicVolume(), 0);
    EXPECT_FALSE(platform.FullScreen());
    EXPECT_TRUE(SkipEffects);
    form.reset();
    // The size is the fixed part alone, as no labels have been read yet.
    EXPECT_EQ(FileBytes(SettingsPath()).size(), 2161u);
}

TEST_F(ConfigFile, AFirstRunStartsFromTheShippedSettingsAndNeverReplacesThePlayers) {
    TOwnSettings shipped;
    SetShippedSettings(shipped.Parts());
    const std::vector<uint8_t> shipped_bytes = EncodeSettings(shipped.Parts());
    // The shipped file lies directly in the game folder, while the player's file lies in its Save
    // folder, so the two never share a path.
    WriteFile((dir / kShippedSettingsName).string(), shipped_bytes);

    Start();
    EXPECT_GT(Config[kMusicVolume], 20000);
    EXPECT_GT(Config[kVoiceVolume], 20000);
    EXPECT_GT(Config[kEffectVolume], 20000);
    EXPECT_EQ(Config[kEffectsOn], 1);
    EXPECT_EQ(Config[kTextSpeed], 1);
    EXPECT_FALSE(SkipEffects);
    EXPECT_EQ(form->Sound->MusicVolume(), Config[kMusicVolume]);
    // The player's file exists right after the start, before any shutdown save, and is a
    // byte-for-byte copy of the shipped one.
    EXPECT_EQ(FileBytes(SettingsPath()), shipped_bytes);
    form.reset();

    // The player's own choice stays on the next start.
    TOwnSettings own;
    own.config[kMusicVolume] = 1234;
    WriteFile(SettingsPath(), EncodeSettings(own.Parts()));
    // The shipped file is still in the folder at this second start, so the value 1234 shows that
    // an existing player's file takes precedence over it.
    Start();
    EXPECT_EQ(Config[kMusicVolume], 1234);
    form.reset();
    EXPECT_EQ(Le32(FileBytes(SettingsPath()), 4), 1234);
}

TEST_F(ConfigFile, TheShippedSettingsGoToThePlayersOwnFolder) {
    TOwnSettings shipped;
    SetShippedSettings(shipped.Parts());
    WriteFile((dir / kShippedSettingsName).string(), EncodeSettings(shipped.Parts()));
    const std::filesystem::path player = dir / "player";
    std::filesystem::create_directories(player);
    platform.SetAudioDeviceAvailable(true);
    // The options are built here because this test needs a user folder apart from the game folder.
    // The parts are installed with them before the main window is made, since its constructor
    // already reads the settings.
    TStartOptions options;
    options.GameDir = dir.string();
    options.UserDir = player.string();
    InstallGameParts(options);
    form = std::make_unique<TMainForm>(options);
    EXPECT_EQ(Config[kEffectsOn], 1);
    EXPECT_TRUE(std::filesystem::exists(player / "Save" / "config.sav"));
    // SettingsPath points into the game folder, which must stay untouched when the player has a
    // folder of their own.
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

TEST_F(ConfigFile, ADamagedShippedFileIsNotCopied) {
    // Three bytes are far short of the 2161 a settings file needs. The run then uses the zero
    // defaults, and no player's file is made from the damaged one at the start.
    WriteFile((dir / kShippedSettingsName).string(), {1, 2, 3});
    Start();
    EXPECT_EQ(Config[kMusicVolume], 0);
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
    ASSERT_FALSE(ErrorLines().empty());
}

TEST_F(ConfigFile, WithoutASoundDeviceTheVolumesAreZeroButTheFileKeepsThem) {
    TOwnSettings sample;
    sample.config[kVoiceVolume] = 1000;
    sample.config[kMusicVolume] = 2000;
    sample.config[kEffectVolume] = 3000;
    WriteFile(SettingsPath(), EncodeSettings(sample.Parts()));
    Start(/*audio_device=*/false);
    EXPECT_EQ(Config[kVoiceVolume], 0);
    EXPECT_EQ(Config[kMusicVolume], 0);
    EXPECT_EQ(Config[kEffectVolume], 0);
    Config[kTextSpeed] = 6;
    // The volumes in memory are still the zeros set for want of a device, so this save must take
    // them from the file and not from Config. Writing memory as it stands would silence later
    // runs.
    form.reset();
    const std::vector<uint8_t> bytes = FileBytes(SettingsPath());
    EXPECT_EQ(Le32(bytes, 0), 1000);
    EXPECT_EQ(Le32(bytes, 4), 2000);
    EXPECT_EQ(Le32(bytes, 8), 3000);
    EXPECT_EQ(Le32(bytes, 16), 6);  // the other settings are saved as they are

    Start(/*audio_device=*/true);  // the next run with sound has them again
    EXPECT_EQ(form->Sound->MusicVolume(), 2000);
    form.reset();

    // A volume the player moves in a run without sound is the player's choice.
    Start(/*audio_device=*/false);
    Config[kEffectVolume] = 9000;
    form.reset();
    const std::vector<uint8_t> chosen = FileBytes(SettingsPath());
    EXPECT_EQ(Le32(chosen, 8), 9000);
    // The choice is made for each volume separately: the effects went from 0 to 9000 and are
    // saved, while the untouched music stays at 2000.
    EXPECT_EQ(Le32(chosen, 4), 2000);
}

TEST_F(ConfigFile, ScenesReadTheSettingsWhileTheMainWindowExists) {
    Start();
    // These changes come after the start, so the checks below show that the host reads Config at
    // each call and keeps no copy from start-up.
    Config[kTextSpeed] = 7;
    Config[kEffectsOn] = 0;
    Config[kVoiceWait] = 1;
    EXPECT_EQ(SceneHost().TextSpeed(), 7);
    EXPECT_FALSE(SceneHost().EffectsOn());
    EXPECT_EQ(SceneHost().VoiceWait(), 1);
    ASSERT_TRUE(SceneHost().SetSystemFlag(4, 44));
    EXPECT_EQ(Config[24], 44);
    EXPECT_FALSE(SceneHost().SetSystemFlag(12, 1));
    int32_t value = 0;
    ASSERT_TRUE(SceneHost().GetSystemFlag(4, value));
    EXPECT_EQ(value, 44);
    SceneHost().SaveSettings();
    // Flag 4 is setting 24, hence byte 96.
    EXPECT_EQ(Le32(FileBytes(SettingsPath()), 96), 44);
    form.reset();
    // The 9 makes the next line meaningful: a host still tied to Config would answer 9, not 0.
    Config[kTextSpeed] = 9;
    EXPECT_EQ(SceneHost().TextSpeed(), 0);  // the default host again
}

}  // namespace
