// The message window: typed text at the text speed, the reader's clicks, messages
// of several lines, character picture changes, skipping, the backlog and the
// screenshots of message lines.

#include <functional>

#include "media/picture_decoder.h"
#include "tests/adv/scene_fixture.h"

namespace {

// A hash of a picture's colours, to tell texts drawn into the frame apart.
size_t PictureHash(const TABitmap& picture) {
    // Multiplying before mixing in the next pixel makes the position count, so the same colours in
    // another place give another hash. The top byte of the pixel is masked out and does not affect
    // the result.
    size_t h = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            h = h * 1000003u ^ (picture.Pixel(x, y) & 0xFFFFFF);
    return h;
}

bool HasWhiteText(const TABitmap& frame) {
    // Looks at the part of the frame where the first lines of text stand. A single pixel with all
    // three colour bytes above 200 is enough.
    for (int y = 18; y < 60; ++y)
        for (int x = 38; x < 600; ++x) {
            const uint32_t p = frame.Pixel(x, y);
            if ((p & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) > 200)
                return true;
        }
    return false;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

class MessageTest : public SceneTest {
  protected:
    // Frames until the message command is at `step` (at most `limit` frames);
    // answers the number of frames run.
    int FramesUntil(int32_t step, int limit = 1000, const char* command = "DISPLAYMSGG") {
        // The state is checked before a frame is run, so a command already at the step gives 0. If
        // the step is not reached the answer is `limit` and nothing fails here; the caller's next
        // check has to notice.
        int n = 0;
        while (Op(command)->State != step && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    // This is the live picture, which the next frame may change; tests that compare later keep a
    // hash of it.
    const TABitmap& FramePicture() const { return *scene->Layer(kLayerFrame)->Picture; }
};

TEST_F(MessageTest, AtSpeedZeroThirtyCharactersTakeOneHundredEightyFrames) {
    Start("DISPLAYMSGG 1\nINC #9\nWAIT 100000\n",
          "1\t\t\t\t" + Repeat("あ", 30) + "\n2\t\t\t\tnext\n");
    // Counting starts at step 1, so the frames for setting up the scene are not part of the 180.
    // Thirty characters in 180 frames are six frames each.
    FramesUntil(1);
    EXPECT_TRUE(scene->Layer(kLayerFrame)->Visible);
    EXPECT_EQ(FramesUntil(kMsgWaitReader), 180);
    // INC #9 follows the message in the script, so variable 9 turns to 1 only when the command has
    // finished. Most tests here use it as that sign.
    EXPECT_EQ(ScriptVars[9], 0);
    ClickScene();
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 1);
}

TEST_F(MessageTest, OneClickCompletesTheTextAndASecondAdvances) {
    Start("DISPLAYMSGG 1\nINC #9\nWAIT 100000\n", "1\t\t\t\t" + Repeat("あ", 30) + "\n");
    FramesUntil(1);
    // At six frames a character only about two of the thirty are typed by now, so the click falls
    // into the typing; the assertion below makes sure of it.
    Frames(12);
    ASSERT_NE(Op("DISPLAYMSGG")->State, kMsgWaitReader);
    ClickScene();
    // Typing the rest would take well over 100 frames, so six or fewer show that the click
    // completed the text.
    EXPECT_LE(FramesUntil(kMsgWaitReader), 6);
    Frames(5);
    EXPECT_EQ(ScriptVars[9], 0);  // waits for the second click
    ClickScene();
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 1);
}

TEST_F(MessageTest, DisplayMsgTypesAfterFiveSpacesAndWaitsForAClick) {
    Start("DISPLAYMSG hello\nINC #9\nWAIT 100000\n");
    FramesUntil(kMsgWaitReader, 1000, "DISPLAYMSG");
    // Five ideographic spaces and five letters, one per frame.
    EXPECT_EQ(scene->Text.TextPos, 15);
    EXPECT_TRUE(HasWhiteText(FramePicture()));
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 0);
    ClickScene();
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 1);
}

