/*
 * Plays one combat round, either to its end in a single call without display or as a dialog that
 * shows it effect by effect. UpdateFrame drives it through the states: setup, play, a timed pause
 * that returns to play, waiting for OK, and finished, where the parent gets ReturnCode. The
 * fighting is left to round_, whose queue of effects PlayNextEffect empties one at a time; when it
 * is empty, FinishRound asks round_ for more with FireNext. The sprites exist only after
 * BuildDialog, which an automatic round never calls.
 */
#include "combat/combat_dlg_mode.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_lines.h"
#include "dialogs/dialog_sprites.h"
#include "media/font.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "platform/platform.h"
#include "shell/abmp_sprite.h"
#include "world/vocabulary.h"

namespace {

// These share State with kStateFinished, which is declared elsewhere, so a new value must differ
// from that one too.
constexpr int kStateSetup = 1;
constexpr int kStateOk = 2;
constexpr int kStatePlay = 4;
constexpr int kStateAnimating = 5;

constexpr int kEffectMs = 500;
// Twenty lines of 16 pixels below the 6 pixel margin take 326 pixels; from kRollY 214 they end at
// 540, inside the dialog's height of 560.
constexpr int kRollLines = 20;
constexpr size_t kRollWrapBytes = 80;  // 40 full-width characters
constexpr int kRollLineStep = 16;
constexpr int kRollTop = 6;  // clear of the paper's bevel

// Where the pieces sit (the dialog picture's own layout): each side's rows lie in
// three wells of one half of the picture, the player's side on the left, front rows
// on top; below them the message roll, the defended installation and OK.
constexpr int kDialogWidth = 640;
constexpr int kDialogHeight = 560;
// The wells of a row start at x 10, 110 and 210 on the left and at 330, 430 and 530 on the right.
constexpr int kLeftWellX = 10, kRightWellX = 330, kWellStep = 100;
constexpr int kFrontWellY = 40, kRearWellY = 120;
constexpr int kPanelInset = 2;          // the row pictures frame the wells
constexpr int kIconX = 6, kIconY = 18;  // inside a well, below the row picture's caption
constexpr int kInfoX = 48, kInfoY = 28;
constexpr int kIconCells = 4;
constexpr int kRollX = 14, kRollY = 214;
constexpr int kInstTileX = 506, kInstTileY = 214;
constexpr int kOkX = 534, kOkY = 506;
constexpr int kBarWidth = 32;
const uint32_t kDarkText = MakePixel(35, 36, 28);

TFont PlainFont(int height, uint32_t colour) {
    TFont font;
    font.Height = height;
    font.Color = colour;
    return font;
}

// The roll's lines cut to 40 characters without splitting a double-byte one.
std::vector<std::string> WrapRoll(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::string_view rest = line;
        // The loop tests at its end so that an empty line still gives one empty line in the roll.
        do {
            size_t cut = 0;
            while (cut < rest.size()) {
                const size_t next = cut + SjisCharLength(rest, cut);
                // Stops before the character that would cross the limit: with 79 bytes taken, a
                // double-byte character would reach 81, so the line ends at 79 and the character
                // opens the next one. The loop advances only if SjisCharLength returns at least 1.
                if (next > kRollWrapBytes) break;
                cut = next;
            }
            out.emplace_back(rest.substr(0, cut));
            rest.remove_prefix(cut);
        } while (!rest.empty());
    }
    return out;
}

}  // namespace

// Nothing is set up here; the first UpdateFrame does it. round_ is told whether the round is
// shown, the reverse of autoMode.
TCombatDlgMode::TCombatDlgMode(TMode* owner, TCombatInfo& info, bool autoMode, bool hard)
    : TMode(owner), Info(info), AutoMode(autoMode ? 1 : 0), round_(info, !autoMode), hard_(hard) {
    ModeName = "TCombatDlgMode";
    State = kStateSetup;
}

void TCombatDlgMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    // Read again each frame, so switching Caps Lock takes effect without a key message reaching
    // this mode. Ctrl is known only through KeyDown and KeyUp.
    FastMode = (Platform().CapsLockOn() || ctrl_fast_) ? 1 : 0;
    switch (State) {
        // The round is set up before the dialog is built, because the tiles are placed from the
        // units' display places and the roll and bars read the round's data. Leaving this state at
        // the end makes it run once.
        case kStateSetup:
            SetupRound();
            if (!AutoMode) {
                BuildDialog();
                Redraw();
            }
            State = kStatePlay;
            break;
        case kStatePlay:
            if (AutoMode) {
                FinishRound();
            } else {
                PlayNextEffect();
            }
            break;
        case kStateAnimating:
            // The unsigned difference stays right when the tick counter wraps. With a deadline of
            // 1500, tick 1499 gives 0xFFFFFFFF and the pause goes on; tick 1500 gives 0 and it
            // ends. The next effect then plays on the following frame.
            if (FastMode || Platform().Ticks() - wait_until_ < 0x80000000u) State = kStatePlay;
            break;
        case kStateOk:
            if (Platform().CapsLockOn()) CloseDialog();
            break;
        // The parent must have the code before Free, which stays the last thing done with this
        // object here.
        case kStateFinished:
            if (Parent) Parent->ResultCode = ReturnCode;
            Free();
            break;
        default:
            break;
    }
}

void TCombatDlgMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == vk::Control) ctrl_fast_ = true;
    FastMode = (Platform().CapsLockOn() || ctrl_fast_) ? 1 : 0;
    // Space counts only once the round is over, so pressing it during the effects doesn't cut the
    // battle short.
    if (Key == vk::Space && State == kStateOk) CloseDialog();
}

void TCombatDlgMode::KeyUp(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyUp(Sender, Key, Shift);
    if (Key == vk::Control) ctrl_fast_ = false;
    // Worked out anew rather than cleared: with Caps Lock on, letting go of Ctrl leaves the fast
    // mode running.
    FastMode = (Platform().CapsLockOn() || ctrl_fast_) ? 1 : 0;
}

void TCombatDlgMode::SetupRound() {
    round_.SetupRound();
    // An automatic round never reaches PlayNextEffect, so the effects queued by the setup would
    // have no one to play them.
    if (AutoMode) round_.Effects().clear();
}

void TCombatDlgMode::BuildDialog() {
    dialog_x_ = (kScreenWidth - kDialogWidth) / 2;
    dialog_y_ = (kScreenHeight - kDialogHeight) / 2;
    TModeSprite* frame = AddSprite(new TModeSprite, LoadImage("Dlg_Combat.jpg"), dialog_x_,
                                   dialog_y_, 200, 255, false, true);
    if (frame->Picture != nullptr && Info.Area != nullptr) {
        std::string title = Info.Area->Rec->Name.Str();
        if (Info.TargetInst != nullptr) title += " " + Info.TargetInst->Rec.InstName.Str();
        // The title bar is light: its words are written dark.
        const TFont title_font = PlainFont(20, kDarkText);
        DrawTextSharp(*frame->Picture, 8, 4, title, title_font);
        DrawTextSharp(*frame->Picture, 494, 4, WeatherWord(Info.Area->Rec->Weather), title_font);
    }
    number_font_ = LoadImage("Mj14.png");
    // The null tests keep a missing camp from passing as the player's when PlayerCamp is null as
    // well.
    const bool player_defends = Info.DefCamp != nullptr && Info.DefCamp == PlayerCamp;
    const bool player_attacks = Info.AtkCamp != nullptr && Info.AtkCamp == PlayerCamp;
    const bool player_on_left = player_defends || player_attacks;
    const char* left_panels[2] = {"Pnl_cb_Pl_Van.png", "Pnl_cb_Pl_Rear.png"};
    const char* right_panels[2] = {"Pnl_cb_En_Van.png", "Pnl_cb_En_Rear.png"};
    // The player's panels go on the left when the player attacks or defends. When others fight
    // among themselves, the two sets change sides.
    for (int row = 0; row < 2; ++row) {
        const int y = dialog_y_ + (row == 0 ? kFrontWellY : kRearWellY) - kPanelInset;
        AddSprite(new TModeSprite, LoadImage(player_on_left ? left_panels[row] : right_panels[row]),
                  dialog_x_ + kLeftWellX - kPanelInset, y, 201, 255, true, true);
        AddSprite(new TModeSprite, LoadImage(player_on_left ? right_panels[row] : left_panels[row]),
                  dialog_x_ + kRightWellX - kPanelInset, y, 201, 255, true, true);
    }
    inst_tile_ = AddSprite(new TModeSprite, LoadImage("Pnl_cb_DefInst.png"), dialog_x_ + kInstTileX,
                           dialog_y_ + kInstTileY, 202, 255, true, true);
    const int break_image = LoadImage("Ic_Break.png");
    for (int side : {kSideAttacker, kSideDefender}) {
        for (int place = 0; place < kPlacesPerSide; ++place) {
            TButai* unit = Info.PlaceOf(side, place);
            // The display place becomes the index into tiles_, so units outside 0 to 12 are left
            // out and get no tile.
            if (unit == nullptr || unit->DisplayPlace < 0 || unit->DisplayPlace > 12) continue;
            const int display = unit->DisplayPlace;
            const bool left = display < 7;
            // Display places from 7 on belong to the right half and are counted from 0 again. With
            // three places to a row, place 0 lands in the left well at 210 and place 7 in the
            // right well at 330, next to each other; place 11 becomes 4, the middle well of the
            // rear row.
            const int column = (left ? display : display - 7) % kPlacesPerRow;
            const bool front = (left ? display : display - 7) < kPlacesPerRow;
            // The first places of both sides face each other in the middle.
            const int x =
                dialog_x_ + kIconX +
                (left ? kLeftWellX + (2 - column) * kWellStep : kRightWellX + column * kWellStep);
            const int y = dialog_y_ + kIconY + (front ? kFrontWellY : kRearWellY);
            TTile& tile = tiles_[display];
            tile.Unit = unit;
            const std::string pic = unit->Arms != nullptr
                                        ? "Ic_A" + unit->Arms->PicName.Str() + ".png"
                                        : "Ic_ANull.png";
            // The arms pictures are strips of four cells; the tile shows the first.
            tile.Icon = AddSprite(new TModeSprite, LoadImage(pic, kIconCells, 1), x, y, 203, 255,
                                  true, true);
            // Numbers and bars are painted into this bitmap, so each tile needs its own; the break
            // sign is the same for all and shares one image.
            const int info_image = Images.Add(std::make_unique<TABitmap>(48, 22));
            tile.Info = AddSprite(new TModeSprite, info_image, x - kIconX + kInfoX,
                                  y - kIconY + kInfoY, 204, 255, false, true);
            tile.Broken = AddSprite(new TModeSprite, break_image, x, y, 205, 255, true, false);
        }
    }
    roll_ = AddSprite(new TModeSprite, LoadImage("DlPnl_RollMsg.png"), dialog_x_ + kRollX,
                      dialog_y_ + kRollY, 202, 255, true, true);
    // Both labels start hidden at 0, 0; ShowLabel moves them to a tile before showing them.
    attack_label_ =
        AddSprite(new TModeSprite, LoadImage("Lb_ATK.png"), 0, 0, 210, 255, true, false);
    hit_label_ = AddSprite(new TModeSprite, LoadImage("lb_Bkdn.png"), 0, 0, 210, 255, true, false);
    // Runs before the first Redraw, which therefore shows the units as they stand after it.
    round_.ApplyBreakdowns(hard_);
}

