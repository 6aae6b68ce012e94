// The player's battle dialogs as the assembled game shows them on the demo's art:
// the battle line and the combat dialog keep their pieces inside the dialog picture
// and apart from each other, show no key-coloured pixels, cut no card text, and
// write the battle log legibly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/combat_dlg_mode.h"
#include "combat/select_butai_dlg_mode.h"
#include "dialogs/confirm_dlg_mode.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "tests/turn/german_attack.h"
#include "turn/slg_mode.h"
#include "turn/turn_rules.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

struct TBox {
    int Left, Top, Right, Bottom;  // right and bottom excluded
};

TBox BoxOf(const TModeSprite& sprite) {
    return {sprite.X, sprite.Y, sprite.X + sprite.Picture->Width(),
            sprite.Y + sprite.Picture->Height()};
}

bool Inside(const TBox& inner, const TBox& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

bool Disjoint(const TBox& a, const TBox& b) {
    return a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
}

std::string Describe(const TModeSprite& sprite) {
    const TBox b = BoxOf(sprite);
    return "sprite z " + std::to_string(sprite.Z) + " at (" + std::to_string(b.Left) + ", " +
           std::to_string(b.Top) + ")-(" + std::to_string(b.Right) + ", " +
           std::to_string(b.Bottom) + ")";
}

std::vector<const TModeSprite*> Shown(const TMode& dialog) {
    std::vector<const TModeSprite*> out;
    for (const auto& sprite : dialog.Sprites)
        if (sprite->Visible && sprite->Picture != nullptr && sprite->Picture->Width() > 0)
            out.push_back(sprite.get());
    return out;
}

// The dialog picture: the largest shown sprite that is not the full-screen backdrop.
const TModeSprite* Frame(const std::vector<const TModeSprite*>& shown) {
    const TModeSprite* frame = nullptr;
    for (const TModeSprite* s : shown) {
        if (s->Picture->Width() >= kScreenWidth) continue;
        if (frame == nullptr || s->Picture->Width() * s->Picture->Height() >
                                    frame->Picture->Width() * frame->Picture->Height())
            frame = s;
    }
    return frame;
}

// Every piece lies inside the dialog picture; two pieces either stay apart or one
// holds the other (a row picture holding its tiles); key-coloured pixels are never
// shown without the colour key.
void ExpectLaidOut(const TMode& dialog, const std::string& what) {
    const std::vector<const TModeSprite*> shown = Shown(dialog);
    const TModeSprite* frame = Frame(shown);
    ASSERT_NE(frame, nullptr) << what;
    const uint32_t key = MakePixel(0, 255, 0);
    std::vector<const TModeSprite*> pieces;
    for (const TModeSprite* s : shown) {
        if (s == frame || s->Picture->Width() >= kScreenWidth) continue;
        pieces.push_back(s);
        EXPECT_TRUE(Inside(BoxOf(*s), BoxOf(*frame)))
            << what << ": " << Describe(*s) << " leaves the dialog " << Describe(*frame);
        if (!s->ColorKey) {
            bool keyed = false;
            for (int y = 0; y < s->Picture->Height() && !keyed; ++y)
                for (int x = 0; x < s->Picture->Width() && !keyed; ++x)
                    keyed = (s->Picture->Pixel(x, y) & 0xFFFFFF) == (key & 0xFFFFFF);
            EXPECT_FALSE(keyed) << what << ": " << Describe(*s) << " shows its key colour";
        }
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const TBox a = BoxOf(*pieces[i]), b = BoxOf(*pieces[j]);
            EXPECT_TRUE(Disjoint(a, b) || Inside(a, b) || Inside(b, a))
                << what << ": " << Describe(*pieces[i]) << " overlaps " << Describe(*pieces[j]);
        }
}

// A card's text stops short of its right edge: no text-coloured pixel in its last
// column.
void ExpectTextFits(const TModeSprite& card, const std::string& what) {
    const TABitmap& picture = *card.Picture;
    const int x = picture.Width() - 1;
    for (int y = 0; y < picture.Height(); ++y)
        EXPECT_NE(picture.Pixel(x, y) & 0xFFFFFF, MakePixel(255, 255, 255) & 0xFFFFFF)
            << what << ": text reaches the card's right edge at row " << y;
}

int Lightness(uint32_t p) {
    return (PixelRed(p) * 3 + PixelGreen(p) * 6 + PixelBlue(p)) / 10;
}

TEST(BattleDialogs, TheBattleLineAndTheBattleFitTheirPicturesAndReadWell) {
    if (!TDemoGameFolder::Available()) GTEST_SKIP() << "no demo content built";
    TGermanAttack game("battle-dialogs");
    bool lined_up = false, fought = false;
    std::string shot;
    {
        TMainForm& form = *game.form;
        THeadlessPlatform& platform = game.platform;
        auto slg = [&] { return game.Slg(); };
        ASSERT_TRUE(game.PlayToCommandPhase());
        ASSERT_NE(game.OrderAttack(), nullptr) << "no German unit can reach an enemy area";
        slg()->EndPlayerPhase();
        for (int i = 0; i < 20000 && ScriptVars[kVarTurn] < 2; ++i) {
            if (auto* dialog = dynamic_cast<TConfirmDlgMode*>(form.CurMode);
                dialog != nullptr && dialog->State == 2) {
                dialog->PressOk();
            } else if (auto* line = dynamic_cast<TSelectButaiDlgMode*>(form.CurMode);
                       line != nullptr && line->State == 2) {
                // Every candidate into a place, through the tiles as a click does.
                for (int k = 0; k < 6 && line->TileSprite(0)->Visible; ++k)
                    line->TileSprite(0)->OnClick(line->TileSprite(0));
                if (!line->Line.OkEnabled() && line->TargetSprite(0) != nullptr)
                    line->TargetSprite(0)->OnClick(line->TargetSprite(0));
                if (!lined_up) {
                    lined_up = true;
                    shot = "battle-line.png";
                    ExpectLaidOut(*line, "the battle line");
                    ASSERT_NE(line->Line.Places[0], nullptr);
                    for (int place = 0; place < kPlacesPerSide; ++place)
                        if (line->Line.Places[place] != nullptr)
                            ExpectTextFits(*line->PlaceSprite(place), "a place's card");
                    for (int tile = 0; tile < kTilesShown; ++tile)
                        if (line->TileSprite(tile)->Visible)
                            ExpectTextFits(*line->TileSprite(tile), "a candidate's card");
                }
                if (shot.empty()) line->PressOk();
            } else if (auto* battle = dynamic_cast<TCombatDlgMode*>(form.CurMode);
                       battle != nullptr && battle->State == 2) {
                if (!battle->AutoMode && !fought) {
                    fought = true;
                    shot = "battle.png";
                    ExpectLaidOut(*battle, "the battle");
                    // The log's first line: its text stands far from the paper's
                    // own lightness (the most common one in the line), as ink on
                    // paper does.
                    const TModeSprite* roll = nullptr;
                    for (const auto& s : battle->Sprites)
                        if (s->Visible && s->Picture != nullptr && s->Picture->Width() > 300 &&
                            s->Picture->Height() > 300 && s->Picture->Width() < 600)
                            roll = s.get();
                    ASSERT_NE(roll, nullptr);
                    std::vector<int> count(256, 0);
                    for (int y = 8; y < 18; ++y)
                        for (int x = 8; x < 200; ++x)
                            ++count[Lightness(roll->Picture->Pixel(x, y))];
                    const int paper =
                        int(std::max_element(count.begin(), count.end()) - count.begin());
                    int contrast = 0;
                    for (int y = 8; y < 18; ++y)
                        for (int x = 8; x < 200; ++x)
                            contrast = std::max(
                                contrast, std::abs(Lightness(roll->Picture->Pixel(x, y)) - paper));
                    EXPECT_GT(contrast, 100) << "the log's text stands out of its paper";
                }
                if (shot.empty()) {
                    int space = vk::Space;
                    battle->KeyDown(nullptr, space, 0);
                }
            }
            form.Iterate();
            platform.Advance(100);
            if (!shot.empty()) {
                // For a person to look at, in the test's folder.
                SavePng(platform.WindowImage(), shot);
                shot.clear();
            }
        }
    }
    EXPECT_TRUE(lined_up) << "the player forms the battle line";
    EXPECT_TRUE(fought) << "the player's battle is shown";
}

}  // namespace
