// The game menu: the code of each entry in the opener's ResultCode, the right click,
// and the entries whose screens are not part of the program.

#include "frontend/game_menu_mode.h"

#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace {

class GameMenuTest : public FrontendTest {
  protected:
    GameMenuTest() {
        Iterate();  // root 1 → 3; the menu opens over a stand-in strategy screen
        Root()->State = 0;
        opener = new TAnsweringMode(Root(), "SlgMode");
    }
    TGameMenuMode* OpenMenu() {
        TGameMenuMode* menu = OpenGameMenu(opener);
        Iterate();
        EXPECT_EQ(menu->State, kGameMenuWaiting);
        return menu;
    }
    TAnsweringMode* opener = nullptr;
};

TEST_F(GameMenuTest, EachEntryAnswersItsCode) {
    Offer(TScreen::SaveScreen, "SaveLoadMode");
    Offer(TScreen::LoadScreen, "SaveLoadMode");
    Offer(TScreen::Config, "ConfigMode");
    for (int entry = 1; entry <= 5; ++entry) {
        SCOPED_TRACE(entry);
        form->PlaySE(0);
        TGameMenuMode* menu = OpenMenu();
        EXPECT_EQ(menu->ModeName, "GameMenuMode");
        EXPECT_TRUE(menu->DrawParent);
        TButtonSprite* button = menu->Buttons[entry - 1];
        EXPECT_EQ((TPoint{button->X, button->Y}), (TPoint{235 + 77, 10 + 50 + 32 * (entry - 1)}));
        ClickOn(button);
        EXPECT_EQ(opener->ResultCode, 0x800000 + entry);
        EXPECT_EQ(form->CurSE(), 102);
        Iterate();
        EXPECT_EQ(form->CurMode, opener);
        opener->ResultCode = -1;
    }
    EXPECT_TRUE(opened.empty());  // the menu only answers; the strategy screen opens them
}

TEST_F(GameMenuTest, RightClickIsBackToTheGame) {
    OpenMenu();
    Click(5, 590, MouseButton::Right);
    EXPECT_EQ(opener->ResultCode, 0x800004);
    Iterate();
    EXPECT_EQ(form->CurMode, opener);
}

// The pointer starts on "back to the game": the second click of a double click on the
// menu button lands there, never on "back to the title", which leaves the game.
TEST_F(GameMenuTest, ThePointerStartsOnBackToTheGame) {
    TGameMenuMode* menu = OpenMenu();
    Iterate();
    const TButtonSprite* back = menu->Buttons[kMenuBackToGame - 1];
    EXPECT_TRUE(back->HitAt(form->MousePos.X, form->MousePos.Y));
    const TPoint at = form->MousePos;
    platform.PushMouse(TInputEvent::Kind::MouseDown, at.X, at.Y, MouseButton::Left);
    platform.PushMouse(TInputEvent::Kind::MouseUp, at.X, at.Y, MouseButton::Left);
    Iterate();
    EXPECT_EQ(opener->ResultCode, 0x800000 + kMenuBackToGame);
}

TEST_F(GameMenuTest, EntriesWithoutTheirScreenAreDisabled) {
    TGameMenuMode* menu = OpenMenu();
    Iterate();
    for (int entry : {1, 2, 3}) {
        TButtonSprite* button = menu->Buttons[entry - 1];
        EXPECT_FALSE(button->Enabled);
        EXPECT_EQ(button->Picture, button->DisabledPicture);
        ClickOn(button);
        EXPECT_EQ(opener->ResultCode, -1);
        EXPECT_EQ(form->CurMode, menu);
    }
    ClickOn(menu->Buttons[4]);
    EXPECT_EQ(opener->ResultCode, 0x800005);
}

}  // namespace
