// The scene, sound and script-state commands against the virtual clock.

#include <cerrno>
#include <cstring>
#include <fstream>

#include "media/picture_decoder.h"
#include "platform/common/safe_file.h"
#include "script/command_names.h"
#include "script/command_operands.h"
#include "tests/adv/scene_fixture.h"

// Runs commands in a script that ends by raising variable 99, so a test can tell whether the
// script got past them without knowing the state of each operation.
class CommandTest : public SceneTest {
  protected:
    // Starts the script and runs the frames that create the layers and load it.
    void Run(const std::string& script) {
        // The leading line break closes the last command of the test. The long WAIT keeps the
        // scene from ending, so its layers can still be examined after the commands are done.
        Start(script + "\nINC #99\nWAIT 100000\n");
        Frames(2);
    }
    // Looks for exactly 1. INC adds to the variable, so a test that runs a second script must set
    // it back to 0 before this answers correctly again.
    bool Done() const { return ScriptVars[99] == 1; }
    // Frames (with `step` ms between them) until the script passed the command.
    int MsUntilDone(uint32_t step = 10, int limit = 1000) {
        int ms = 0;
        while (!Done() && ms < limit * static_cast<int>(step)) {
            Wait(step);
            ms += static_cast<int>(step);
            Frame();
        }
        return ms;
    }
    // Drops the top byte, so the result compares directly with the colours from MakePixel.
    uint32_t BgPixel(int x, int y) const {
        return Opaque(scene->Layer(kLayerBackground)->Picture->Pixel(x, y));
    }
};