// Repaints from the units' present values and keeps nothing between calls, so it can follow any
// change to them. The roll is separate and needs DrawRoll.
void TCombatDlgMode::Redraw() {
    const TABitmap* digits = number_font_ >= 0 ? Images.Get(number_font_) : nullptr;
    for (TTile& tile : tiles_) {
        if (tile.Unit == nullptr || tile.Info == nullptr || tile.Info->Picture == nullptr) continue;
        const TButai& unit = *tile.Unit;
        TABitmap& info = *tile.Info->Picture;
        info.Fill(MakePixel(0, 0, 0));
        if (digits != nullptr) DrawNumber(info, 0, 0, "x" + std::to_string(unit.Strength), *digits);
        // 30 of 40 gives 24 of the 32 pixels. The product is taken in 64 bits, and a maximum of 0
        // gives no bar instead of a division by zero.
        const int strength_bar =
            unit.MaxStrength > 0
                ? std::clamp(int(int64_t{unit.Strength} * kBarWidth / unit.MaxStrength), 0,
                             kBarWidth)
                : 0;
        const int morale_bar = std::clamp(unit.Morale * kBarWidth / 100, 0, kBarWidth);
        // The bars take rows 15 to 17 and 19 to 21, the last of the bitmap's 22 rows; a taller bar
        // would be cut off.
        info.FillRect(0, 15, strength_bar, 3, MakePixel(64, 200, 64));
        info.FillRect(0, 19, morale_bar, 3, MakePixel(230, 200, 40));
        if (tile.Broken != nullptr) tile.Broken->SetVisible(unit.DestroyedFlag != 0);
    }
    if (inst_tile_ != nullptr && Info.TargetInst != nullptr) {
        // The panel's picture is set afresh because the figures are drawn into it; otherwise new
        // ones would be written over the old.
        SetSpritePicture(inst_tile_, "Pnl_cb_DefInst.png", -1, -1, -1, 255, true, true);
        if (inst_tile_->Picture != nullptr) {
            char hp[32];
            // Padding to three characters keeps the slash in place as the points fall, as in "
            // 45/120".
            std::snprintf(hp, sizeof hp, "%3d/%3d", Info.TargetInst->Rec.HP,
                          Info.TargetInst->Rec.MaxHP);
            // Below the picture's caption.
            if (digits != nullptr) DrawNumber(*inst_tile_->Picture, 8, 20, hp, *digits);
            DrawTextSharp(*inst_tile_->Picture, 8, 40, Info.TargetInst->Rec.TypeName.Str(),
                          PlainFont(12, MakePixel(255, 255, 255)));
        }
    }
    Screen->Dirty = true;
}

