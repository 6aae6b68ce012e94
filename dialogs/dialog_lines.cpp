/*
 * Holds the state dialogs share with their openers, and plays sounds through the installed player,
 * else the main window, else not at all.
 */
#include "dialogs/dialog_lines.h"

#include "shell/main_form.h"

TStringList DialogLines;
TConfirmAction ConfirmYes;
TConfirmAction ConfirmNo;

namespace {
// Created on first use, so it is ready whenever it is called.
std::function<void(int)>& SoundPlayer() {
    static std::function<void(int)> player;
    return player;
}
}  // namespace

void SetDialogSoundPlayer(std::function<void(int effect_no)> player) {
    SoundPlayer() = std::move(player);
}

void PlayDialogSound(int effect_no) {
    if (SoundPlayer())
        SoundPlayer()(effect_no);
    else if (MainForm)
        MainForm->PlaySE(effect_no);
}
