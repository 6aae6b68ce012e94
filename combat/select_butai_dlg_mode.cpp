/*
 * Draws the battle line dialog and passes the player's input on to Line, which holds the
 * candidates, the places, the cursor, the target and the group. BuildScreen creates the sprites
 * once, and Redraw then repaints them from Line after a click, a scroll or a tab change. The
 * sprites keep no choices of their own, so a handler that changes Line must call Redraw for the
 * change to show. PressOk confirms the line, leaves the result with the parent and sets the
 * finished state, on which the base class frees the dialog.
 */
#include "combat/select_butai_dlg_mode.h"

#include <cstdio>
#include <memory>
#include <string>

#include "dialogs/dialog_lines.h"
#include "dialogs/dialog_sprites.h"
#include "media/font.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "platform/platform.h"
#include "shell/abmp_sprite.h"
#include "world/vocabulary.h"

namespace {

// Played only when Line.ClickTile returns true; a click that it turns down stays silent.
constexpr int kPlaceSound = 105;

// The dialog picture's own layout: the player's rows lie in the three wells of the
// picture's left half (front row on top), the candidates, tabs, targets and OK in
// the field below the wells.
constexpr int kDialogWidth = 640;
constexpr int kDialogHeight = 560;
// Positions here are measured from the dialog's top left corner; BuildScreen adds dialog_x_ and
// dialog_y_.
constexpr int kWellX = 10, kEnemyWellX = 330, kFrontWellY = 40, kRearWellY = 120, kWellStep = 100;
constexpr int kIconX = 6, kIconY = 18;  // a unit's icon inside its well
constexpr int kPanelInset = 2;          // the row pictures frame the wells
constexpr int kCaptionHeight = 16;      // the row pictures' captions sit above the places
constexpr int kPlaceW = 96, kPlaceH = 58;
constexpr int kFieldX = 14, kFieldY = 214;
constexpr int kTabStep = 82;
// Three columns start at x 14, 114 and 214, and six rows run from y 244 to 494. The last row ends
// at 540, inside the dialog's height of 560.
constexpr int kTileY = kFieldY + 30, kTileW = 98, kTileH = 46, kTileStepX = 100, kTileStepY = 50;
// The scroll buttons stand where a fourth column would begin, at x 314, level with the top and the
// bottom of the tiles.
constexpr int kScrollX = kFieldX + 3 * kTileStepX, kScrollUpY = kTileY,
              kScrollDownY = kTileY + 6 * kTileStepY - 20;
constexpr int kTargetPanelX = 344, kTargetPanelY = kFieldY;
// A target shows its installation's icon (the first cell of its strip) and HP below.
constexpr int kTargetX = kTargetPanelX + 6, kTargetY = kTargetPanelY + 26, kTargetStep = 54,
              kTargetW = 50, kTargetH = 54;
// Icon files are strips of four cells, so the cell count must be given on loading for a single
// cell to be shown.
constexpr int kIconSize = 40, kIconCells = 4;
// This is the same corner as the target panel. The defended installation is built only when the
// player is not attacking.
constexpr int kDefendedInstX = kTargetPanelX, kDefendedInstY = kFieldY;
constexpr int kOkX = 556, kOkY = 512;
// Cards hold three lines: name and strength, defence and evasion, the five ratings.
constexpr int kCardFontHeight = 10, kCardLineStep = 14;

}  // namespace

TSelectButaiDlgMode::TSelectButaiDlgMode(TMode* owner, TCombatInfo& info, TCamp& player)
    : TWaitingDlgMode(owner), Line(info, player) {
    ModeName = "SelectButaiDlgMode";
}

void TSelectButaiDlgMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    // Space counts only while the dialog waits, so it cannot confirm a screen that is not yet
    // built or one already finished.
    if (Key == vk::Space && State == kStateWaiting && Line.OkEnabled()) PressOk();
}