// Number 12 is stored in both places, while 40 becomes the background but leaves variable 1009 at
// 0. The operand #3 reads a variable that holds 0, and a word that is no number leaves the
// background as it was.
TEST_F(CommandTest, DrawBgNamesTheBackgroundAndOnlyTheFirst36AreRemembered) {
    struct Case {
        const char* line;
        int32_t background;
        int32_t var1009;
    } cases[] = {
        {"DRAWBG 12", 12, 12}, {"DRAWBG 40", 40, 0}, {"DRAWBG #3", 0, 0}, {"DRAWBG abc", 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        // Clears variables 99 and 1009 from the case before; a leftover 1 in 99 would make Done()
        // true too early.
        ScriptVars.fill(0);
        Run(c.line);
        // Set after the loading frames and before the command runs. The 7 is a marker that
        // survives only if the command does not write a background, as with DRAWBG abc.
        SceneState.Background = 7;
        Frames(3);
        EXPECT_TRUE(Done());
        EXPECT_EQ(SceneState.Background, c.background);
        EXPECT_EQ(ScriptVars[1009], c.var1009);
        EXPECT_FALSE(scene->Layer(0)->Visible);  // nothing is drawn
        // Ends this scene and gives it a frame to close before the next case opens another one.
        scene->State = kStateFinished;
        Frame();
    }
}

// The operands are slot 2, picture 15, position 100,0 and the opacities 0 to 255. The scene state
// holds the new picture and position from the first step, before the fade is over.
TEST_F(CommandTest, DrawFadeStdFadesTheSlotInOver300Ms) {
    Run("DRAWFADESTD 2 15 100 0 0 255");
    Frame();
    const TModeSprite* slot = scene->Layer(2);
    EXPECT_EQ(slot->X, 100);
    EXPECT_TRUE(slot->Visible);
    EXPECT_TRUE(slot->Fading);
    EXPECT_EQ(SceneState.Slot2, 15);
    EXPECT_EQ(SceneState.Slot2X, 100);
    Wait(150);
    Frame();
    // Half of 300 ms gives an opacity near 127; the wide bounds leave room for the time at which
    // the fade really began.
    EXPECT_GT(slot->Alpha, 60);
    EXPECT_LT(slot->Alpha, 200);
    EXPECT_FALSE(Done());
    const int ms = MsUntilDone();
    // Counts only from the middle of the fade: 150 ms remain, plus a few steps of 10 ms for the
    // script to move on.
    EXPECT_GE(ms, 150);
    EXPECT_LE(ms, 200);
    EXPECT_EQ(slot->Alpha, 255);
}

// With 255 as both start and end there is nothing to fade, so the operation reaches its finished
// state, -1, in the first step and still records the picture.
TEST_F(CommandTest, DrawFadeStdWithEqualOpacitiesFinishesInItsStep) {
    Run("DRAWFADESTD 1 15 0 0 255 255");
    Frame();
    EXPECT_EQ(Op("DRAWFADESTD")->State, -1);
    EXPECT_EQ(SceneState.Slot1, 15);
}

TEST_F(CommandTest, FadeRunsThreeSecondsAndThenClearsTheBackground) {
    Run("DRAWFADEBG 12 0 255 0\nFADE 0 255 0");
    MsUntilDone(10, 60);  // the fade in; the FADE has started by now
    Frames(2);
    ASSERT_EQ(SceneState.Background, 12);
    ASSERT_EQ(ScriptVars[1009], 12);
    // This stays just short of three seconds and the next wait goes past them. The background
    // number must survive until the fade is complete, since clearing it earlier would lose a
    // picture that is still partly visible.
    Wait(2900);
    Frame();
    EXPECT_EQ(SceneState.Background, 12);
    EXPECT_GT(scene->Layer(0)->Alpha, 0);
    Wait(200);
    Frames(3);
    EXPECT_EQ(scene->Layer(0)->Alpha, 0);
    EXPECT_EQ(SceneState.Background, 0);
    EXPECT_TRUE(Done());
}

// The brightness of rule_l is x / 4, so the wipe runs from left to right. Column 10 has brightness
// 2 and changes early, column 1010 has 252 and changes near the end; halfway through, only the
// first shows the green of picture 2.
TEST_F(CommandTest, DrawTransBgWipesByTheRuleFromTheDarkEnd) {
    Run("DRAWTRANSBG 2 rule_l 1000");
    Frame();
    EXPECT_TRUE(scene->Layer(0)->Visible);
    EXPECT_TRUE(scene->Layer(0)->MaskFading);
    Wait(500);
    Frame();
    const uint32_t green = MakePixel(0, 200, 0);
    EXPECT_EQ(BgPixel(10, 300), green);  // dark rule pixels change first
    EXPECT_NE(BgPixel(1010, 300), green);
    MsUntilDone();
    EXPECT_EQ(BgPixel(1010, 300), green);
    EXPECT_EQ(SceneState.Background, 2);
    EXPECT_EQ(ScriptVars[1009], 2);
}

// Two fades in a row go from the blue picture to the green one. The final pixel must be pure
// green, with nothing of the first picture left in it.
TEST_F(CommandTest, DrawFadeBgCrossFadesToThePicture) {
    Run("DRAWFADEBG 1 0 255 1\nDRAWFADEBG 2 0 255 1");
    const int ms = MsUntilDone(10, 200);
    EXPECT_GE(ms, 1000);
    EXPECT_EQ(BgPixel(500, 300), MakePixel(0, 200, 0));
    EXPECT_EQ(SceneState.Background, 2);
}

// The wait ends only when more than its time has passed: at 100 ms it still holds, at 101 ms it
// lets go. A negative time does not end it in its first step, but does in the second.
TEST_F(CommandTest, WaitCountsMillisecondsAndANegativeWaitEndsAtTheSecondStep) {
    Run("WAIT 100");
    Frame();
    Wait(100);
    Frame();
    EXPECT_FALSE(Done());
    Wait(1);
    Frames(2);
    EXPECT_TRUE(Done());

    opener = new TRecordingMode(form->RootMode, "SlgMode");
    ScriptVars[99] = 0;
    Run("WAIT -1");
    Frame();  // step 0
    EXPECT_NE(Op("WAIT")->State, -1);
    Frame();  // the second step finishes
    EXPECT_EQ(Op("WAIT")->State, -1);
}

// The WAIT of 100 seconds passes within eight frames although the test never moves the clock. The
// sound and the picture are dropped altogether, not merely played faster.
TEST_F(CommandTest, AlreadyReadTextSkipsWaitsAndEffects) {
    ReadText = true;
    Run("WAIT 100000\nPLAYSE 3\nDRAWFADESTD 1 15 0 0 0 255\nFADEERASESTDALL");
    Frames(8);
    EXPECT_TRUE(Done());
    EXPECT_TRUE(host.effects.empty());
    EXPECT_FALSE(scene->Layer(1)->Visible);
}

TEST_F(CommandTest, MoveSprAndFadeEraseStdAll) {
    Run("DRAWFADESTD 3 15 200 0 255 255\nMOVESPR 3 300 20\nFADEERASESTDALL");
    Frames(2);
    EXPECT_TRUE(scene->Layer(3)->Moving);
    // The scene state takes the target of the move at once, while the layer is still on its way
    // there. A state captured during the move therefore holds the final position.
    EXPECT_EQ(SceneState.Slot3X, 300);
    EXPECT_EQ(SceneState.Slot3Y, 20);
    Wait(301);
    Frames(3);
    EXPECT_EQ(scene->Layer(3)->X, 300);
    MsUntilDone();
    // All three slots must end up empty and hidden, including the two into which nothing was
    // drawn.
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_FALSE(scene->Layer(slot)->Visible) << slot;
        EXPECT_EQ(SceneState.Slot(slot), kNoPicture) << slot;
    }
    // Erasing also puts the layers back where they start: slot 3 returns from 300 to 200, and slot
    // 2 stands at -200.
    EXPECT_EQ(scene->Layer(3)->X, 200);
    EXPECT_EQ(scene->Layer(2)->X, -200);
}

