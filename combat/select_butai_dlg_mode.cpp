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

constexpr int kPlaceSound = 105;

// The dialog picture's own layout.
constexpr int kDialogWidth = 640;
constexpr int kDialogHeight = 480;
constexpr int kTabX = 16, kTabY = 36, kTabStep = 72;
constexpr int kPlaceX = 16, kFrontY = 96, kRearY = 176, kPlaceStep = 100;
constexpr int kPlaceW = 96, kPlaceH = 72;
constexpr int kTileX = 330, kTileY = 36, kTileW = 96, kTileH = 60, kTileStepY = 64;
constexpr int kTargetX = 16, kTargetY = 268, kTargetStep = 60, kTargetW = 56, kTargetH = 40;
constexpr int kOkX = 520, kOkY = 430;
constexpr int kScrollX = 620, kScrollUpY = 36, kScrollDownY = 400;

}  // namespace

TSelectButaiDlgMode::TSelectButaiDlgMode(TMode* owner, TCombatInfo& info, TCamp& player)
    : TWaitingDlgMode(owner), Line(info, player) {
    ModeName = "SelectButaiDlgMode";
}

void TSelectButaiDlgMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == vk::Space && State == kStateWaiting && Line.OkEnabled()) PressOk();
}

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
        TFont font = TextFont(12, MakePixel(255, 255, 255));
        font.Height = 20;
        DrawTextSharp(*title_->Picture, 8, 4,
                      Line.Info.Area->Rec->Name.Str() + SJ("戦の戦闘準備！"), font);
    }
    const int z = 101;
    AddSprite(new TModeSprite, LoadImage("Pnl_cb_Pl_Van.png"), dialog_x_ + kPlaceX - 4,
              dialog_y_ + kFrontY - 4, z, 255, true, true);
    AddSprite(new TModeSprite, LoadImage("Pnl_cb_Pl_Rear.png"), dialog_x_ + kPlaceX - 4,
              dialog_y_ + kRearY - 4, z, 255, true, true);
    for (int tab = 0; tab < kTabCount; ++tab) {
        tabs_[tab] = AddDialogButton(*this, "Pnl_cp_tag" + std::to_string(tab) + ".jpg",
                                     dialog_x_ + kTabX + tab * kTabStep, dialog_y_ + kTabY, z + 1,
                                     [this, tab] {
                                         PlayDialogSound(kDialogClickSound);
                                         Line.ChooseTab(tab);
                                         Redraw();
                                     });
        tabs_[tab]->SetEnabled(Line.TabEnabled(tab));
        if (!Line.Attacking() && tab == 1 && !Line.TabEnabled(tab))
            tabs_[tab]->HintText = SJ("港ではないので、　　海軍は出撃できません");
    }
    for (int place = 0; place < kPlacesPerSide; ++place) {
        const int column = place % kPlacesPerRow;
        const int y = place < kPlacesPerRow ? kFrontY : kRearY;
        const int image = Images.Add(std::make_unique<TABitmap>(kPlaceW, kPlaceH));
        TModeSprite* sprite =
            AddSprite(new TModeSprite, image, dialog_x_ + kPlaceX + column * kPlaceStep,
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
        TModeSprite* sprite =
            AddSprite(new TModeSprite, image, dialog_x_ + kTileX + (tile % 3) * (kTileW + 2),
                      dialog_y_ + kTileY + (tile / 3) * kTileStepY, z + 2, 255, false, false);
        sprite->Hittable = true;
        sprite->OnClick = [this, tile](TModeSprite*) {
            if (Line.ClickTile(tile)) PlayDialogSound(kPlaceSound);
            Redraw();
        };
        tiles_[tile] = sprite;
    }
    AddDialogButton(*this, "ScBtn_UP.png", dialog_x_ + kScrollX, dialog_y_ + kScrollUpY, z + 1,
                    [this] {
                        Line.ScrollBy(-1);
                        Redraw();
                    });
    AddDialogButton(*this, "ScBtn_DW.png", dialog_x_ + kScrollX, dialog_y_ + kScrollDownY, z + 1,
                    [this] {
                        Line.ScrollBy(1);
                        Redraw();
                    });
    if (Line.ShowsTargets()) {
        AddSprite(new TModeSprite, LoadImage("Pnl_cp_TGI.jpg"), dialog_x_ + kTargetX - 4,
                  dialog_y_ + kTargetY - 4, z, 255, false, true);
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const TInst* inst = Line.Info.Area->Slots[slot];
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
        }
    }
    ok_button_ = AddDialogButton(*this, "Btn_CmbOK.jpg", dialog_x_ + kOkX, dialog_y_ + kOkY, z + 1,
                                 [this] { PressOk(); });
    WarpPointerToDialog(ok_button_->X + 32, ok_button_->Y + 48);
    Redraw();
}

