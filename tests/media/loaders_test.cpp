/*
 * Checks how sounds, text lists and pictures are found and decoded from archives and loose files,
 * using data that the tests write themselves. A typical test puts files down, calls OpenArchives
 * if it needs archives, calls a loader's Load and then compares the content, the result or the
 * error log. Pictures are encoded in memory first, so the expected pixels are known in advance. A
 * pixel's fourth value is its transparency: 0 is opaque and 255 lets the target show through
 * entirely. The picture cache is tested on its own object, without files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "media/picture_cache.h"
#include "media/picture_writer.h"
#include "media/resource_error.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/stg_memory_stream.h"
#include "media/stg_string_list.h"
#include "tests/support/resource_fixture.h"

namespace {

// Uses EXPECT_TRUE because GoogleTest's ASSERT macros need a function returning void; a failed
// encode is reported and the caller still gets whatever bytes were written. PNG loses no colour,
// so tests may compare loaded pixels exactly.
std::vector<uint8_t> Png(const TABitmap& picture) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(EncodePng(picture, out));
    return out;
}

// A picture of one colour.
TABitmap Flat(int w, int h, uint32_t colour) {
    TABitmap b(w, h);
    b.Fill(colour);
    return b;
}

// Builds the string from pointer and size, so zero bytes inside the content survive the
// comparison.
std::string StreamText(const TMemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Size());
}

class LoadersTest : public ResourceFixture {
  protected:
    // Call it after WriteArchive, and again whenever an archive is rewritten. Loose files may also
    // be added later. A failed ASSERT leaves this function alone, so the calling test still runs
    // on.
    void OpenArchives() {
        const std::vector<std::string> errors = OpenGameArchives(dir_);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
};

// --- TStgMemoryStream ---------------------------------------------------------

TEST_F(LoadersTest, StreamPrefersLooseFileMatchedWithoutCase) {
    // se001.wav exists in both places, and the loose copy wins although its folder and name are
    // spelled in other case. bgm01.ogg is in the archive alone and is asked for with capitals, so
    // archive lookup ignores case too.
    WriteArchive("Sound.nsr", {{"se001.wav", Bytes("archive")}, {"bgm01.ogg", Bytes("ogg")}});
    WriteFile("Sound/SE001.WAV", "loose");
    OpenArchives();
    TStgMemoryStream s(&SoundStorage, "sound\\");
    ASSERT_TRUE(s.Load("se001.wav"));
    EXPECT_EQ(StreamText(s), "loose");
    ASSERT_TRUE(s.Load("BGM01.ogg"));
    EXPECT_EQ(StreamText(s), "ogg");
    EXPECT_FALSE(s.Load("nothing.ogg"));
    EXPECT_EQ(StreamText(s), "ogg");  // unchanged
}

// The file has a UTF-8 name on disk while the request is in Shift-JIS with a capital extension, so
// a match needs both the conversion and the folding of Latin letters. No archive is opened, so the
// content must come from the folder.
TEST_F(LoadersTest, ShiftJisNamesFindUtf8FilesOnDisk) {
    WriteFile("sound/ボイス01.ogg", "voice");
    TStgMemoryStream s(&SoundStorage, "sound\\");
    ASSERT_TRUE(s.Load(SJ("ボイス01.OGG")));
    EXPECT_EQ(StreamText(s), "voice");
}

// Names from scripts and data must not reach files outside their folder.
TEST_F(LoadersTest, NamesThatLeaveTheFolderAreRefused) {
    // These files really exist, so a loader that followed "..\\secret.txt" or "sub/x.wav" would
    // succeed and fail the test. Even a subfolder of the sound folder is out of bounds for a
    // stream.
    WriteFile("secret.txt", "secret");
    WriteFile("sound/sub/x.wav", "sub");
    WriteFile("sound/ok.wav", "ok");
    TStgMemoryStream s(&SoundStorage, "sound\\");
    for (const char* name : {"..\\secret.txt", "../secret.txt", "/etc/passwd", "\\secret.txt",
                             "sub\\x.wav", "sub/x.wav", ".", "..", "C:secret.txt", "ok.wav\\"}) {
        EXPECT_FALSE(s.Load(name)) << name;
    }
    EXPECT_NE(ErrorLog().find("Err:refused the resource name \"../secret.txt\""),
              std::string::npos);
    // A plain name in the same folder still loads, which shows that the refusals came from the
    // names and not from an unreachable folder.
    EXPECT_TRUE(s.Load("ok.wav"));
}

// A separator check that went byte by byte would find a backslash inside this name and refuse it
// or look in the wrong place. The scan has to step over two-byte characters whole.
TEST_F(LoadersTest, TrailByte5CIsNotASeparator) {
    // "表" is 0x95 0x5C: the second byte is a backslash in ASCII.
    WriteFile("text/表.txt", "a\r\nb");
    TStgStringList list;
    ASSERT_TRUE(list.Load(SJ("表.txt")));
    EXPECT_EQ(list.Count(), 2);
}

// --- TStgStringList -----------------------------------------------------------

TEST_F(LoadersTest, TextListsSplitAtEveryLineBreakKind) {
    // CR LF is one break, and a lone CR or LF is one as well: "a\n\r\nb" is LF and then CR LF,
    // which leaves an empty line between a and b. A break at the end opens no further line, so
    // "\r\n" gives one empty line while an empty text gives none.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {SJ("ソ表\t能") + "\r\n", {SJ("ソ表\t能")}},  // trail bytes 0x5C kept as they are
    };
    // Every round replaces Text.nsr and opens the archives again, so a list that kept the previous
    // round's content would fail on the next case.
    for (const Case& c : cases) {
        WriteArchive("Text.nsr", {{"t.txt", Bytes(c.text)}});
        OpenArchives();
        TStgStringList list;
        ASSERT_TRUE(list.Load("T.TXT"));
        EXPECT_EQ(list.Lines(), c.lines) << c.text;
    }
}

TEST_F(LoadersTest, TextListPrefersLooseFileInCapitalisedFolder) {
    WriteArchive("Text.nsr", {{"mainscr.txt", Bytes("archive")}});
    WriteFile("Text/MainScr.TXT", "loose\nfile");
    OpenArchives();
    TStgStringList list;
    ASSERT_TRUE(list.Load("mainscr.txt"));
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"loose", "file"}));
}

TEST_F(LoadersTest, MissingTextFileGivesEmptyListAndError) {
    WriteArchive("Text.nsr", {{"other.txt", Bytes("other")}});
    OpenArchives();
    TextStorage.Extract("other.txt");  // the archive's last extraction must not leak in
    TStgStringList list;
    list.Add("old");
    // A failed load empties the list, so "old" must go; TStgMemoryStream differs and keeps its
    // last content. The name is passed in Shift-JIS, but the log is searched for it in UTF-8.
    EXPECT_FALSE(list.Load(SJ("無い.txt")));
    EXPECT_TRUE(list.Empty());
    EXPECT_NE(ErrorLog().find("Err:text file not found: 無い.txt"), std::string::npos);
}

// --- TStgBitmap ---------------------------------------------------------------

TEST_F(LoadersTest, MaskNames) {
    // The mask name drops the folder and the last extension, then adds "_m" and a capital
    // extension chosen by kind: 2 for JPG, 1 for PNG, 0 for the rest, which becomes BMP. "a.b.Jpg"
    // loses just ".Jpg" and gives "a.b_m.JPG". In the last case the 0x5C trail byte must not be
    // taken for a folder separator, or the stem would be cut away.
    struct Case {
        std::string name, mask;
        int kind;
    } cases[] = {
        {"title.jpg", "title_m.JPG", 2},
        {"Ic_A.PNG", "Ic_A_m.PNG", 1},
        {"sub\\Ic_A.png", "Ic_A_m.PNG", 1},
        {"x.bmp", "x_m.BMP", 0},
        {"x.gif", "x_m.BMP", 0},
        {"noext", "noext_m.BMP", 0},
        {"a.b.Jpg", "a.b_m.JPG", 2},
        {SJ("表.png"), SJ("表_m.PNG"), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskNameFor(c.name), c.mask) << c.name;
        EXPECT_EQ(PictureKind(c.name), c.kind) << c.name;
    }
}

// The second mask pixel has the channels 10, 20 and 200: their average would be 76, so a
// transparency of 200 proves that blue alone was read. The picture's own colours stay as they
// were.
TEST_F(LoadersTest, ArchiveMaskGivesTransparencyFromItsBlueChannel) {
    TABitmap mask(2, 1);
    mask.SetPixel(0, 0, MakePixel(0, 0, 0));
    mask.SetPixel(1, 0, MakePixel(10, 20, 200));  // blue, not the average, is used
    WriteArchive("Graph.nsr",
                 {{"Ic_A.png", Png(Flat(2, 1, MakePixel(1, 2, 3)))}, {"IC_A_M.PNG", Png(mask)}});
    OpenArchives();
    TStgBitmap b;
    ASSERT_TRUE(b.Load("ic_a.png"));
    EXPECT_TRUE(b.HasAlpha);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(1, 2, 3, 0));
    EXPECT_EQ(b.Pixel(1, 0), MakePixel(1, 2, 3, 200));
}

// The two members differ in colour, so the pixel tells which archive answered.
TEST_F(LoadersTest, SecondPictureArchiveIsSearchedFirst) {
    WriteArchive("Graph.nsr", {{"a.png", Png(Flat(1, 1, MakePixel(1, 1, 1)))}});
    WriteArchive("Graph2.nsr", {{"a.png", Png(Flat(1, 1, MakePixel(2, 2, 2)))}});
    OpenArchives();
    TStgBitmap b;
    ASSERT_TRUE(b.Load("a.png"));
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(2, 2, 2));
    ASSERT_TRUE(b.LoadPlain("a.png"));  // the plain load never asks the second archive
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(1, 1, 1));
}

// A loose mask is averaged where an archive mask gives its blue: 30, 60 and 120 make 70, while
// blue alone would give 120. The archive masks are white, so using one by mistake would show as
// transparency 255.
TEST_F(LoadersTest, LoosePictureTakesOnlyALooseMaskMadeGrey) {
    WriteArchive("Graph.nsr", {{"a.png", Png(Flat(1, 1, MakePixel(9, 9, 9)))},
                               {"a_m.PNG", Png(Flat(1, 1, MakePixel(255, 255, 255)))},
                               {"b_m.PNG", Png(Flat(1, 1, MakePixel(255, 255, 255)))}});
    WriteFile("graph/A.png", Png(Flat(1, 1, MakePixel(5, 6, 7))));
    WriteFile("graph/B.PNG", Png(Flat(1, 1, MakePixel(5, 6, 7))));
    WriteFile("graph/a_m.png", Png(Flat(1, 1, MakePixel(30, 60, 120))));
    OpenArchives();
    TStgBitmap b;
    ASSERT_TRUE(b.Load("a.png"));
    EXPECT_TRUE(b.HasAlpha);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(5, 6, 7, 70));  // (30 + 60 + 120) / 3
    ASSERT_TRUE(b.Load("b.png"));                      // the archive's b_m is not used
    EXPECT_FALSE(b.HasAlpha);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(5, 6, 7, 0));
}

// UnmaskedBytes hands out the encoded file just when Load would decode it unchanged. It must
// refuse masked.png and hidden.png, which have masks, and pic01.png, whose name makes Load add a
// transparency channel. The three pictures differ in width and colour, so comparing the bytes also
// shows which source was used.
TEST_F(LoadersTest, UnmaskedBytesAreWhatLoadDecodesWhenNoMaskApplies) {
    const std::vector<uint8_t> inArchive = Png(Flat(1, 1, MakePixel(1, 1, 1)));
    const std::vector<uint8_t> inArchive2 = Png(Flat(2, 1, MakePixel(2, 2, 2)));
    const std::vector<uint8_t> loose = Png(Flat(3, 1, MakePixel(3, 3, 3)));
    WriteArchive("Graph.nsr", {{"plain.png", inArchive},
                               {"masked.png", inArchive},
                               {"masked_m.PNG", inArchive},
                               {"both.png", inArchive},
                               {"pic01.png", inArchive}});
    WriteArchive("Graph2.nsr", {{"both.png", inArchive2}});
    WriteFile("graph/Loose.png", loose);
    WriteFile("graph/Hidden.png", loose);
    WriteFile("graph/hidden_m.png", loose);
    OpenArchives();
    struct TCase {
        const char* Name;
        bool Found;
        const std::vector<uint8_t>* Bytes;
    };
    // Bytes points at the vectors above and is null where nothing may be found, so it is read only
    // when Found is set.
    for (const TCase& c : std::vector<TCase>{{"plain.png", true, &inArchive},
                                             {"both.png", true, &inArchive2},
                                             {"loose.png", true, &loose},
                                             {"masked.png", false, nullptr},
                                             {"hidden.png", false, nullptr},
                                             {"pic01.png", false, nullptr},
                                             {"nowhere.png", false, nullptr}}) {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(TStgBitmap().UnmaskedBytes(c.Name, bytes), c.Found) << c.Name;
        if (c.Found) {
            EXPECT_EQ(bytes, *c.Bytes) << c.Name;
        }
    }
}

// If loads shared one stored picture, the black fill would turn up in the second load. Mask pixel
// 0 is left unset, and the expected transparency 0 relies on a new TABitmap starting with no blue.
TEST_F(LoadersTest, APictureLoadedAgainIsAFreshCopyWhateverTheFirstCallerDrew) {
    TABitmap mask(2, 1);
    mask.SetPixel(1, 0, MakePixel(0, 0, 90));
    WriteArchive("Graph.nsr",
                 {{"a.png", Png(Flat(2, 1, MakePixel(200, 0, 0)))}, {"a_m.PNG", Png(mask)}});
    OpenArchives();
    TStgBitmap first, second;
    ASSERT_TRUE(first.Load("a.png"));
    first.Fill(MakePixel(0, 0, 0));  // a caller draws into the picture it loaded
    ASSERT_TRUE(second.Load("a.png"));
    EXPECT_TRUE(second.HasAlpha);
    EXPECT_EQ(second.Pixel(0, 0), MakePixel(200, 0, 0, 0));
    EXPECT_EQ(second.Pixel(1, 0), MakePixel(200, 0, 0, 90));
    ASSERT_TRUE(second.LoadPlain("a.png"));  // the plain load keeps no mask
    EXPECT_FALSE(second.HasAlpha);
}

// The new file differs in both width and colour, so a stale decoded picture cannot pass. The mask
// is added after two loads that found none, and its white averages to 255.
TEST_F(LoadersTest, ALooseFileThatChangedIsDecodedAgain) {
    WriteFile("graph/b.png", Png(Flat(2, 2, MakePixel(200, 0, 0))));
    TStgBitmap b;
    ASSERT_TRUE(b.Load("b.png"));
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(200, 0, 0));
    WriteFile("graph/b.png", Png(Flat(3, 2, MakePixel(0, 0, 200))));
    ASSERT_TRUE(b.Load("b.png"));
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Pixel(0, 0), MakePixel(0, 0, 200));
    // A mask that appears later counts too.
    WriteFile("graph/b_m.PNG", Png(Flat(3, 2, MakePixel(255, 255, 255))));
    ASSERT_TRUE(b.Load("b.png"));
    EXPECT_TRUE(b.HasAlpha);
    EXPECT_EQ(PixelTransparency(b.Pixel(0, 0)), 255);
}

// Each picture takes 1024 × 1024 × 4 bytes, exactly 4 MB, so the whole-number division gives how
// many fit and one more must push something out. Find counts as a use: p0 was put first but
// becomes the newest, which leaves p1 as the oldest.
TEST(PictureCache, KeepsThePicturesUsedLastWithinItsBudget) {
    TPictureCache cache;
    const TABitmap big(1024, 1024);  // 4 MB of pixels
    const int fits = static_cast<int>(kPictureCacheBytes / (size_t{4} << 20));
    for (int i = 0; i < fits; ++i) cache.Put("p" + std::to_string(i), "s", big);
    ASSERT_NE(cache.Find("p0", "s"), nullptr);  // used again: now the newest
    cache.Put("extra", "s", big);
    EXPECT_LE(cache.Bytes(), kPictureCacheBytes);
    EXPECT_NE(cache.Find("p0", "s"), nullptr);
    EXPECT_EQ(cache.Find("p1", "s"), nullptr) << "the one used longest ago went";
    EXPECT_NE(cache.Find("extra", "s"), nullptr);
    // An entry answers only to the source string it was put with. The mismatched lookup does not
    // remove it, as the last check below finds it again.
    EXPECT_EQ(cache.Find("extra", "other source"), nullptr) << "a changed source is stale";
    // A picture past the largest kept is not stored and pushes nothing out.
    const TABitmap map(1840, 1130);
    // The map needs 1840 × 1130 × 4 = 8,316,800 bytes. The assertion stops the test if the limit
    // is ever raised past that, since the checks below would then prove nothing.
    ASSERT_GT(static_cast<size_t>(map.Width()) * map.Height() * 4, kPictureCacheLargest);
    const size_t before = cache.Bytes();
    cache.Put("map", "s", map);
    EXPECT_EQ(cache.Find("map", "s"), nullptr);
    EXPECT_EQ(cache.Bytes(), before);
    EXPECT_NE(cache.Find("extra", "s"), nullptr);
}

// The mask name loses its folder, so "sub\\c.png" looks for c_m.PNG directly in graph. The two
// masks hold 90 and 255, and 90 shows that the one beside the picture was passed over.
TEST_F(LoadersTest, SubfolderPictureFindsItsMaskDirectlyInGraph) {
    WriteFile("graph/Sub/c.png", Png(Flat(1, 1, MakePixel(1, 1, 1))));
    WriteFile("graph/c_m.PNG", Png(Flat(1, 1, MakePixel(90, 90, 90))));
    WriteFile("graph/Sub/c_m.PNG", Png(Flat(1, 1, MakePixel(255, 255, 255))));
    TStgBitmap b;
    ASSERT_TRUE(b.Load("sub\\c.png"));
    EXPECT_EQ(PixelTransparency(b.Pixel(0, 0)), 90);
}

// The rule looks for "pic" anywhere in the name and in any case, so EpicLoose counts as well while
// title.jpg does not. With no mask the channel is filled with 0, which is opaque.
TEST_F(LoadersTest, PicNamesGetAnOpaqueChannel) {
    WriteArchive("Graph.nsr", {{"pic00099.jpg", {}}, {"title.jpg", {}}});
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(Flat(16, 8, MakePixel(200, 100, 50)), 95, jpeg, true));
    WriteArchive("Graph.nsr", {{"pic00099.jpg", jpeg}, {"title.jpg", jpeg}});
    WriteFile("graph/EpicLoose.bmp", [] {
        std::vector<uint8_t> bmp;
        EncodeBmp(Flat(3, 2, MakePixel(1, 2, 3)), bmp);
        return bmp;
    }());
    OpenArchives();
    TStgBitmap b;
    ASSERT_TRUE(b.Load("PIC00099.JPG"));
    EXPECT_TRUE(b.HasAlpha);
    EXPECT_EQ(b.Width(), 16);
    EXPECT_EQ(PixelTransparency(b.Pixel(3, 3)), 0);
    // JPEG is lossy, so the colour may be off by up to 2; the BMP further down is compared
    // exactly.
    EXPECT_NEAR(PixelRed(b.Pixel(3, 3)), 200, 2);
    ASSERT_TRUE(b.Load("title.jpg"));
    EXPECT_FALSE(b.HasAlpha);
    ASSERT_TRUE(b.Load("epicloose.bmp"));
    EXPECT_TRUE(b.HasAlpha);
    EXPECT_EQ(b.Pixel(2, 1), MakePixel(1, 2, 3));
    ASSERT_TRUE(b.LoadPlain("epicloose.bmp"));  // no "PIC" rule for plain loads
    EXPECT_FALSE(b.HasAlpha);
}

TEST_F(LoadersTest, FormatComesFromTheBytesNotTheExtension) {
    // A PNG stored under a bitmap name decodes, and its mask is looked up as ".BMP".
    WriteArchive("Graph.nsr", {{"map.bmp", Png(Flat(2, 2, MakePixel(4, 5, 6)))},
                               {"map_m.BMP", Png(Flat(2, 2, MakePixel(0, 0, 77)))}});
    OpenArchives();
    TStgBitmap b;
    ASSERT_TRUE(b.Load("map.bmp"));
    EXPECT_EQ(b.Pixel(1, 1), MakePixel(4, 5, 6, 77));
}

// A missing picture returns false and leaves a filled picture of the requested size; pixel 39, 23
// is its last corner. HasAlpha is set beforehand to prove that a failed load clears it. Silly
// sizes are clamped: -5 becomes 1, and 1 << 30 becomes kPlaceholderMaxSide.
TEST_F(LoadersTest, MissingPictureShowsAPlaceholderAndLogs) {
    TStgBitmap b;
    b.HasAlpha = true;
    EXPECT_FALSE(b.Load("Ic_Bnone.png", 40, 24));
    EXPECT_EQ(b.Width(), 40);
    EXPECT_EQ(b.Height(), 24);
    EXPECT_EQ(b.Pixel(39, 23), kPlaceholderColour);
    EXPECT_FALSE(b.HasAlpha);
    EXPECT_NE(ErrorLog().find("Err:picture not found: Ic_Bnone.png"), std::string::npos);
    EXPECT_FALSE(b.LoadPlain("none.bmp", -5, 1 << 30));  // sizes from bad data stay sane
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.Height(), kPlaceholderMaxSide);
}

// A picture that is missing gives a placeholder, but one that is there and cannot be decoded must
// throw, so that bad data is not mistaken for an absent file.
TEST_F(LoadersTest, DamagedPicturesRaiseAnErrorNamingTheFile) {
    std::vector<uint8_t> png = Png(Flat(8, 8, MakePixel(1, 2, 3)));
    std::vector<uint8_t> jpeg, bmp;
    ASSERT_TRUE(EncodeJpeg(Flat(32, 32, MakePixel(1, 2, 3)), 80, jpeg));
    EncodeBmp(Flat(4, 4, 0), bmp);
    std::vector<uint8_t> huge_bmp = bmp;
    // Bytes 18 to 21 of a BMP hold the width, lowest byte first, so this claims 0x7FFFFFFF =
    // 2,147,483,647 pixels. The decoder has to reject it instead of trying to allocate that much.
    huge_bmp[18] = 0xFF, huge_bmp[19] = 0xFF, huge_bmp[20] = 0xFF, huge_bmp[21] = 0x7F;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"cut.jpg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"cut.bmp", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 40)},
        {"huge.bmp", huge_bmp},
        {"text.png", Bytes("not a picture")},
        {"empty.jpg", {}},
    };
    for (const Case& c : cases) {
        WriteFile(std::string("graph/") + c.name, c.bytes);
        TStgBitmap b;
        try {
            b.Load(c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const TResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

// A sparse loose file costs no disk but would cost its whole size in memory: each
// kind has its limit, and the refusal names the file and its size.
TEST_F(LoadersTest, LooseFilesOverTheirKindsLimitAreRefusedWithNameAndSize) {
    // The empty file must be written first, because resize_file works on an existing one.
    auto sparse = [&](const std::string& relative, uint64_t size) {
        WriteFile(relative, "");
        std::filesystem::resize_file(Path(relative), size);
    };
    // Takes the load as a callable because each kind goes through a different loader class.
    // Returning normally counts as a failure; the thrown message must contain the name and the
    // size in digits.
    auto expect_refused = [](const char* name, uint64_t size, auto load) {
        try {
            load();
            ADD_FAILURE() << name << " loaded";
        } catch (const TResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::to_string(size)), std::string::npos)
                << e.what();
        }
    };
    // One byte past each limit, the smallest size that must be refused.
    const uint64_t picture = MaxFileSize(TFileKind::Picture) + 1;
    const uint64_t text = MaxFileSize(TFileKind::Text) + 1;
    const uint64_t sound = MaxFileSize(TFileKind::Sound) + 1;
    sparse("graph/big.jpg", picture);
    sparse("text/big.txt", text);
    sparse("sound/big.ogg", sound);
    sparse("sound/fine.ogg", picture);  // a sound may be larger than a picture
    expect_refused("big.jpg", picture, [] { TStgBitmap().Load("big.jpg"); });
    expect_refused("big.txt", text, [] { TStgStringList().Load("big.txt"); });
    expect_refused("big.ogg", sound,
                   [] { TStgMemoryStream(&SoundStorage, "sound\\").Load("big.ogg"); });
    // This file is as large as the refused picture, so loading it proves that the limit follows
    // the kind of file and not one common size.
    TStgMemoryStream fine(&SoundStorage, "sound\\");
    EXPECT_TRUE(fine.Load("fine.ogg"));
    EXPECT_EQ(fine.Size(), picture);
}

// Only regular files are loose files: a FIFO planted in a loose folder is passed
// over (the archive's member is used), and reading one never waits for a writer.
TEST_F(LoadersTest, AFifoIsNoLooseFileAndNeverStallsARead) {
    WriteArchive("Sound.nsr", {{"se001.wav", Bytes("archived")}});
    OpenArchives();
    // No loose file is written here, so the folder has to be made by hand; mkfifo does not create
    // it.
    std::filesystem::create_directories(Path("sound"));
    ASSERT_EQ(::mkfifo(Path("sound/se001.wav").c_str(), 0644), 0);
    TStgMemoryStream s(&SoundStorage, "sound\\");
    ASSERT_TRUE(s.Load("se001.wav"));
    EXPECT_EQ(StreamText(s), "archived");
    // A direct read has no archive to fall back on, so it throws instead of passing the FIFO over.
    EXPECT_THROW(ReadWholeFile(Path("sound/se001.wav"), TFileKind::Sound), TResourceError);
}

// The picture covers x 1 to 3 of row 1. Transparency 0 gives w = 1, so even an opaque pixel lets
// 1/128 of the target through: green is (25400 + 100) / 128 = 199. Transparency 100 gives w = 51
// and green (15400 + 5100) / 128 = 160. The target's own transparency, 9, must survive the
// drawing.
TEST_F(LoadersTest, DrawPictureFileBlendsByTransparency) {
    TABitmap mask(3, 1);
    mask.SetPixel(0, 0, MakePixel(0, 0, 0));
    mask.SetPixel(1, 0, MakePixel(255, 255, 255));
    mask.SetPixel(2, 0, MakePixel(100, 100, 100));
    WriteFile("graph/p.png", Png(Flat(3, 1, MakePixel(200, 200, 200))));
    WriteFile("graph/p_m.png", Png(mask));
    TABitmap target = Flat(4, 2, MakePixel(0, 100, 40, 9));
    DrawPictureFile(target, 1, 1, "p.png");
    // w = t / 2 + 1; ((128 − w) × source + w × target) / 128
    EXPECT_EQ(target.Pixel(1, 1),
              MakePixel(127 * 200 / 128, (127 * 200 + 100) / 128, (127 * 200 + 40) / 128, 9));
    EXPECT_EQ(target.Pixel(2, 1), MakePixel(0, 100, 40, 9));  // t 255: w 128
    EXPECT_EQ(target.Pixel(3, 1), MakePixel(77 * 200 / 128, (77 * 200 + 51 * 100) / 128,
                                            (77 * 200 + 51 * 40) / 128, 9));
    EXPECT_EQ(target.Pixel(1, 0), MakePixel(0, 100, 40, 9));  // outside the picture
}

}  // namespace

namespace {

// How names on disk are matched: exact spelling first, then Latin case folded,
// against the UTF-8 name converted to Shift-JIS or, failing that, the raw bytes.
TEST_F(LoadersTest, LooseNamesMatchLikeArchiveNames) {
    // Two names that differ only in case need a file system that tells them apart. Each is found
    // by its exact spelling; "A.WAV" equals neither, fits both once folded, and must give the
    // upper one.
    WriteFile("sound/A.wav", "upper");
    WriteFile("sound/a.wav", "lower");
    WriteFile("sound/Mixed.Ogg", "mixed");
    WriteFile(std::string("sound/") + SJ("地.wav"), "raw");  // a name on disk in Shift-JIS bytes
    WriteFile("sound/地図.wav", "utf8");
    struct Case {
        std::string name, contents;
    } cases[] = {
        {"a.wav", "lower"},     {"A.wav", "upper"},    {"A.WAV", "upper"},
        {"mixed.ogg", "mixed"}, {SJ("地.WAV"), "raw"}, {SJ("地図.WAV"), "utf8"},
    };
    TStgMemoryStream s(&SoundStorage, "SOUND\\");
    for (const Case& c : cases) {
        ASSERT_TRUE(s.Load(c.name)) << SjisToUtf8(c.name);
        EXPECT_EQ(StreamText(s), c.contents) << SjisToUtf8(c.name);
    }
    // "地" is 0x92 0x6E: folding its trail byte would wrongly match "0x92 0x4E".
    std::string folded_trail = SJ("地.wav");
    // Byte 0 is a lead byte, so byte 1 belongs to the same character and is no Latin letter, even
    // though 0x4E and 0x6E are N and n in ASCII.
    folded_trail[1] = 'N';
    EXPECT_FALSE(s.Load(folded_trail));
}

// The first load has already looked for a mask and found none. That result must not be kept, or
// the mask written afterwards would stay unseen until a restart.
TEST_F(LoadersTest, FilesAddedWhileRunningAreFound) {
    WriteFile("graph/first.png", Png(Flat(1, 1, 0)));
    TStgBitmap b;
    ASSERT_TRUE(b.Load("FIRST.png"));
    EXPECT_FALSE(b.HasAlpha);
    WriteFile("graph/First_m.png", Png(Flat(1, 1, MakePixel(3, 3, 3))));
    ASSERT_TRUE(b.Load("FIRST.png"));
    EXPECT_TRUE(b.HasAlpha);
    EXPECT_EQ(PixelTransparency(b.Pixel(0, 0)), 3);
}

}  // namespace

namespace {

// The pattern starts with a zero byte and repeats every 256 bytes, so a read that stopped at a
// zero or after a first block would come out short. An empty file is a successful load of size 0,
// not a missing one.
TEST_F(LoadersTest, WholeFilesAreReadWhateverTheirSize) {
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    WriteFile("sound/big.ogg", big);
    WriteFile("sound/empty.wav", "");
    TStgMemoryStream s(&SoundStorage, "sound\\");
    ASSERT_TRUE(s.Load("big.ogg"));
    EXPECT_EQ(StreamText(s), big);
    ASSERT_TRUE(s.Load("empty.wav"));
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_THROW(ReadWholeFile(Path("sound"), TFileKind::Sound),
                 TResourceError);  // a folder is no file
}

}  // namespace