// A wrong layer number must not stop a script. The number goes to the error log, and Done() shows
// that the later lines still ran.
TEST_F(CommandTest, ALayerTheSceneDoesNotHaveIsReportedAndSkipped) {
    Run("ERASESPR 7\nSETSPRITEXY 50 1 1\nFADE 12 0 255");
    Frames(6);
    EXPECT_TRUE(Done());
    EXPECT_NE(Errors().find("no layer 7"), std::string::npos);
    EXPECT_NE(Errors().find("no layer 50"), std::string::npos);
}

// Variable 8 is given 5 before the read of flag 12 fails, which shows that a refused read leaves
// its target variable untouched.
TEST_F(CommandTest, SystemFlagsAreRangeCheckedAndOnlySetBehindTheStrategyMode) {
    Run("SETSYSFLAG 3 42\nGETSYSFLAG #7 3\nSET #8 = 5\nGETSYSFLAG #8 12\nSETSYSFLAG 12 1");
    Frames(8);
    EXPECT_TRUE(Done());
    EXPECT_EQ(ScriptVars[7], 42);
    EXPECT_EQ(ScriptVars[8], 5);
    EXPECT_NE(Errors().find("GETSYSFLAG: no system flag 12"), std::string::npos);
    EXPECT_NE(Errors().find("SETSYSFLAG: no system flag 12"), std::string::npos);

    // Behind another kind of opener the setting is ignored, so flag 4 reads back as 0 and not as
    // 9.
    opener = new TRecordingMode(form->RootMode, "gALLERYMode");
    ScriptVars.fill(0);
    Run("SETSYSFLAG 4 9\nGETSYSFLAG #7 4");
    Frames(4);
    EXPECT_EQ(ScriptVars[7], 0);
}

// The two commands differ when the second operand is left out: an effect plays once, music loops.
// For PLAYBGM only lower-case false turns looping off, so FALSE still loops. PLAYSE with a word
// for its number plays nothing.
TEST_F(CommandTest, SoundCommands) {
    Run("PLAYSE 5 true\nPLAYSE 6\nPLAYSE x\nPLAYBGM 3\nPLAYBGM 4 false\nPLAYBGM 5 FALSE");
    Frames(8);
    EXPECT_TRUE(Done());
    const std::vector<std::pair<int, bool>> effects = {{5, true}, {6, false}};
    const std::vector<std::pair<int, bool>> music = {{3, true}, {4, false}, {5, true}};
    EXPECT_EQ(host.effects, effects);
    EXPECT_EQ(host.music, music);
}

TEST_F(CommandTest, LoadSerifKeepsTheListNameForARestoreAndRefusesLongNames) {
    WriteText("list2.txt", "1\t\t\t\tx\n");
    Run("LOADSERIF averyveryverylongname.txt\nLOADSERIF list2.txt");
    // Set after loading and before the commands run, so the 0 below proves that LOADSERIF rewound
    // the cursor.
    GameStateRec.ListCursor = 5;
    Frames(4);
    EXPECT_TRUE(Done());
    // The refused name comes first in the script; the slot must hold the accepted one, and the
    // line list must be the new one with its single entry.
    EXPECT_EQ(GameStateRec.AddedScripts[kAddedListSlot].View(), "list2.txt");
    EXPECT_EQ(GameStateRec.ListCursor, 0);
    EXPECT_EQ(scene->LineList.Count(), 1);
    EXPECT_NE(Errors().find("LOADSERIF: line list name not allowed"), std::string::npos);
}

