/*
 * Draws a two-column loading dialog over TCarrierLoading, which holds the lists and makes the
 * moves; this code keeps only the selection, the scroll position and the sprites. BuildScreen
 * creates the frame, the blank tiles and the buttons, whose handlers change SelectedPlace,
 * SelectedTile or TopRow and then call Redraw. Redraw paints the tiles from Loading and enables
 * the buttons, so a change that skips it leaves stale pictures and buttons. At most one of the two
 * selections is set, the other being -1. Close passes the result code to the parent and ends the
 * waiting state.
 */
#include "combat/carrier_dlg_mode.h"

#include <algorithm>
#include <memory>
#include <string>

#include "dialogs/dialog_lines.h"
#include "dialogs/dialog_sprites.h"
#include "media/font.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"
#include "world/operations.h"

namespace {

// Must stay within the four entries of tiles_, which the tile loops index without a check.
constexpr int kTilesShown = 4;

// The dialog picture's own layout.
constexpr int kDialogWidth = 560, kDialogHeight = 360;
// A step of 60 leaves 4 pixels between tiles of 56. Four rows from y 64 end at 300, above the
// buttons at 360 - 44 = 316.
constexpr int kTileW = 240, kTileH = 56, kTileStep = 60;
constexpr int kLeftX = 16, kRightX = 296, kTilesY = 64;
constexpr int kBarWidth = 100;

}  // namespace

TCarrierDlgMode::TCarrierDlgMode(TMode* owner, TButai& carrier)
    : TWaitingDlgMode(owner), Loading(carrier) {
    ModeName = "CarrierDlgMode";
}

void TCarrierDlgMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Close();
}

void TCarrierDlgMode::BuildScreen() {
    const int x = (kScreenWidth - kDialogWidth) / 2, y = (kScreenHeight - kDialogHeight) / 2;
    AddDialogBackdrop(*this);
    TModeSprite* frame =
        AddSprite(new TModeSprite, LoadImage("Dlg_Carrier.jpg"), x, y, 100, 255, false, true);
    const TButai& carrier = Loading.Carrier;
    if (frame->Picture != nullptr && carrier.Arms != nullptr) {
        DrawTextSharp(*frame->Picture, 8, 8, carrier.Name.Str(), TextFont(14));
        DrawTextSharp(*frame->Picture, 8, 30,
                      SJ("最大搭載数：") + std::to_string(carrier.Arms->CarryCapacity),
                      TextFont(14));
    }
    // Each tile gets a bitmap of its own because DrawUnit paints straight into it; a shared one
    // would show the same unit everywhere.
    auto tile_sprite = [&](int tx, int ty, auto on_click) {
        const int image = Images.Add(std::make_unique<TABitmap>(kTileW, kTileH));
        TModeSprite* sprite = AddSprite(new TModeSprite, image, tx, ty, 101, 255, false, true);
        sprite->Hittable = true;
        sprite->OnClick = on_click;
        return sprite;
    };
    // The handler captures `place` by value, since the loop variable is gone by the time of a
    // click.
    for (int place = 0; place < kCarriedCount; ++place) {
        places_[place] =
            tile_sprite(x + kLeftX, y + kTilesY + place * kTileStep, [this, place](TModeSprite*) {
                SelectedPlace = place;
                SelectedTile = -1;
                Redraw();
            });
    }
    // SelectedTile is a position on the screen, not a candidate: the candidate is TopRow +
    // SelectedTile. Scrolling therefore keeps the highlight where it is and puts another unit
    // under it.
    for (int tile = 0; tile < kTilesShown; ++tile) {
        tiles_[tile] =
            tile_sprite(x + kRightX, y + kTilesY + tile * kTileStep, [this, tile](TModeSprite*) {
                SelectedTile = tile;
                SelectedPlace = -1;
                Redraw();
            });
    }
    const int buttons_y = y + kDialogHeight - 44;
    unload_button_ = AddDialogButton(*this, "Btn_CryOut.jpg", x + kLeftX, buttons_y, 102,
                                     [this] { PressUnload(); });
    load_button_ = AddDialogButton(*this, "Btn_CryIn.jpg", x + kRightX, buttons_y, 102,
                                   [this] { PressLoad(); });
    AddDialogButton(*this, "Btn_CmbOK.jpg", x + kDialogWidth - 140, buttons_y, 102,
                    [this] { Close(); });
    AddDialogKeyedButton(*this, "ScBtn_UP.png", x + kDialogWidth - 24, y + kTilesY, 102, [this] {
        TopRow = std::max(0, TopRow - 1);
        Redraw();
    });
    AddDialogKeyedButton(*this, "ScBtn_DW.png", x + kDialogWidth - 24, buttons_y - 40, 102, [this] {
        // The last top row still fills all four tiles: with 6 candidates it is 2, showing 2 to 5.
        // With four or fewer it is 0 and the list doesn't scroll.
        const int last = std::max(0, static_cast<int>(Loading.Candidates.size()) - kTilesShown);
        TopRow = std::min(last, TopRow + 1);
        Redraw();
    });
    Redraw();
}