void TCombatDlgMode::DrawRoll() {
    if (roll_ == nullptr) return;
    SetSpritePicture(roll_, "DlPnl_RollMsg.png", -1, -1, -1, 255, true, true);
    if (roll_->Picture == nullptr) return;
    // Lines are wrapped before they are counted, since one long message can take several rows.
    // With 23 rows `first` is 3, and the newest 20 are shown from the top of the paper.
    const std::vector<std::string> lines = WrapRoll(round_.Roll());
    const size_t first = lines.size() > kRollLines ? lines.size() - kRollLines : 0;
    // The roll's paper is light: the lines are written dark.
    const TFont font = PlainFont(12, kDarkText);
    for (size_t i = first; i < lines.size(); ++i) {
        DrawTextSharp(*roll_->Picture, 6, kRollTop + int(i - first) * kRollLineStep, lines[i],
                      font);
    }
}

TModeSprite* TCombatDlgMode::TileOf(const TButai* unit) const {
    for (const TTile& tile : tiles_) {
        // Unused tiles have a null Unit, so without the null test a missing unit would match the
        // first of them.
        if (unit != nullptr && tile.Unit == unit) return tile.Icon;
    }
    return nullptr;
}

void TCombatDlgMode::ShowLabel(TModeSprite* label, const TButai* unit) {
    if (label == nullptr) return;
    // An effect without a unit is shown at the installation's tile. A unit that has no tile hides
    // the label instead of leaving it at the previous target.
    const TModeSprite* tile = unit != nullptr ? TileOf(unit) : inst_tile_;
    if (tile == nullptr) {
        label->SetVisible(false);
        return;
    }
    label->SetX(tile->X + 5);
    label->SetY(tile->Y + 32);
    label->SetVisible(true);
}

// Doesn't block: it only sets a deadline and a state, and the caller carries on to the end of its
// frame. In fast mode the state stays at play, so the next effect follows on the next frame.
void TCombatDlgMode::Wait() {
    if (FastMode) return;
    wait_until_ = Platform().Ticks() + kEffectMs;
    State = kStateAnimating;
}

void TCombatDlgMode::PlayNextEffect() {
    auto& effects = round_.Effects();
    if (effects.empty()) {
        FinishRound();
        return;
    }
    // Copied, not referenced, because pop_front destroys the queue's element while the effect is
    // still needed below.
    const TEffect effect = effects.front();
    effects.pop_front();
    switch (effect.Kind) {
        case kEffectAttack:
            ShowLabel(attack_label_, effect.Unit);
            // A new attack clears the hit mark of the one before. A hit leaves the attack label
            // up, so attacker and target are both marked during its pause.
            if (hit_label_) hit_label_->SetVisible(false);
            PlayDialogSound(effect.Sound);
            Wait();
            break;
        case kEffectHit:
            ShowLabel(hit_label_, effect.Unit);
            Wait();
            break;
        // No pause here: the sound starts and the next effect plays on the following frame.
        case kEffectDestroyed:
        case kEffectMountedLost:
            PlayDialogSound(effect.Sound);
            break;
        default:
            break;
    }
    // Reached for every kind of effect, also those without a label or sound. The roll and tiles
    // are redrawn after it, in the same frame as the label, so a pause set above shows the new
    // values.
    round_.PlayEffect(effect);
    DrawRoll();
    Redraw();
}

void TCombatDlgMode::FinishRound() {
    if (AutoMode) {
        // Fires until nothing is left, all within one frame, so it relies on FireNext returning
        // false in the end. The parent gets the result on the next frame.
        while (round_.FireNext()) {
        }
        State = kStateFinished;
        return;
    }
    if (round_.FireNext()) return;  // its effects play from the next frame on
    if (attack_label_) attack_label_->SetVisible(false);
    if (hit_label_) hit_label_->SetVisible(false);
    // Created only when FireNext has nothing more; the change of state below keeps this from
    // running again and adding a second button.
    ok_button_ = AddDialogButton(*this, "Btn_CmbOK.jpg", dialog_x_ + kOkX, dialog_y_ + kOkY, 220,
                                 [this] { CloseDialog(); });
    State = kStateOk;
    // Ctrl alone hurries the effects but still leaves the result on show until OK; Caps Lock
    // passes over that too.
    if (FastMode && Platform().CapsLockOn()) CloseDialog();
}

// Only sets the state. The object is freed by a later UpdateFrame, so the button's click handler
// that calls this can return first.
void TCombatDlgMode::CloseDialog() {
    State = kStateFinished;
}