// The third command asks for a screenshot that does not exist and the fourth for a name that is
// refused. Neither may prevent the first picture from being written and shown.
TEST_F(CommandTest, ScreenshotsAreWrittenAndFadedBackIn) {
    form->Screen->BackBuffer.Fill(MakePixel(250, 0, 0));
    Run("SAVESCREENSHOT shot1\nDRAWFADESS shot1 0 255 0\nDRAWFADESS missing 0 255 "
        "0\nSAVESCREENSHOT ..");
    Frame();
    const std::string path = Folder() + "/Save/SSSshot1.jpg";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    MsUntilDone(10, 100);
    EXPECT_TRUE(scene->Layer(0)->Visible);
    EXPECT_EQ(scene->Layer(0)->Picture->Width(), 1024);
    EXPECT_NE(Errors().find("screenshot name not allowed: .."), std::string::npos);
}

// A screenshot replaces its file whole, never writes through a link planted at its
// name or at the name its temporary file once had, and a failed write keeps the old
// file and is reported.
TEST_F(CommandTest, ScreenshotsAreNeverWrittenThroughALinkAndFailuresKeepTheOldFile) {
    std::filesystem::create_directories(Folder() + "/Save");
    const std::string path = Folder() + "/Save/SSSshot2.jpg";
    const std::string outside = Folder() + "/outside.txt";
    // Each round removes both names first, so only the link planted in that round is present.
    // Removing a link leaves its target alone, and the target is rewritten with the four bytes
    // that must still be there afterwards.
    for (const std::string& planted : {path, path + ".tmp"}) {
        SCOPED_TRACE(planted);
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".tmp");
        std::ofstream(outside, std::ios::binary) << "keep";
        std::filesystem::create_symlink(outside, planted);
        Run("SAVESCREENSHOT shot2");
        Frame();
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        EXPECT_GT(std::filesystem::file_size(path), 100u);
        EXPECT_EQ(std::filesystem::file_size(outside), 4u);
    }
    const auto old_size = std::filesystem::file_size(path);
    form->Screen->BackBuffer.Fill(MakePixel(1, 2, 3));
    {
        // Fails only writes to this one picture, with a full disk as the reason. The block ends
        // the faults before the file is measured, so the checks themselves work on the real disk.
        TScopedFileFaults faults([&](TFileOp op, const std::string& at) {
            return op == TFileOp::Write && at == path ? TFileFault{ENOSPC} : TFileFault{};
        });
        Run("SAVESCREENSHOT shot2");
        Frame();
    }
    EXPECT_EQ(std::filesystem::file_size(path), old_size);
    EXPECT_NE(Errors().find("screenshot not written"), std::string::npos);
    EXPECT_NE(Errors().find(std::strerror(ENOSPC)), std::string::npos);
}

// The script checker tests the fields of the operand table with the interpreter's
// own EvalOperand; here every handler is run with one field at a time made a query
// ("@"), and the fields it asks about must be exactly those of the table.
TEST_F(CommandTest, TheOperandTableNamesExactlyTheFieldsEachHandlerReadsAsOperands) {
    Start("WAIT 100000\n");
    Frames(3);  // the scene has built its layers
    std::filesystem::create_directories(Folder() + "/Save");
    SaveJpeg(TABitmap(8, 8), Folder() + "/Save/SSS1.jpg", 90);  // for DRAWFADESS 1
    bool asked = false;
    // Any operand of the form "@..." that is evaluated ends up here. The answer 1 lets the command
    // carry on as it would with the plain number.
    scene->Script->SetQueryHandler([&asked](std::string_view) {
        asked = true;
        return 1;
    });
    constexpr int kFieldsTried = 7;  // no command has operands beyond its sixth field
    for (const std::string& name : scene->Script->CommandNames()) {
        SCOPED_TRACE(name);
        TXcriptOperation* op = scene->Script->FindCommand(name);
        ASSERT_NE(op, nullptr);
        // Bit n stands for field n: a handler that evaluates fields 1 and 3 gives 2 + 8 = 10.
        // Field 0 is the command name and has no bit.
        uint16_t read = 0;
        // The other fields hold a number, or a variable where a command wants one.
        for (const char* other : {"1", "#1"}) {
            for (int field = 1; field < kFieldsTried; ++field) {
                TScriptLine line;
                line.Fields[0].Assign(name);
                for (int i = 1; i < kFieldsTried; ++i)
                    line.Fields[i].Assign(i == field ? "@F" : other);
                asked = false;
                // Each try starts from the finished state, so nothing from the previous field or
                // command carries over into Start.
                op->State = -1;
                op->Start(line);
                // Later steps of a command read some of its operands again or for the
                // first time.
                for (int step = 0; step < 3 && op->State != -1; ++step) op->Handler(*op, line);
                op->Finish();
                if (asked) read |= static_cast<uint16_t>(1u << field);
            }
        }
        const TCommandOperands* table = FindCommandOperands(name);
        // A command without a table entry must not evaluate any field, hence the 0.
        EXPECT_EQ(read, table ? table->Required | table->Optional : 0);
    }
}

