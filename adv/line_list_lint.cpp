/*
 * Measures the texts of a message line list and warns of those the message window cannot show
 * properly. Each line is split into columns, its text is laid out by FitMessageText, and the
 * result is turned into messages carrying the path and line.
 */
#include "adv/line_list_lint.h"

#include "adv/message_line_list.h"
#include "adv/message_window_layout.h"
#include "media/sjis.h"
#include "media/string_list.h"
#include "platform/common/safe_file.h"

namespace {

// The start of a text, for the reader to find the entry by.
std::string Quote(std::string_view sjis) {
    // Counts Shift-JIS bytes, as the cut comes before the conversion to UTF-8. A text that fits
    // gets no ellipsis.
    constexpr size_t kQuotedBytes = 24;
    const std::string_view start = SjisCut(sjis, kQuotedBytes);
    return "\"" + SjisToUtf8(start) + (start.size() < sjis.size() ? "…\"" : "\"");
}

}  // namespace

std::vector<TLintMessage> LintLineList(const std::string& path) {
    const TFileRead read = ReadFileSafely(path, TFileKind::Text);
    if (!read.Ok()) return {{path, 0, "cannot read the line list"}};
    TStringList lines;
    lines.SetText(
        std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
    std::vector<TLintMessage> messages;
    for (int i = 0; i < lines.Count(); ++i) {
        const TMessageLine line = SplitMessageLine(lines[i]);
        if (line.Number == "-1") break;  // the list ends here for the game too
        if (line.Text.empty()) continue;
        const TMessageFit fit = FitMessageText(line.Text, kMeasuredVariableValue);
        const std::string entry = "warning: message " + line.Number + " " + Quote(line.Text);
        // The two checks are independent, so one entry can give two warnings. Reported lines count
        // from 1, hence i + 1.
        if (!fit.ClearOfTheButtons())
            messages.push_back({path, i + 1,
                                entry + " runs under the window buttons (to x " +
                                    std::to_string(fit.RightEdge) + "; they start at x " +
                                    std::to_string(WindowButtonsLeft()) + ")"});
        if (!fit.FitsTheFrame())
            messages.push_back({path, i + 1,
                                entry + " needs " + std::to_string(fit.Lines) +
                                    " lines; the window shows " +
                                    std::to_string(kMessageFrameLines)});
    }
    return messages;
}