// The wheel can turn before the first frame has built the sprites; Redraw copes with this by
// skipping null pointers.
void TSelectButaiDlgMode::MouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                       bool& Handled) {
    TMode::MouseWheelUp(Sender, Shift, MousePos, Handled);
    Line.ScrollBy(-1);
    Redraw();
}

void TSelectButaiDlgMode::MouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos,
                                         bool& Handled) {
    TMode::MouseWheelDown(Sender, Shift, MousePos, Handled);
    Line.ScrollBy(1);
    Redraw();
}

void TSelectButaiDlgMode::BuildScreen() {
    dialog_x_ = (kScreenWidth - kDialogWidth) / 2;
    dialog_y_ = (kScreenHeight - kDialogHeight) / 2;
    AddDialogBackdrop(*this);
    title_ = AddSprite(new TModeSprite, LoadImage("Dlg_Combat.jpg"), dialog_x_, dialog_y_, 100, 255,
                       false, true);
    if (title_->Picture != nullptr && Line.Info.Area != nullptr) {
        // The title bar is light: the title is written dark.
        TFont font = TextFont(20, MakePixel(35, 36, 28));
        DrawTextSharp(*title_->Picture, 8, 4,
                      Line.Info.Area->Rec->Name.Str() + SJ("戦の戦闘準備！"), font);
    }
    const int z = 101;
    AddSprite(new TModeSprite, LoadImage("Pnl_cb_Pl_Van.png"), dialog_x_ + kWellX - kPanelInset,
              dialog_y_ + kFrontWellY - kPanelInset, z, 255, true, true);
    AddSprite(new TModeSprite, LoadImage("Pnl_cb_Pl_Rear.png"), dialog_x_ + kWellX - kPanelInset,
              dialog_y_ + kRearWellY - kPanelInset, z, 255, true, true);
    const char* enemy_rows[2] = {"Pnl_cb_En_Van.png", "Pnl_cb_En_Rear.png"};
    for (int row = 0; row < 2; ++row) {
        enemy_rows_[row] = AddSprite(
            new TModeSprite, LoadImage(enemy_rows[row]), dialog_x_ + kEnemyWellX - kPanelInset,
            dialog_y_ + (row == 0 ? kFrontWellY : kRearWellY) - kPanelInset, z, 255, true, false);
    }
    // The enemy rows show the side opposite to the player's, so they depend on who attacks.
    const int enemy_side = Line.Attacking() ? kSideDefender : kSideAttacker;
    for (int place = 0; place < kPlacesPerSide; ++place) {
        const TButai* unit = Line.Info.PlaceOf(enemy_side, place);
        if (unit == nullptr) continue;
        const std::string pic =
            unit->Arms != nullptr ? "Ic_A" + unit->Arms->PicName.Str() + ".png" : "Ic_ANull.png";
        // Enemy places run from left to right. Place 4 is column 1 of the rear row, so its icon
        // lies at x 330 + 100 + 6 = 436 and y 120 + 18 = 138.
        const int column = place % kPlacesPerRow;
        enemy_icons_[place] =
            AddSprite(new TModeSprite, LoadImage(pic, kIconCells, 1),
                      dialog_x_ + kEnemyWellX + column * kWellStep + kIconX,
                      dialog_y_ + (place < kPlacesPerRow ? kFrontWellY : kRearWellY) + kIconY,
                      z + 2, 255, true, false);
    }
    if (Line.Info.TargetInst != nullptr && !Line.Attacking()) {
        defended_inst_ =
            AddSprite(new TModeSprite, LoadImage("Pnl_cb_DefInst.png"), dialog_x_ + kDefendedInstX,
                      dialog_y_ + kDefendedInstY, z, 255, true, false);
        if (defended_inst_->Picture != nullptr) {
            // Below the picture's caption.
            const TInstRec& rec = Line.Info.TargetInst->Rec;
            char hp[32];
            // Both numbers are padded to three characters, so 50 of 200 reads " 50/200" and the
            // slash keeps its column.
            std::snprintf(hp, sizeof hp, "%3d/%3d", rec.HP, rec.MaxHP);
            DrawTextSharp(*defended_inst_->Picture, 8, 22, hp, TextFont(12));
            DrawTextSharp(*defended_inst_->Picture, 8, 40, rec.TypeName.Str(), TextFont(12));
        }
    }
    for (int tab = 0; tab < kTabCount; ++tab) {
        // The tab number is captured by value, because the loop variable is gone when the click
        // comes.
        tabs_[tab] = AddDialogButton(*this, "Pnl_cp_tag" + std::to_string(tab) + ".jpg",
                                     dialog_x_ + kFieldX + tab * kTabStep, dialog_y_ + kFieldY,
                                     z + 1, [this, tab] {
                                         PlayDialogSound(kDialogClickSound);
                                         Line.ChooseTab(tab);
                                         Redraw();
                                     });
        // Whether a tab can be used is settled here once; Redraw only changes which one looks
        // pressed.
        tabs_[tab]->SetEnabled(Line.TabEnabled(tab));
        // The hint explains a disabled tab 1 to a defender: the area is no port, so the navy
        // cannot sortie.
        if (!Line.Attacking() && tab == 1 && !Line.TabEnabled(tab))
            tabs_[tab]->HintText = SJ("港ではないので、　　海軍は出撃できません");
    }
    for (int place = 0; place < kPlacesPerSide; ++place) {
        // The first places of both sides face each other in the middle, as the
        // battle shows them.
        const int column = place % kPlacesPerRow;
        // Cards start 16 below the top of their well to leave the caption readable. A front card
        // covers y 56 to 114 and so ends above the rear well at 120.
        const int y = (place < kPlacesPerRow ? kFrontWellY : kRearWellY) + kCaptionHeight;
        // Each place gets its own blank bitmap, handed over to Images, because Redraw paints a
        // different unit into each. A shared picture would show the same card everywhere.
        const int image = Images.Add(std::make_unique<TABitmap>(kPlaceW, kPlaceH));
        TModeSprite* sprite =
            AddSprite(new TModeSprite, image, dialog_x_ + kWellX + (2 - column) * kWellStep,
                      dialog_y_ + y, z + 2, 255, false, true);
        sprite->Hittable = true;
        sprite->OnClick = [this, place](TModeSprite*) {
            Line.ClickPlace(place);
            Redraw();
        };
        sprite->OnRightClick = [this, place](TModeSprite*) {
            Line.RightClickPlace(place);
            Redraw();
        };
        places_[place] = sprite;
    }
    for (int tile = 0; tile < kTilesShown; ++tile) {
        const int image = Images.Add(std::make_unique<TABitmap>(kTileW, kTileH));
        // Tiles fill row by row. Tile 7 is column 1 of row 2, at x 114 and y 344.
        TModeSprite* sprite =
            AddSprite(new TModeSprite, image, dialog_x_ + kFieldX + (tile % 3) * kTileStepX,
                      dialog_y_ + kTileY + (tile / 3) * kTileStepY, z + 2, 255, false, false);
        sprite->Hittable = true;
        sprite->OnClick = [this, tile](TModeSprite*) {
            // The redraw follows even when the click placed nothing.
            if (Line.ClickTile(tile)) PlayDialogSound(kPlaceSound);
            Redraw();
        };
        tiles_[tile] = sprite;
    }
    AddDialogKeyedButton(*this, "ScBtn_UP.png", dialog_x_ + kScrollX, dialog_y_ + kScrollUpY, z + 1,
                         [this] {
                             Line.ScrollBy(-1);
                             Redraw();
                         });
    AddDialogKeyedButton(*this, "ScBtn_DW.png", dialog_x_ + kScrollX, dialog_y_ + kScrollDownY,
                         z + 1, [this] {
                             Line.ScrollBy(1);
                             Redraw();
                         });
    if (Line.ShowsTargets()) {
        break_icon_ = LoadImage("Ic_Break.png");
        AddSprite(new TModeSprite, LoadImage("Pnl_cp_TGI.jpg"), dialog_x_ + kTargetPanelX,
                  dialog_y_ + kTargetPanelY, z, 255, false, true);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const TInst* inst = Line.Info.Area->Slots[slot];
            // A skipped slot leaves its targets_ entry null and a gap in the panel, since the
            // position follows the slot number. Redraw relies on that null, as it reads the slot's
            // installation without testing it.
            if (inst == nullptr || inst->Rec.TypeName.View() == EmptySlotTypeName()) continue;
            const int image = Images.Add(std::make_unique<TABitmap>(kTargetW, kTargetH));
            TModeSprite* sprite =
                AddSprite(new TModeSprite, image, dialog_x_ + kTargetX + slot * kTargetStep,
                          dialog_y_ + kTargetY, z + 2, 255, false, true);
            sprite->Hittable = true;
            sprite->OnClick = [this, slot](TModeSprite*) {
                Line.ChooseTarget(slot);
                Redraw();
            };
            targets_[slot] = sprite;
            // The index is kept because Redraw fills the whole target picture and must copy the
            // icon in again each time.
            target_icons_[slot] =
                LoadImage("Ic_B" + inst->Rec.TypeName.Str() + ".png", kIconCells, 1);
        }
    }
    ok_button_ = AddDialogButton(*this, "Btn_CmbOK.jpg", dialog_x_ + kOkX, dialog_y_ + kOkY, z + 1,
                                 [this] { PressOk(); });
    WarpPointerToDialog(ok_button_->X + 32, ok_button_->Y + 48);
    // This must come last: the cards and targets are still blank bitmaps, and their first contents
    // are painted here.
    Redraw();
}

