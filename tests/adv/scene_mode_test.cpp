// The scene mode's life: its layers, the main script's passes, handing control
// back and re-attaching, closing, replayed scenes and the opening.

#include "tests/adv/scene_fixture.h"

// The colour is filled in before Start, so that layer 99 can be recognised as a copy of the
// screen. It lies at depth -1, below all the other layers.
TEST_F(SceneTest, LayersStartInTheirPlacesOverACopyOfTheScreen) {
    form->Screen->BackBuffer.Fill(MakePixel(9, 8, 7));
    Start("WAIT 100000\n");
    Frame();
    // The message frame, layer 19, starts at row 472: with its 128 rows it ends at 600, the lower
    // edge of the background pictures. Frame and buttons start hidden, the three picture slots do
    // not.
    struct Case {
        int layer, x, y, z;
        bool visible;
    } cases[] = {
        {99, 0, 0, -1, true},     {0, 0, 0, 0, false},      {1, 0, 0, 1, true},
        {2, -200, 0, 2, true},    {3, 200, 0, 3, true},     {19, 0, 472, 7, false},
        {20, 713, 514, 8, false}, {21, 679, 479, 8, false}, {22, 728, 479, 8, false},
        {23, 679, 529, 8, false},
    };
    for (const Case& c : cases) {
        const TModeSprite* layer = scene->Layer(c.layer);
        ASSERT_NE(layer, nullptr) << c.layer;
        EXPECT_EQ(layer->X, c.x) << c.layer;
        EXPECT_EQ(layer->Y, c.y) << c.layer;
        EXPECT_EQ(layer->Z, c.z) << c.layer;
        EXPECT_EQ(layer->Visible, c.visible) << c.layer;
    }
    EXPECT_EQ(Opaque(scene->Layer(99)->Picture->Pixel(500, 300)), MakePixel(9, 8, 7));
    EXPECT_EQ(scene->Layer(7), nullptr);
    EXPECT_EQ(scene->ModeName, "AdvMode");
    EXPECT_EQ(scene->WorldMode, opener);
    EXPECT_TRUE(static_cast<TButtonSprite*>(scene->Layer(21))->Enabled);
}

// At the end of the main script the scene is only detached and its object lives on. Variable 5
// counts the passes: it stays at 1 while detached and becomes 2 after the second run.
TEST_F(SceneTest, MainScriptEndHandsControlBackAndReattachRunsItAgainFromTheTop) {
    Start("INC #5\nDRAWBG 1\n");
    FramesWhileCurrent();
    EXPECT_EQ(opener->ResultCode, kResultSceneEnded);
    EXPECT_EQ(form->CurMode, opener);
    EXPECT_EQ(scene->State, kAdvDetached);
    EXPECT_EQ(ScriptVars[5], 1);
    EXPECT_FALSE(scene->Layer(19)->Visible);

    Frames(5);  // the strategy screen runs; the scene waits
    EXPECT_EQ(ScriptVars[5], 1);

    // Turned on here to show that Reattach turns it off; a new pass must not begin by skipping.
    SkipMode = true;
    form->Screen->BackBuffer.Fill(MakePixel(30, 60, 90));
    // The checks follow without a frame in between, so the fresh screen copy and the hidden
    // background must be the work of Reattach itself.
    scene->Reattach();
    EXPECT_EQ(form->CurMode, scene);
    EXPECT_FALSE(SkipMode);
    EXPECT_FALSE(scene->Layer(0)->Visible);
    EXPECT_EQ(Opaque(scene->Layer(99)->Picture->Pixel(10, 10)), MakePixel(30, 60, 90));
    FramesWhileCurrent();
    EXPECT_EQ(ScriptVars[5], 2);
    EXPECT_EQ(opener->ResultCode, kResultSceneEnded);
}

TEST_F(SceneTest, ABusyPassAsksForEveryFrameAtOnceButAWaitDoesNot) {
    Start("DRAWBG 1\nDRAWBG 2\nWAIT 1000\nINC #7\n");
    // Creating, loading and the commands done at once: each frame may follow at once.
    int frames = 0;
    bool at_once = true;
    // Each frame before the wait must ask for the next at once. The loop stops at the first
    // operation still in progress, which is the WAIT; that frame is counted but its answer is left
    // out of at_once.
    while (frames++ < 20) {
        Frame();
        const TXcriptOperation* op = scene->Script->CurrentOp;
        if (op != nullptr && op->State != -1) break;  // the wait has begun
        at_once = at_once && scene->NextFrameAtOnce();
    }
    EXPECT_TRUE(at_once);
    EXPECT_GE(frames, 4);
    EXPECT_FALSE(scene->NextFrameAtOnce()) << "the wait needs time to pass";
    EXPECT_EQ(ScriptVars[7], 0);
}