void TSelectButaiDlgMode::DrawUnit(TABitmap& picture, const TButai* unit, bool cursor) {
    picture.Fill(cursor ? MakePixel(120, 100, 40) : MakePixel(40, 48, 40));
    if (unit == nullptr || unit->Arms == nullptr) return;
    const TArmsRec& arms = *unit->Arms;
    const TFont font = TextFont(12, MakePixel(255, 255, 255));
    char line[64];
    DrawTextSharp(picture, 2, 2, arms.ShortName.Str() + " x" + std::to_string(unit->Strength),
                  font);
    std::snprintf(line, sizeof line, SJ(" 防%3d 避%3d").c_str(), arms.Defense, arms.Mobility);
    DrawTextSharp(picture, 2, 18, line, font);
    std::snprintf(line, sizeof line, "%3d/%3d/%3d/%3d/%3d", arms.Attack[0], arms.Attack[1],
                  arms.Attack[2], arms.Attack[3], arms.Attack[4]);
    DrawTextSharp(picture, 2, 34, line, font);
}

void TSelectButaiDlgMode::Redraw() {
    const TButaiList shown = Line.ShownTiles();
    for (int tile = 0; tile < kTilesShown; ++tile) {
        TModeSprite* sprite = tiles_[tile];
        if (sprite == nullptr) continue;
        const bool used = tile < static_cast<int>(shown.size());
        sprite->SetVisible(used);
        if (used && sprite->Picture != nullptr) DrawUnit(*sprite->Picture, shown[tile], false);
    }
    for (int place = 0; place < kPlacesPerSide; ++place) {
        if (places_[place] != nullptr && places_[place]->Picture != nullptr)
            DrawUnit(*places_[place]->Picture, Line.Places[place], place == Line.Cursor);
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        TModeSprite* sprite = targets_[slot];
        if (sprite == nullptr || sprite->Picture == nullptr) continue;
        const TInst& inst = *Line.Info.Area->Slots[slot];
        const bool selectable = Line.TargetSelectable(slot);
        sprite->Picture->Fill(slot == Line.TargetSlot ? MakePixel(200, 40, 40)
                              : selectable            ? MakePixel(60, 60, 60)
                                                      : MakePixel(20, 20, 20));
        const TFont font =
            TextFont(12, selectable ? MakePixel(255, 255, 255) : MakePixel(128, 128, 128));
        DrawTextSharp(*sprite->Picture, 2, 2, inst.Rec.InstName.Str(), font);
        if (inst.Rec.TypeName.View() != VacantLotTypeName()) {
            char hp[32];
            std::snprintf(hp, sizeof hp, "%3d/%3d", inst.Rec.HP, inst.Rec.MaxHP);
            DrawTextSharp(*sprite->Picture, 2, 20, hp, font);
        }
    }
    for (int tab = 0; tab < kTabCount; ++tab) {
        if (tabs_[tab] != nullptr) tabs_[tab]->SetDown(2 - tab == Line.Group);
    }
    if (ok_button_ != nullptr) ok_button_->SetEnabled(Line.OkEnabled());
    Screen->Dirty = true;
}

void TSelectButaiDlgMode::PressOk() {
    if (!Line.OkEnabled() || State != kStateWaiting) return;
    PlayDialogSound(kDialogClickSound);
    Line.Confirm();
    if (Parent) Parent->ResultCode = kSelectButaiResult;
    State = kStateFinished;
}