void TSelectButaiDlgMode::DrawUnit(TABitmap& picture, const TButai* unit, bool cursor,
                                   bool framed) {
    // The fill wipes the former unit's text. It comes before the null test so that an emptied
    // place turns blank and still shows the cursor colour.
    picture.Fill(cursor ? MakePixel(120, 100, 40) : MakePixel(40, 48, 40));
    // A candidate's card lies on the dark field: a light edge sets it off (the places
    // have their wells).
    if (framed)
        DrawFrame(picture, 0, 0, MakePixel(128, 136, 104), picture.Height() - 1,
                  picture.Width() - 1);
    if (unit == nullptr || unit->Arms == nullptr) return;
    const TArmsRec& arms = *unit->Arms;
    const TFont font = TextFont(kCardFontHeight, MakePixel(255, 255, 255));
    char line[64];
    // The three lines start at y 2, 16 and 30. With a font height of 10 the last one ends at 40,
    // within the tile height of 46.
    DrawTextSharp(picture, 1, 2, arms.ShortName.Str() + " x" + std::to_string(unit->Strength),
                  font);
    // The format itself holds Japanese text, so it goes through SJ; the temporary string lasts
    // until the call returns.
    std::snprintf(line, sizeof line, SJ(" 防%3d 避%3d").c_str(), arms.Defense, arms.Mobility);
    DrawTextSharp(picture, 1, 2 + kCardLineStep, line, font);
    std::snprintf(line, sizeof line, "%3d/%3d/%3d/%3d/%3d", arms.Attack[0], arms.Attack[1],
                  arms.Attack[2], arms.Attack[3], arms.Attack[4]);
    DrawTextSharp(picture, 1, 2 + 2 * kCardLineStep, line, font);
}