// The background fill wipes the previous unit and marks the selection, so it comes before the null
// check: an empty place is still cleared and can still look selected.
void TCarrierDlgMode::DrawUnit(TABitmap& picture, const TButai* unit, bool selected) {
    picture.Fill(selected ? MakePixel(120, 100, 40) : MakePixel(40, 48, 40));
    if (unit == nullptr || unit->Arms == nullptr) return;
    DrawTextSharp(picture, 4, 2,
                  unit->Arms->ShortName.Str() + " x" + std::to_string(unit->Strength),
                  TextFont(14));
    // Multiplied in 64 bits so that a large strength can't overflow. 45 of 60 gives 75 pixels; a
    // maximum of 0 gives an empty bar instead of a division by zero.
    const int strength =
        unit->MaxStrength > 0
            ? std::clamp(int(int64_t{unit->Strength} * kBarWidth / unit->MaxStrength), 0, kBarWidth)
            : 0;
    // Morale is drawn at one pixel per point, which fits only while kBarWidth is 100.
    const int morale = std::clamp(unit->Morale, 0, kBarWidth);
    // The red bar goes down at full width first, so what the coloured bar leaves uncovered shows
    // the loss.
    picture.FillRect(4, 24, kBarWidth, 8, MakePixel(160, 32, 32));
    picture.FillRect(4, 24, strength, 8, MakePixel(64, 200, 64));
    picture.FillRect(4, 38, kBarWidth, 8, MakePixel(160, 32, 32));
    picture.FillRect(4, 38, morale, 8, MakePixel(64, 96, 230));
}

void TCarrierDlgMode::Redraw() {
    for (int place = 0; place < kCarriedCount; ++place) {
        if (places_[place] != nullptr && places_[place]->Picture != nullptr)
            DrawUnit(*places_[place]->Picture, Loading.Carrier.Carried[place],
                     place == SelectedPlace);
    }
    for (int tile = 0; tile < kTilesShown; ++tile) {
        const int index = TopRow + tile;
        const bool used = index < static_cast<int>(Loading.Candidates.size());
        if (tiles_[tile] == nullptr) continue;
        tiles_[tile]->SetVisible(used);
        if (used && tiles_[tile]->Picture != nullptr)
            DrawUnit(*tiles_[tile]->Picture, Loading.Candidates[static_cast<size_t>(index)],
                     tile == SelectedTile);
    }
    // A button needs both a selected unit and the consent of Loading. An empty place can be
    // selected, so the place is also checked for a unit.
    const bool place_held = SelectedPlace >= 0 && Loading.Carrier.Carried[SelectedPlace] != nullptr;
    const bool tile_held =
        SelectedTile >= 0 && TopRow + SelectedTile < static_cast<int>(Loading.Candidates.size());
    if (unload_button_ != nullptr) unload_button_->SetEnabled(place_held && Loading.CanUnload());
    if (load_button_ != nullptr) load_button_->SetEnabled(tile_held && Loading.CanLoad());
    Screen->Dirty = true;
}

void TCarrierDlgMode::PressLoad() {
    // The test for -1 must come before the sum: with TopRow 2 and no selection, the index would be
    // 1, a candidate scrolled out of view.
    if (SelectedTile < 0 || !Loading.Load(TopRow + SelectedTile)) return;
    PlayDialogSound(kDialogClickSound);
    // The selection stays on the tile, which now shows the next candidate (or the last).
    const int left = static_cast<int>(Loading.Candidates.size()) - TopRow;
    SelectedTile = left > 0 ? std::min(SelectedTile, left - 1) : -1;
    Redraw();
}

void TCarrierDlgMode::PressUnload() {
    if (SelectedPlace < 0 || !Loading.Unload(SelectedPlace)) return;
    PlayDialogSound(kDialogClickSound);
    // The places behind the unloaded one move up, so a selection kept here would point at another
    // unit and a second press would unload that one too.
    SelectedPlace = -1;
    Redraw();
}

void TCarrierDlgMode::Close() {
    // A second click or right click after closing does nothing, so the sound and the result code
    // are given once.
    if (State != kStateWaiting) return;
    PlayDialogSound(kDialogClickSound);
    if (Parent) Parent->ResultCode = kCarrierDlgResult;
    State = kStateFinished;
}