// Variable 6 stays 0 in both passes: the line after RETURN2TITLE does not run in the first, and
// the second does not resume there but begins again at the top.
TEST_F(SceneTest, Return2TitleHandsBackAtOnceAndTheNextPassStartsAtLineZero) {
    Start("INC #5\nRETURN2TITLE\nINC #6\nWAIT 10\n");
    FramesWhileCurrent();
    EXPECT_EQ(ScriptVars[5], 1);
    EXPECT_EQ(ScriptVars[6], 0);
    EXPECT_EQ(opener->ResultCode, kResultSceneEnded);
    // The empty name is how the scene tells the host to stop the voice.
    EXPECT_TRUE(host.voices.size() >= 1 && host.voices.back().empty());  // voice stopped
    EXPECT_GE(host.se_stops, 1);
    scene->Reattach();
    FramesWhileCurrent();
    EXPECT_EQ(ScriptVars[5], 2);
    EXPECT_EQ(ScriptVars[6], 0);
}

// Unlike the end of the main script, this command frees the scene. From here on only the opener,
// the host and the globals may be read.
TEST_F(SceneTest, ExitAdvFreesTheModeAndReportsTheSceneEnd) {
    Start("INC #5\nEXITADV\nINC #6\n");
    Frames(10);
    EXPECT_FALSE(SceneAlive());
    EXPECT_EQ(form->CurMode, opener);
    EXPECT_EQ(opener->ResultCode, kResultSceneEnded);
    EXPECT_EQ(ScriptVars[6], 0);
    EXPECT_EQ(host.settings_saved, 1);
}

TEST_F(SceneTest, ReplayedSceneStartsAtItsLabelIsNotReloadedAndGalleryEndClosesIt) {
    // The opener's name decides that this is a replay: the scene then has no world mode, and two
    // of its buttons are disabled.
    opener->ModeName = "gALLERYMode";
    Start("INC #1\n:SCENE2\nINC #2\nWAIT 10\nINC #2\nGALLERYEND s2\nINC #3\n", "", "scene01.txt",
          "scene2");
    Frame();
    EXPECT_EQ(scene->WorldMode, nullptr);
    EXPECT_FALSE(static_cast<TButtonSprite*>(scene->Layer(21))->Enabled);
    EXPECT_FALSE(static_cast<TButtonSprite*>(scene->Layer(23))->Enabled);
    EXPECT_TRUE(static_cast<TButtonSprite*>(scene->Layer(20))->Enabled);
    // Each pause lets the WAIT of 10 ms run out. Variable 2 reaches 2 and variable 1 stays 0, so
    // the run began at the label, which was found although its letters differ in case, and did not
    // start over.
    Wait(20);
    Frames(10);
    Wait(20);
    Frames(10);
    EXPECT_FALSE(SceneAlive());
    EXPECT_EQ(ScriptVars[1], 0);
    EXPECT_EQ(ScriptVars[2], 2);
    EXPECT_EQ(ScriptVars[3], 0);
}

// The same end of script that only detaches the main script closes a scene started from any other
// file, as there is nothing to run again.
TEST_F(SceneTest, ASceneScriptThatRunsOffItsEndCloses) {
    Start("INC #2\n", "", "scene02.txt");
    Frames(10);
    EXPECT_FALSE(SceneAlive());
    EXPECT_EQ(ScriptVars[2], 1);
}

// Script text and click are the same both times, and only the file name differs. The opening
// closes on a right click, while the main script stays in its running state.
TEST_F(SceneTest, RightClickEndsTheOpeningButNotTheMainScript) {
    Start("DISPLAYMSG abc\n", "", "opening.txt");
    Frames(4);
    RightClickScene();
    Frame();
    EXPECT_FALSE(SceneAlive());

    // SceneAlive() asks the current opener, so the second half gets one that has no children yet.
    opener = new TRecordingMode(form->RootMode, "SlgMode");
    Start("DISPLAYMSG abc\n");
    Frames(4);
    RightClickScene();
    Frame();
    EXPECT_TRUE(SceneAlive());
    EXPECT_EQ(scene->State, kAdvRun);
}

TEST_F(SceneTest, RightClickWhileTheWindowIsHiddenEndsTheOpening) {
    Start("DISPLAYMSG abc\nWAIT 100000\n", "", "opening.txt");
    Frames(4);
    // The button starts at 728,479, so this point lies ten pixels inside it.
    Click(738, 489);  // msg_Btn_x
    ASSERT_EQ(scene->State, kAdvWindowHidden);
    // The pointer has to leave the button before the right click, so that the click goes to the
    // scene.
    Move(500, 100);
    Frame();
    RightClickScene();
    Frame();
    EXPECT_FALSE(SceneAlive());
}