void TSelectButaiDlgMode::Redraw() {
    const TButaiList shown = Line.ShownTiles();
    for (int tile = 0; tile < kTilesShown; ++tile) {
        TModeSprite* sprite = tiles_[tile];
        if (sprite == nullptr) continue;
        // With five candidates, tiles 0 to 4 are drawn and the rest hidden, which also stops an
        // unused tile from showing its old card. Places, in contrast, stay visible when empty.
        const bool used = tile < static_cast<int>(shown.size());
        sprite->SetVisible(used);
        if (used && sprite->Picture != nullptr)
            DrawUnit(*sprite->Picture, shown[tile], false, true);
    }
    for (int place = 0; place < kPlacesPerSide; ++place) {
        if (places_[place] != nullptr && places_[place]->Picture != nullptr)
            DrawUnit(*places_[place]->Picture, Line.Places[place], place == Line.Cursor, false);
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        TModeSprite* sprite = targets_[slot];
        if (sprite == nullptr || sprite->Picture == nullptr) continue;
        const TInst& inst = *Line.Info.Area->Slots[slot];
        const bool selectable = Line.TargetSelectable(slot);
        // The chosen target's colour comes first, then the selectable one, and the darkest marks a
        // slot that cannot be chosen.
        sprite->Picture->Fill(slot == Line.TargetSlot ? MakePixel(200, 40, 40)
                              : selectable            ? MakePixel(60, 60, 60)
                                                      : MakePixel(20, 20, 20));
        const TFont font = TextFont(
            kCardFontHeight, selectable ? MakePixel(255, 255, 255) : MakePixel(128, 128, 128));
        // Only the first 40 by 40 cell of the strip is copied, centred with a margin of 5, and
        // pixels in the key colour are left out.
        if (const TABitmap* icon = Images.Get(target_icons_[slot]); icon != nullptr)
            CopyKeyed(*sprite->Picture, (kTargetW - kIconSize) / 2, 0, *icon, 0, 0, kIconSize,
                      kIconSize, Screen->KeyColour);
        // A vacant lot has nothing standing on it, so it shows its icon without an HP line.
        if (inst.Rec.TypeName.View() != VacantLotTypeName()) {
            char hp[32];
            std::snprintf(hp, sizeof hp, "%3d/%3d", inst.Rec.HP, inst.Rec.MaxHP);
            DrawTextSharp(*sprite->Picture, 2, kIconSize + 1, hp, font);
            // The broken mark needs both conditions: an installation at 0 HP that can still be
            // chosen keeps its plain icon.
            if (inst.Rec.HP == 0 && !selectable) {
                if (const TABitmap* broken = Images.Get(break_icon_); broken != nullptr)
                    DrawPicture(*sprite->Picture, (kTargetW - kIconSize) / 2, 0, *broken);
            }
        }
    }
    const bool enemy_shown = Line.ShowsEnemyRows();
    for (TModeSprite* row : enemy_rows_)
        if (row != nullptr) row->SetVisible(enemy_shown);
    for (TModeSprite* icon : enemy_icons_)
        if (icon != nullptr) icon->SetVisible(enemy_shown);
    if (defended_inst_ != nullptr) defended_inst_->SetVisible(Line.ShowsDefendedInst());
    for (int tab = 0; tab < kTabCount; ++tab) {
        // Tabs and groups count in opposite directions: tab 0 is down for group 2, and tab 2 for
        // group 0.
        if (tabs_[tab] != nullptr) tabs_[tab]->SetDown(2 - tab == Line.Group);
    }
    if (ok_button_ != nullptr) ok_button_->SetEnabled(Line.OkEnabled());
    Screen->Dirty = true;
}

void TSelectButaiDlgMode::PressOk() {
    // The state test makes a second press harmless, since the first one has left the waiting
    // state. The line is confirmed before the parent gets its result code.
    if (!Line.OkEnabled() || State != kStateWaiting) return;
    PlayDialogSound(kDialogClickSound);
    Line.Confirm();
    if (Parent) Parent->ResultCode = kSelectButaiResult;
    // Only the state changes here; the dialog lives on until a later frame, so the click handler
    // can still return into it.
    State = kStateFinished;
}
