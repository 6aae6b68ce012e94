#pragma once
// Failures the player must learn of: a file the game could not write. They go to the
// log as well, but the log may be just as unwritable, so the player is told in a
// message dialog (OK only).
//
// A failure met where no dialog can be shown (the settings are saved as a screen
// closes, and at shutdown after the screens are gone) is posted and shown by the
// next screen that can show a dialog (the title menu, the strategy screen waiting
// for the player) through ShowPostedNotice.

#include <cstdint>
#include <string>
#include <vector>

class TMode;

// The lines of a notice: the headline (Shift-JIS), then the file, what happened and
// why, from the file layer's UTF-8 error; each cut to fit the dialog's panel.
std::vector<std::string> FileFailureNotice(const std::string& headline, const std::string& error);

// The context of a notice's dialog: no screen gives it a meaning of its own, so the
// answer only closes the dialog.
constexpr int32_t kNoticeContext = 0x7E00;

// Shows `lines` over `opener` at once (the dialog answers kConfirmOkDlgKind +
// `context`, as every message dialog does).
void OpenNoticeDialog(TMode* opener, const std::vector<std::string>& lines, int32_t context);

// Keeps a notice for the next screen that can show it; one notice is kept, a newer
// one replaces it.
void PostNotice(std::vector<std::string> lines);
bool NoticePosted();
// Shows the posted notice over `opener`, if there is one, and forgets it; answers
// whether it did. The dialog answers kConfirmOkDlgKind + kNoticeContext.
bool ShowPostedNotice(TMode* opener);