// FADE leaves the layer with an opacity of 0. The next background must set it back to 255, or the
// picture would be loaded and yet remain invisible.
TEST_F(SceneTest, AFadedOutBackgroundIsOpaqueAgainWhenTheNextOneIsShown) {
    Start(
        "DRAWFADEBG 1 255 255 1\nFADE 0 255 0\nINC #9\nDRAWFADEBG 2 0 255 1\nINC #9\n"
        "WAIT 100000\n");
    // Takes steps of a whole second, at most 50, until both INC lines have run, so it does not
    // depend on the exact length of the fades.
    for (int i = 0; i < 50 && ScriptVars[9] < 2; ++i) {
        Wait(1000);
        Frame();
    }
    ASSERT_EQ(ScriptVars[9], 2);
    const TModeSprite* bg = scene->Layer(0);
    EXPECT_TRUE(bg->Visible);
    EXPECT_EQ(bg->Alpha, 255);
    // Takes the green part out of the pixel; 200 is the green of picture 2, while picture 1 has
    // none.
    EXPECT_EQ(Opaque(bg->Picture->Pixel(512, 300)) >> 8 & 0xFF, 200u);
}

// A re-attached scene's background and its transition target are the screen as it
// was frozen, whatever is drawn afterwards on the screen or on the frozen copy.
TEST_F(SceneTest, AReattachedSceneTakesTheScreenAsFrozenForItsBackground) {
    Start("DRAWBG 1\n");
    FramesWhileCurrent();
    ASSERT_EQ(scene->State, kAdvDetached);
    const uint32_t frozen = MakePixel(30, 60, 90);
    form->Screen->BackBuffer.Fill(frozen);
    // Re-attaching reads the script file again, so the next pass runs this new text, which writes
    // onto the frozen copy itself.
    WriteText("mainscr.txt", "DRAWTEXT 99 0 0 WWWWWW\nWAIT 100000\n");
    scene->Reattach();
    // Changed after Reattach: anything that still looked at the live screen would now show this
    // colour.
    form->Screen->BackBuffer.Fill(MakePixel(1, 2, 3));
    Frames(3);
    const TABitmap& snapshot = *scene->Layer(99)->Picture;
    const TModeSprite* bg = scene->Layer(0);
    int written = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            // The text must appear in the snapshot and nowhere else. If the background or its fade
            // target shared the snapshot's pixels, the letters would show up in them too.
            if (Opaque(snapshot.Pixel(x, y)) != frozen) ++written;
            ASSERT_EQ(Opaque(bg->Picture->Pixel(x, y)), frozen) << x << "," << y;
            ASSERT_EQ(Opaque(bg->FadeTarget->Pixel(x, y)), frozen) << x << "," << y;
        }
    EXPECT_GT(written, 0) << "the text was drawn on the frozen copy";
    EXPECT_EQ(Opaque(bg->Picture->Pixel(1000, 590)), frozen);
}

