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

// A path too long for a line keeps its end from a folder boundary, since the file's
// name is what tells the player which file it is. '/' is never the second byte of a
// Shift-JIS character, so the cut falls between characters.
std::string PathLine(std::string_view path) {
    if (path.size() <= kNoticeLineBytes) return std::string(path);
    constexpr std::string_view kOmitted = "...";
    const size_t slash = path.find('/', path.size() - (kNoticeLineBytes - kOmitted.size()));
    if (slash != std::string_view::npos)
        return std::string(kOmitted) + std::string(path.substr(slash));
    const size_t name = path.rfind('/');  // the name alone is too long
    return std::string(
        SjisCut(path.substr(name == std::string_view::npos ? 0 : name + 1), kNoticeLineBytes));
}

// `text` on as many lines as it takes, broken at spaces (never a byte of a Shift-JIS
// character); a word longer than a line is cut.
void AddWrapped(std::string_view text, std::vector<std::string>& lines) {
    std::string line;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = SjisCut(text.substr(at, end - at), kNoticeLineBytes);
        if (!line.empty() && line.size() + 1 + word.size() > kNoticeLineBytes) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        at = end + 1;
    }
    if (!line.empty()) lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> FileFailureNotice(const std::string& headline, const std::string& error) {
    std::vector<std::string> lines{std::string(SjisCut(headline, kNoticeLineBytes))};
    // "path: what (reason)...": the file, then what happened and why.
    const std::string sjis = Utf8ToSjis(error);
    std::string_view rest = sjis;
    if (const size_t colon = rest.find(": "); colon != std::string_view::npos) {
        lines.push_back(PathLine(rest.substr(0, colon)));
        rest = rest.substr(colon + 2);
    }
    if (const size_t reason = rest.find(" ("); reason != std::string_view::npos) {
        AddWrapped(rest.substr(0, reason), lines);
        rest = rest.substr(reason + 1);
    }
    AddWrapped(rest, lines);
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