TEST_F(MessageTest, AMessageOfThreeLinesNeedsThreeClicksAndEachStartsOnAnEmptyWindow) {
    host.text_speed = 2;
    Start("DISPLAYMSGG 1\nINC #9\nWAIT 100000\n",
          "1\t\t\t\tone\n1\t\t\t\ttwo\n1\t\t\t\tthree\n2\t\t\t\tfour\n");
    // Each round checks one line from its empty window to the reader's click. The cursor is the
    // line's index in the list, so it runs 0, 1, 2, and line four, with number 2, is not shown.
    for (int line = 0; line < 3; ++line) {
        FramesUntil(1);
        EXPECT_FALSE(HasWhiteText(FramePicture())) << line;
        EXPECT_EQ(GameStateRec.ListCursor, line);
        FramesUntil(kMsgWaitReader);
        EXPECT_TRUE(HasWhiteText(FramePicture())) << line;
        EXPECT_EQ(ScriptVars[9], 0) << line;
        ClickScene();
        // Lets the command take the click and leave the waiting step before the next round looks
        // for step 1.
        Frame();
    }
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 1);
    // Every line of the message is an entry of its own in the backlog.
    EXPECT_EQ(scene->BacklogEnd(), 3);
}

// Number 7 stands behind the end marker and so is not found. The command must report this and
// finish, or the script would hang on it.
TEST_F(MessageTest, AMissingNumberFinishesTheCommand) {
    Start("DISPLAYMSGG 7\nINC #9\nWAIT 100000\n", "1\t\t\t\tone\n-1\n7\t\t\t\tlate\n");
    Frames(6);
    EXPECT_EQ(ScriptVars[9], 1);
    EXPECT_NE(Errors().find("DISPLAYMSGG"), std::string::npos);
}

TEST_F(MessageTest, CharacterPictureChanges) {
    struct Case {
        int32_t shown;
        const char* choice;
        int32_t first_step;
    } cases[] = {
        {kNoPicture, "3:10", 1002},  // fades in
        {10, "3:10", 1},             // the same picture: nothing changes on screen
        {10, "3:11", 1006},          // same thousand: swapped at once
        {10, "3:2000", 1000},        // another thousand: fades out, then in
        {10, "", 1},                 // no change asked
    };
    // Each case runs in a scene of its own, with the picture number in `shown` standing in slot 3
    // before the message starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        Start("DISPLAYMSGG 1\nWAIT 100000\n", std::string("1\t") + c.choice + "\t\t\ttext\n");
        host.text_speed = 2;
        Frames(2);  // layers, then the script
        // Has to be set after the layers exist and before the message command first runs, as that
        // command compares it with the picture asked for.
        SceneState.Slot3 = c.shown;
        // A copy, since the layer's own picture may be replaced during the change.
        const TABitmap before = *scene->Layer(3)->Picture;
        Frame();
        EXPECT_EQ(Op("DISPLAYMSGG")->State, c.first_step);
        const TLinePicture choice = ParseLinePicture(c.choice);
        if (c.first_step == 1000) {
            Frame();  // starts the fade out
            EXPECT_TRUE(scene->Layer(3)->Fading);
            // Waits just past the fade's time, so that the old picture is fully gone before the
            // new one comes in.
            Wait(101);
            Frames(2);
            EXPECT_EQ(scene->Layer(3)->Alpha, 0);
        }
        if (c.first_step == 1000 || c.first_step == 1002) {
            // Both ways of fading in pass through step 1003. One frame later the fade has begun
            // but is not complete, hence an alpha below 255.
            FramesUntil(1003);
            Frame();
            EXPECT_LT(scene->Layer(3)->Alpha, 255);
            Wait(101);
        }
        FramesUntil(kMsgWaitReader);
        EXPECT_EQ(scene->Layer(3)->Alpha, 255);
        EXPECT_TRUE(scene->Layer(3)->Visible);
        // Without a slot, or with the picture already shown, both the pixels and the remembered
        // number must stay as they were. Otherwise both must change, or a later message would
        // compare against the wrong picture.
        if (choice.Slot == 0 || c.shown == choice.Picture) {
            EXPECT_EQ(PictureHash(*scene->Layer(3)->Picture), PictureHash(before));
            EXPECT_EQ(SceneState.Slot3, c.shown);
        } else {
            EXPECT_NE(PictureHash(*scene->Layer(3)->Picture), PictureHash(before));
            EXPECT_EQ(SceneState.Slot3, choice.Picture);
        }
        // Ends this scene so that the next case can start its own.
        scene->State = kStateFinished;
        Frame();
    }
}

