// What a saved game keeps of the scene, and how a restored game rebuilds it.

#include <cstring>

#include "tests/adv/scene_fixture.h"

TEST_F(SceneTest, CommandsRecordWhatTheLayersShowAndANewPassResetsIt) {
    Start("DRAWFADEBG 12 0 255 0\nDRAWFADESTD 2 15 100 0 255 255\nRETURN2TITLE\n");
    SceneState.Slot3 = 11;
    while (form->CurMode == scene) {
        Wait(20);
        Frame();
    }
    EXPECT_EQ(SceneState.Background, 12);
    EXPECT_EQ(SceneState.Slot2, 15);
    EXPECT_EQ(SceneState.Slot2X, 100);
    SceneState.Music = 3;  // the sound system records every music start
    scene->Reattach();
    Frame();  // state 11: a new pass
    EXPECT_EQ(SceneState.Background, 0);
    EXPECT_EQ(SceneState.Slot1, kNoPicture);
    EXPECT_EQ(SceneState.Slot2, kNoPicture);
    EXPECT_EQ(SceneState.Slot3, 11);  // kept
    EXPECT_EQ(SceneState.Music, 0);
}

TEST_F(SceneTest, ALoadedGameRebuildsTheLayersFromTheSavedSceneState) {
    host.text_speed = 2;
    Start("DISPLAYMSGG 1\nWAIT 100000\n", "1\t\t\t\tbefore\n");
    Frames(6);
    ASSERT_EQ(scene->BacklogEnd(), 1);

    // The save/load screen, opened over the scene, loaded a game and closed.
    TSceneState saved;
    saved.Background = 1;
    saved.Slot1 = 10;
    saved.Slot1X = 50;
    saved.Slot1Y = 4;
    saved.Music = 4;
    SceneState = saved;
    LoadSlot = 3;
    GameStateRec.ProgramCounter = 1;
    scene->ResultCode = kResultGameChosen;
    scene->State = kStateChildRunning;
    Frame();

    EXPECT_EQ(scene->State, kAdvRun);
    EXPECT_TRUE(scene->Layer(0)->Visible);
    EXPECT_EQ(Opaque(scene->Layer(0)->Picture->Pixel(500, 300)), MakePixel(0, 0, 200));
    EXPECT_TRUE(scene->Layer(1)->Visible);
    EXPECT_EQ(scene->Layer(1)->X, 50);
    EXPECT_EQ(scene->Layer(1)->Y, 4);
    EXPECT_EQ(scene->Layer(1)->Picture->Width(), 200);
    EXPECT_FALSE(scene->Layer(2)->Visible);
    ASSERT_FALSE(host.music.empty());
    EXPECT_EQ(host.music.back(), std::make_pair(4, true));
    EXPECT_TRUE(scene->Layer(19)->Visible);
    EXPECT_EQ(scene->BacklogEnd(), 0);  // the backlog is not saved
    EXPECT_EQ(Op("DISPLAYMSGG")->State, -1);
}

TEST_F(SceneTest, SceneStateLayout) {
    TSceneState state;
    state.Background = 0x01020304;
    state.Slot2X = -2;
    state.Music = 7;
    unsigned char bytes[sizeof state];
    std::memcpy(bytes, &state, sizeof state);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[4], 0xFF);  // Slot1 none: 0xFFFF
    EXPECT_EQ(bytes[5], 0xFF);
    EXPECT_EQ(bytes[6], 0x00);
    EXPECT_EQ(bytes[28], 0xFE);
    EXPECT_EQ(bytes[29], 0xFF);
    EXPECT_EQ(bytes[44], 7);
}
