/*
 * Splits a failure into at most four short lines and puts them into the shared DialogLines, which
 * the confirm dialog then shows. A notice that has to wait stays in one static slot.
 * ShowPostedNotice takes it from there and opens it in the same way as a direct notice.
 */
#include "dialogs/player_notice.h"

#include <optional>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "media/sjis.h"

namespace {

// What fits on one line of the message dialog's panel.
constexpr size_t kNoticeLineBytes = 40;

std::optional<std::vector<std::string>>& Posted() {
    static std::optional<std::vector<std::string>> posted;
    return posted;
}

}  // namespace

std::vector<std::string> FileFailureNotice(const std::string& headline, const std::string& error) {
    std::vector<std::string> lines{std::string(SjisCut(headline, kNoticeLineBytes))};
    // "path: what (reason)...": the path, what happened and why, a line each.
    const std::string sjis = Utf8ToSjis(error);
    // rest views the bytes of sjis, so sjis needs a name and must outlive the loop. "a.sav: cannot
    // write (disk full)" gives "a.sav", "cannot write" and "(disk full)": ": " is dropped whole,
    // but only the space of " (" is.
    std::string_view rest = sjis;
    for (std::string_view separator : {": ", " ("}) {
        const size_t at = rest.find(separator);
        if (at == std::string_view::npos) break;
        lines.emplace_back(SjisCut(rest.substr(0, at), kNoticeLineBytes));
        rest = rest.substr(at + (separator == ": " ? 2 : 1));
    }
    if (!rest.empty()) lines.emplace_back(SjisCut(rest, kNoticeLineBytes));
    return lines;
}

void OpenNoticeDialog(TMode* opener, const std::vector<std::string>& lines, int32_t context) {
    DialogLines.Clear();
    for (const std::string& line : lines) DialogLines.Add(line);
    OpenConfirmDialog(opener, kConfirmOkDlgKind, context);
}

void PostNotice(std::vector<std::string> lines) {
    Posted() = std::move(lines);
}

bool NoticePosted() {
    return Posted().has_value();
}

bool ShowPostedNotice(TMode* opener) {
    if (!Posted()) return false;
    const std::vector<std::string> lines = std::move(*Posted());
    // Moving the lines out leaves the optional engaged, so without the reset NoticePosted would
    // stay true.
    Posted().reset();
    OpenNoticeDialog(opener, lines, kNoticeContext);
    return true;
}