// A busy program composes only now and then: a scene re-attached while the opener's
// screen had changes not yet composed shows that screen as a full composition would.
TEST_F(SceneTest, AReattachedSceneFreezesTheOpenersChangesNotYetComposed) {
    Start("INC #9\n");
    FramesWhileCurrent();
    ASSERT_EQ(scene->State, kAdvDetached);
    TABitmap first(40, 30);
    first.Fill(MakePixel(200, 10, 10));
    // The sprite covers 40 by 30 pixels from 100,100, so the pixel at 110,110 used below lies
    // inside it.
    TModeSprite* mark = opener->AddSpriteBitmap(&first, 100, 100, 50, 255, false, true);
    Frame();  // the opener's frame with the first picture
    ASSERT_EQ(Opaque(form->Screen->BackBuffer.Pixel(110, 110)), MakePixel(200, 10, 10));
    // A pass that shows only the frozen screen, then one that draws on it.
    struct Case {
        const char* script;
        uint32_t colour;
    } cases[] = {{"WAIT 50\n", MakePixel(10, 200, 10)},
                 {"DRAWTEXT 99 0 0 W\nWAIT 50\n", MakePixel(10, 10, 200)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TABitmap next(40, 30);
        next.Fill(c.colour);
        // Changes the sprite without running a frame, so the screen buffer still holds the old
        // colour when Reattach freezes it. The checks pass only if the change is composed first.
        opener->SetSpriteBitmap(mark, &next, -1, -1, -1, 255, false, true);  // not composed
        WriteText("mainscr.txt", c.script);
        scene->Reattach();
        Frames(3);
        EXPECT_EQ(Opaque(form->Screen->BackBuffer.Pixel(110, 110)), c.colour);
        EXPECT_EQ(Opaque(scene->Layer(0)->FadeTarget->Pixel(110, 110)), c.colour);
        // Lets the WAIT of 50 ms run out, so that this pass ends and hands control back.
        Wait(100);
        FramesWhileCurrent();
        // The second case can re-attach only a detached scene, so this has to hold between the
        // two.
        if (&c == &cases[0]) {
            ASSERT_EQ(scene->State, kAdvDetached);
        }
    }
}

// Frames that draw nothing leave the screen as it is, so the frozen copy may be kept
// from pass to pass; but not a copy the pass before drew on.
TEST_F(SceneTest, WithoutDrawnFramesAFrozenCopyDrawnOnIsTakenAgain) {
    form->Screen->DrawFrames = false;
    constexpr uint32_t screen = MakePixel(30, 60, 90);
    form->Screen->BackBuffer.Fill(screen);
    Start("DRAWTEXT 99 0 0 WWWWWW\n");
    FramesWhileCurrent();
    ASSERT_EQ(scene->State, kAdvDetached);
    // Counts the pixels in the text's corner of the frozen copy that differ from the screen; 0
    // means that nothing of the text is left.
    const auto written = [this] {
        int n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                if (Opaque(scene->Layer(99)->Picture->Pixel(x, y)) != screen) ++n;
        return n;
    };
    ASSERT_GT(written(), 0);
    // The second script draws nothing, so any ink found after it would come from a copy kept from
    // the first pass.
    WriteText("mainscr.txt", "WAIT 100000\n");
    scene->Reattach();
    Frames(2);
    EXPECT_EQ(written(), 0);
    form->Screen->DrawFrames = true;
}

TEST_F(SceneTest, AReattachedSceneShowsItsBackgroundOpaque) {
    Start("DRAWFADEBG 1 255 255 1\nFADE 0 255 0\n");
    for (int i = 0; i < 50 && scene->State != kAdvDetached; ++i) {
        Wait(1000);
        Frame();
    }
    ASSERT_EQ(scene->State, kAdvDetached);
    scene->Reattach();
    // The pass ended with the background faded out. The opacity is checked before any frame runs,
    // so Reattach has to restore it.
    EXPECT_EQ(scene->Layer(0)->Alpha, 255);
}

TEST_F(SceneTest, TheHideButtonHidesTheWindowUntilTheNextClick) {
    Start("DISPLAYMSG abc\nINC #9\nWAIT 100000\n");
    Frames(4);
    ASSERT_TRUE(scene->Layer(19)->Visible);
    Click(738, 489);  // msg_Btn_x
    EXPECT_EQ(scene->State, kAdvWindowHidden);
    EXPECT_FALSE(scene->Layer(19)->Visible);
    EXPECT_FALSE(scene->Layer(22)->Visible);
    // Remembers how far the message has got. Five frames later it must be at the same step, which
    // shows that hiding the window also holds the script.
    const int32_t step = Op("DISPLAYMSG")->State;
    Frames(5);
    EXPECT_EQ(Op("DISPLAYMSG")->State, step);  // the script waits meanwhile

    Move(500, 100);
    Frame();
    // This click is used up by showing the window again. It does not also answer the message, and
    // neither does the right click further down, so variable 9 is still 0 at the end.
    ClickScene();
    EXPECT_EQ(scene->State, kAdvRun);
    EXPECT_TRUE(scene->Layer(19)->Visible);

    Click(738, 489);
    ASSERT_EQ(scene->State, kAdvWindowHidden);
    Move(500, 100);
    Frame();
    RightClickScene();
    EXPECT_EQ(scene->State, kAdvRun);
    EXPECT_TRUE(scene->Layer(19)->Visible);
    EXPECT_EQ(ScriptVars[9], 0);
}

// The key skips only while it is held and stops on release. The button leaves skipping on until
// the next click on the scene.
TEST_F(SceneTest, CtrlAndTheSkipButtonTurnSkippingOnAndAClickTurnsItOff) {
    Start("DISPLAYMSG abc\nWAIT 100000\n");
    Frames(4);
    Key(vk::Control);
    EXPECT_TRUE(SkipMode);
    Key(vk::Control, false);
    EXPECT_FALSE(SkipMode);
    Click(723, 524);  // msg_Btn_f
    EXPECT_TRUE(SkipMode);
    Move(500, 100);
    Frame();
    ClickScene();
    EXPECT_FALSE(SkipMode);
}

TEST_F(SceneTest, EscapeFinishesTheCurrentCommandWhileTheWindowShows) {
    Start("DISPLAYMSG abc\nINC #9\nWAIT 100000\n");
    Frames(4);
    // Makes sure that the message is still in progress, otherwise the script could reach INC
    // without any help from the key.
    ASSERT_NE(Op("DISPLAYMSG")->State, -1);
    Key(vk::Escape);
    Frames(2);
    // No click was given, so the script got past the message through Escape alone.
    EXPECT_EQ(ScriptVars[9], 1);
}