TEST_F(MessageTest, SkippingAdvancesByTheVoiceWaitSetting) {
    struct Case {
        int voice_wait;
        bool advances_while_voice_plays;
        bool advances_after_voice;
    } cases[] = {{0, true, true}, {1, false, true}, {2, false, false}};
    // Setting 0 skips on while the voice plays, 1 waits for its end, and 2 does not skip past a
    // voiced line even after that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice_wait);
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        host.voice_wait = c.voice_wait;
        host.voices.clear();
        // Script variables outlive the scene, so the 1 from the previous case would pass for this
        // one's result.
        ScriptVars[9] = 0;
        Start("DISPLAYMSGG 1\nINC #9\nWAIT 100000\n", "1\t\tvoice01\t\thello there\n");
        FramesUntil(1);
        // Holding Control down is what skips; it is released at the end of the case so that the
        // next one does not begin skipping.
        Key(vk::Control);
        Frames(12);
        ASSERT_FALSE(host.voices.empty());
        EXPECT_EQ(host.voices.front(), "voice01");
        EXPECT_EQ(ScriptVars[9] == 1, c.advances_while_voice_plays);
        // Plays the part of the voice coming to its end; nothing else in the loop changes.
        host.voice_playing = false;
        Frames(8);
        EXPECT_EQ(ScriptVars[9] == 1, c.advances_after_voice);
        Key(vk::Control, false);
        scene->State = kStateFinished;
        Frame();
    }
}

TEST_F(MessageTest, TheBacklogPagesBackAndForwardAndReturnsToThePresent) {
    host.text_speed = 2;
    Start("DISPLAYMSGG 1\nDISPLAYMSGG 2\nDISPLAYMSGG 3\nINC #9\nWAIT 100000\n",
          "1\t\t\t\tfirst\n2\t\t\t\tsecond\n3\t\t\t\tthird\n");
    size_t typed[3];
    // Remembers how each message looked when fully typed. The third one is not clicked away, so
    // the script is still waiting while the backlog is paged.
    for (int i = 0; i < 3; ++i) {
        FramesUntil(kMsgWaitReader);
        typed[i] = PictureHash(FramePicture());
        if (i < 2) {
            ClickScene();
            Frames(2);
        }
    }
    ASSERT_EQ(scene->BacklogEnd(), 3);
    WheelUp();
    Frames(3);
    EXPECT_TRUE(BacklogActive);
    // Three entries end at 3 and the third is on screen, so one step back leads to index 1, the
    // second message.
    EXPECT_EQ(scene->BacklogPos, 1);
    EXPECT_EQ(PictureHash(FramePicture()), typed[1]);  // the whole previous text
    EXPECT_EQ(host.effects.back(), std::make_pair(901, false));
    WheelUp();
    Frames(3);
    EXPECT_EQ(PictureHash(FramePicture()), typed[0]);
    WheelUp();  // at the oldest entry: nothing
    Frames(3);
    EXPECT_EQ(scene->BacklogPos, 0);

    WheelDown();
    Frames(3);
    EXPECT_EQ(PictureHash(FramePicture()), typed[1]);
    // This shows the newest entry again but still inside the backlog; it takes one more step to
    // leave it.
    WheelDown();
    Frames(3);
    EXPECT_EQ(PictureHash(FramePicture()), typed[2]);
    EXPECT_EQ(ScriptVars[9], 0);
    WheelDown();  // past the newest: back in the present, the line ends
    Frames(4);
    EXPECT_FALSE(BacklogActive);
    EXPECT_EQ(ScriptVars[9], 1);
}