// The two effects run one after the other for 50 ms each. Only once the shake has ended, with both
// offsets back at 0, may the flash fill the screen.
TEST_F(CommandTest, ScreenShakeCyclesTheOffsetAndScreenFlashShowsOneColour) {
    Run("SCREENSHAKE 50\nSCREENFLASH 255 50");
    Frames(2);
    EXPECT_TRUE(form->Screen->ScreenLeft != 0 || form->Screen->ScreenTop != 0);
    Wait(51);
    Frames(2);
    EXPECT_EQ(form->Screen->ScreenLeft, 0);
    EXPECT_EQ(form->Screen->ScreenTop, 0);
    EXPECT_TRUE(form->Screen->SolidFill);
    // The colour number 255 comes out as red, so the lowest byte of the operand is the red part.
    EXPECT_EQ(form->Screen->BackColour & 0xFFFFFF, MakePixel(255, 0, 0) & 0xFFFFFF);
    Frame();
    // The solid fill lasts for one frame only, while the back colour returns to black by the time
    // the command has finished.
    EXPECT_FALSE(form->Screen->SolidFill);
    MsUntilDone();
    EXPECT_EQ(form->Screen->BackColour & 0xFFFFFF, 0u);
}

TEST_F(CommandTest, HideFrameFadesTheWindowOutAndShowFrameBringsItBack) {
    Run("DISPLAYMSG a\nHIDEFRAME\nWAIT 5\nSHOWFRAME");
    Frames(8);
    // HIDEFRAME can start only after the reader has clicked the message away.
    ClickScene();
    Frames(3);
    ASSERT_TRUE(scene->Layer(19)->Fading);
    // The flag is already set while the frame is still fading, about a second before the layers
    // become invisible.
    EXPECT_TRUE(scene->FrameHidden);
    Wait(1001);
    Frames(3);
    EXPECT_FALSE(scene->Layer(19)->Visible);
    EXPECT_FALSE(scene->Layer(23)->Visible);
    MsUntilDone();
    // SHOWFRAME alone brings back the frame and its buttons at full opacity; no new message is
    // needed for that.
    EXPECT_TRUE(scene->Layer(19)->Visible);
    EXPECT_EQ(scene->Layer(22)->Alpha, 255);
    EXPECT_FALSE(scene->FrameHidden);
}

TEST_F(CommandTest, EndingStopsTheMusicTellsTheStrategyModeAndCloses) {
    bool ending = false;
    // Uses Start rather than Run because ENDING closes the scene, so the lines that Run appends
    // would not be reached.
    Start("GAMECLEAR\nSYSTEMMESSAGE hello\nENDING\n");
    // The callback belongs to the scene object and can be set only after Start has created it, but
    // before the frames that run the script.
    scene->OnEnding = [&ending] { ending = true; };
    Frames(8);
    EXPECT_TRUE(ending);
    EXPECT_EQ(host.music_stops, 1);
    EXPECT_FALSE(SceneAlive());
    EXPECT_EQ(ScriptVars[1005], 4);
    EXPECT_EQ(SystemMessages, std::vector<std::string>{"hello"});
}

// Without choices or a voice to wait for, these commands must end by themselves. The test gives no
// click, so any of them that waited for the reader would leave Done() false.
TEST_F(CommandTest, CommandsThatWouldHoldTheScriptForEverFinish) {
    Run("SELECTCOMMAND a b\nPLAYVOICE x y\nDISPSELECTION\nSTOP");
    Frames(8);
    EXPECT_TRUE(Done());
}

