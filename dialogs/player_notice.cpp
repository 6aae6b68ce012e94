#include "dialogs/player_notice.h"

#include <optional>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "media/sjis.h"

namespace {

// What fits on one line of the message dialog.
constexpr size_t kNoticeLineBytes = 64;

std::optional<std::vector<std::string>>& Posted() {
    static std::optional<std::vector<std::string>> posted;
    return posted;
}

}  // namespace

std::vector<std::string> FileFailureNotice(const std::string& headline, const std::string& error) {
    std::vector<std::string> lines{std::string(SjisCut(headline, kNoticeLineBytes))};
    // "path: what (reason)...": the path on one line, what happened on the next.
    const std::string sjis = Utf8ToSjis(error);
    const size_t colon = sjis.find(": ");
    if (colon != std::string::npos) {
        lines.emplace_back(SjisCut(sjis.substr(0, colon), kNoticeLineBytes));
        lines.emplace_back(SjisCut(sjis.substr(colon + 2), kNoticeLineBytes));
    } else if (!sjis.empty()) {
        lines.emplace_back(SjisCut(sjis, kNoticeLineBytes));
    }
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
    Posted().reset();
    OpenNoticeDialog(opener, lines, kNoticeContext);
    return true;
}