TEST_F(MessageTest, RightClickInTheBacklogEndsTheWaitingLine) {
    host.text_speed = 2;
    Start("DISPLAYMSGG 1\nDISPLAYMSGG 2\nINC #9\nWAIT 100000\n",
          "1\t\t\t\tfirst\n2\t\t\t\tsecond\n");
    FramesUntil(kMsgWaitReader);
    ClickScene();
    Frames(2);
    // The second message must be waiting too, as the right click is to finish that one, not the
    // first.
    FramesUntil(kMsgWaitReader);
    WheelUp();
    Frames(3);
    ASSERT_TRUE(BacklogActive);
    RightClickScene();
    EXPECT_FALSE(BacklogActive);
    // A position equal to the end means that no old entry is being shown.
    EXPECT_EQ(scene->BacklogPos, scene->BacklogEnd());
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 1);
}

TEST_F(MessageTest, TheBacklogKeepsTheNewest251Messages) {
    host.text_speed = 2;
    std::string list;
    // Nine messages more than the backlog holds: 260 - 251 = 9, so m1 to m9 drop out and m10
    // becomes the oldest.
    for (int i = 1; i <= 260; ++i)
        list += std::to_string(i) + "\t\t\t\tm" + std::to_string(i) + "\n";
    Start(
        "SET #1 = 1\n:LOOP\nDISPLAYMSGG #1\nINC #1\nIF (#1<261)\nTHEN\nGOTO LOOP\nENDIF\nWAIT "
        "100000\n",
        list);
    // Skipping replaces 260 clicks. The loop leaves variable 1 at 261, which proves that all
    // messages ran within the 2000 frames.
    SkipMode = true;
    Frames(2000);
    EXPECT_EQ(ScriptVars[1], 261);
    EXPECT_EQ(scene->BacklogEnd(), 251);
    EXPECT_EQ(SplitMessageLine(scene->Backlog.front()).Text, "m10");
    EXPECT_EQ(SplitMessageLine(scene->Backlog.back()).Text, "m260");
}

TEST_F(MessageTest, AScreenshotOptionWritesAThumbnail) {
    host.text_speed = 2;
    // The first name is plain and gives a file. The second contains dots and a slash and must be
    // refused without stopping the script.
    Start("DISPLAYMSGG 1\nDISPLAYMSGG 2\nINC #9\nWAIT 100000\n",
          "1\t\t\t@SS_abc\tshot\n2\t\t\t@SS_../x\tbad name\n");
    FramesUntil(kMsgWaitReader);
    ClickScene();
    Frames(2);
    // The name from the option stands between a fixed beginning and ending: abc becomes
    // SSSabcs.jpg.
    const std::string path = Folder() + "/Save/SSSabcs.jpg";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    TABitmap picture;
    std::string error;
    // Decoding the file shows that it is a complete JPEG and not just a file with the right name.
    ASSERT_TRUE(DecodeJpeg(bytes.data(), bytes.size(), picture, error)) << error;
    EXPECT_EQ(picture.Width(), 200);
    EXPECT_EQ(picture.Height(), 150);

    FramesUntil(kMsgWaitReader);
    ClickScene();
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 1);  // a refused name does not hold the script
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder() + "/Save")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);  // no temporary file left, nothing outside the name rules
    EXPECT_NE(Errors().find("screenshot name not allowed"), std::string::npos);
}

TEST_F(MessageTest, ARestoredGameResumesInsideAMessageOfSeveralLines) {
    host.text_speed = 2;
    // These values stand for a saved game and must be in place before Start, which sets the scene
    // running.
    LoadSlot = 1;
    GameStateRec.ProgramCounter = 0;
    // Index 2 is the second of the three lines numbered 5. A fresh search for 5 would find index 1
    // and show "one", so "two" proves that the saved cursor was used.
    GameStateRec.ListCursor = 2;
    // The saved list name takes the place of the list handed to Start, whose text would show up as
    // "wrong list".
    GameStateRec.AddedScripts[kAddedListSlot].Assign("list2.txt");
    WriteText("list2.txt", "4\t\t\t\tzero\n5\t\t\t\tone\n5\t\t\t\ttwo\n5\t\t\t\tthree\n");
    Start("DISPLAYMSGG 5\nINC #9\nWAIT 100000\n", "5\t\t\t\twrong list\n");
    FramesUntil(kMsgWaitReader);
    EXPECT_EQ(GameStateRec.ListCursor, 2);
    EXPECT_EQ(SplitMessageLine(scene->Backlog.back()).Text, "two");
    ClickScene();
    Frames(3);
    FramesUntil(kMsgWaitReader);
    EXPECT_EQ(GameStateRec.ListCursor, 3);
    EXPECT_EQ(SplitMessageLine(scene->Backlog.back()).Text, "three");
    EXPECT_EQ(ScriptVars[9], 0);
    ClickScene();
    Frames(3);
    EXPECT_EQ(ScriptVars[9], 1);
    EXPECT_EQ(LoadSlot, 0);  // the first finished command ends the restore
}