// The opener here is only a recording mode, so there is no world to act on. Each checked command
// has to name itself in the log, and the script must still reach its end.
TEST_F(CommandTest, WorldCommandsWithoutAStrategyWorldAreReportedAndSkipped) {
    Run("CHANGEAREA a b\nSETCAMPPARA a MONEY 5\nDRAWLICENSE\nCREATEBUTAI a b c");
    Frames(8);
    EXPECT_TRUE(Done());
    const std::string errors = Errors();
    for (const char* name : {"CHANGEAREA", "SETCAMPPARA", "DRAWLICENSE"})
        EXPECT_NE(errors.find(std::string(name) + ": no strategy world behind this scene"),
                  std::string::npos)
            << name;
}

TEST_F(CommandTest, EveryListedCommandHasAHandler) {
    // The script does not matter here; it only brings up a scene whose interpreter can be asked
    // for the commands.
    Run("WAIT 0");
    for (std::string_view name : kSceneCommandNames)
        EXPECT_NE(scene->Script->FindCommand(name), nullptr) << name;
    // The loop shows that no listed name lacks a handler. Equal counts then show that no handler
    // is missing from the list, provided the list holds no name twice.
    EXPECT_EQ(SceneCommandHandlers(*form->RootMode).size(), kSceneCommandNames.size());
}

namespace {

// The ink of a text drawn onto a flat picture inside `box`: the rows it covers and
// whether it is dark, red or white.
struct TInk {
    // Counts rows with at least one inked pixel and skips gaps, so it can be smaller than the font
    // height but not larger for a single line.
    int Rows = 0;
    // More than one flag can be set, for example for red letters with a dark outline. Blended
    // pixels at the edge of a letter may set none.
    bool Dark = false, Red = false, White = false;
};
TInk InkIn(const TABitmap& picture, int x0, int y0, int w, int h) {
    // The top left corner of the box gives the background colour, so the caller must place the box
    // so that this pixel is free of text.
    const uint32_t bare = Opaque(picture.Pixel(x0, y0));
    TInk ink;
    for (int y = y0; y < y0 + h; ++y) {
        bool row = false;
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = Opaque(picture.Pixel(x, y));
            if (p == bare) continue;
            row = true;
            const int r = PixelRed(p), g = PixelGreen(p), b = PixelBlue(p);
            ink.Dark |= r < 40 && g < 40 && b < 40;
            ink.Red |= r > 200 && g < 60 && b < 60;
            ink.White |= r > 200 && g > 200 && b > 200;
        }
        ink.Rows += row;
    }
    return ink;
}

}  // namespace

// A message that made the text large and red leaves the other pictures' fonts alone:
// DRAWTEXT on the background writes in its own (default) font, on the frame in the
// frame's, which the message set.
TEST_F(CommandTest, DrawTextWritesInThePicturesFont) {
    Run("DRAWFADEBG 1 0 255 0\nDISPLAYMSG &#0000ff&+&+&+大\nDRAWTEXT 0 40 40 冬\n"
        "DRAWTEXT 19 600 60 冬");
    // Lets at most 1000 steps of 10 ms pass until the message is typed out. The two DRAWTEXT lines
    // wait behind it and run after the click.
    for (int i = 0; i < 1000 && Op("DISPLAYMSG")->State != kMsgWaitReader; ++i) {
        Wait(10);
        Frame();
    }
    ClickScene();
    MsUntilDone();
    ASSERT_TRUE(Done());

    // Both boxes begin four pixels left of and above the place where the text is written, which
    // keeps the corner used for comparison bare.
    const TInk background = InkIn(*scene->Layer(kLayerBackground)->Picture, 36, 36, 40, 40);
    const TFont default_font;
    EXPECT_GT(background.Rows, 0);
    EXPECT_LE(background.Rows, default_font.Height);
    EXPECT_TRUE(background.Dark);
    EXPECT_FALSE(background.Red);

    const TInk frame = InkIn(*scene->Layer(kLayerFrame)->Picture, 596, 56, 60, 40);
    EXPECT_GT(frame.Rows, default_font.Height + 6);  // the message's 26 pixels
    EXPECT_TRUE(frame.Red);
    EXPECT_EQ(scene->LayerFont(kLayerFrame).Height, 26);
    EXPECT_EQ(scene->LayerFont(kLayerBackground).Height, default_font.Height);
}
