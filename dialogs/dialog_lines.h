#pragma once
// What the message and confirmation dialogs share with the screens that open them.
//
// A screen shows a message or asks a yes/no question by filling DialogLines (one
// displayed line each, no wrapping) and opening a dialog over itself; the dialog
// pages through the lines, removes them as it goes, clears the list when it closes
// and writes its answer code into the opener's ResultCode:
//   answer = DlgKind + DlgContext + button,
// the third byte (DlgKind) telling the kind of dialog, the second (DlgContext) why
// the opener asked, the first the button: OK 0 (also Space and Caps Lock), Yes 1, No 2.

#include <cstdint>
#include <functional>

#include "media/string_list.h"

extern TStringList DialogLines;

// What the strategy screen does when the player answers its yes/no question.
using TConfirmAction = std::function<void()>;
extern TConfirmAction ConfirmYes;
extern TConfirmAction ConfirmNo;

// Answer buttons.
constexpr int32_t kDlgButtonOk = 0;
constexpr int32_t kDlgButtonYes = 1;
constexpr int32_t kDlgButtonNo = 2;

// Dialog kinds (the third byte of the answer).
constexpr int32_t kReportDlgKind = 0x10000;        // the turn report (TInfoDlgMode)
constexpr int32_t kConfirmOkDlgKind = 0x20000;     // 131072: one OK button
constexpr int32_t kConfirmYesNoDlgKind = 0x30000;  // 196608: Yes and No buttons

// The report's context: the Info phase hands over with 0x10000 + 0x1000 + 0.
// The kind is the same for every player camp. (Adding the camp index to the kind
// would change the code's second byte for camps 0 to 2 and its button byte for
// camps above 3, and the opener could no longer tell what the answer is.)
constexpr int32_t kReportDlgContext = 0x1000;

// The click the dialogs play (sound effect 102): the main window's sound, or what a
// test puts in its place.
void SetDialogSoundPlayer(std::function<void(int effect_no)> player);
void PlayDialogSound(int effect_no);
constexpr int kDialogClickSound = 102;