TEST_F(MessageTest, AClickOnTheFrameOrOnTheSpeakerAdvancesTheMessage) {
    struct TCase {
        const char* what;
        int x, y;
        int layer;
    };
    // The first point lies on the message frame, the second on the character drawn by the script
    // in layer 1; both must pass the click on to the message.
    for (const TCase& c :
         {TCase{"frame", 300, 560, kLayerFrame}, TCase{"character", 100, 200, 1}}) {
        SCOPED_TRACE(c.what);
        ScriptVars[9] = 0;
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        Start("DRAWFADESTD 1 10 0 0 255 255\nDISPLAYMSG abc\nINC #9\nWAIT 100000\n");
        FramesUntil(kMsgWaitReader, 1000, "DISPLAYMSG");
        Move(c.x, c.y);
        Frame();
        // Makes sure that the pointer is over the sprite meant by the case; otherwise a click
        // landing elsewhere could pass the test for the wrong reason.
        ASSERT_EQ(form->HoverSprite, scene->Layer(c.layer));
        Click(c.x, c.y);
        Frames(3);
        EXPECT_EQ(ScriptVars[9], 1);
    }
}

TEST_F(MessageTest, ALineListVoiceOfADashIsNoVoice) {
    Start("DISPLAYMSGG 1\nINC #9\nWAIT 100000\n", "1\t\t-\t\tquiet\n2\t\tv01\t\tloud\n");
    FramesUntil(kMsgWaitReader);
    // The dash may not reach the host as a voice name; no request at all is fine too.
    for (const std::string& voice : host.voices) EXPECT_NE(voice, "-");
    // The same rule at its source: splitting the line already turns the dash into an empty voice
    // and leaves real names alone.
    EXPECT_EQ(SplitMessageLine("2\t\tv01\t\tloud").Voice, "v01");
    EXPECT_EQ(SplitMessageLine("2\t\t-\t\tquiet").Voice, "");
}

TEST_F(MessageTest, TheTextOutlineIsNotTheFramesTransparentBlack) {
    Start("DISPLAYMSG outlined\nWAIT 100000\n");
    FramesUntil(kMsgWaitReader, 1000, "DISPLAYMSG");
    const TABitmap& frame = FramePicture();
    ASSERT_TRUE(HasWhiteText(frame));
    int see_through = 0;
    // Covers the text together with its outline and the frame around it; one see-through pixel is
    // enough to fail.
    for (int y = 10; y < 60; ++y)
        for (int x = 30; x < 400; ++x) see_through += Opaque(frame.Pixel(x, y)) == 0;
    EXPECT_EQ(see_through, 0);
}

TEST_F(MessageTest, ACompletedMessagePlaysTheTickSoundAndZeroIsNone) {
    Start("DISPLAYMSG one\nDISPLAYMSGG 1\nCHANGETICKSOUND 0\nDISPLAYMSG two\nWAIT 100000\n",
          "1\t\t\t\tlisted\n");
    FramesUntil(kMsgWaitReader, 1000, "DISPLAYMSG");
    EXPECT_EQ(host.effects, (std::vector<std::pair<int, bool>>{{1, false}}));  // the default
    ClickScene();
    FramesUntil(kMsgWaitReader);
    // The listed message adds its own tick to that of the first, so both message commands play it.
    EXPECT_EQ(host.effects.size(), 2u);
    ClickScene();
    Frames(2);
    FramesUntil(kMsgWaitReader, 1000, "DISPLAYMSG");
    // Without this the count below would also hold if the third message had never been completed.
    ASSERT_EQ(Op("DISPLAYMSG")->State, kMsgWaitReader);
    EXPECT_EQ(host.effects.size(), 2u);
}
