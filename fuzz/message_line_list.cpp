// Message line lists from outside bytes: splitting into lines and columns, the
// number index, the search and the picture columns.

#include "adv/message_line_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/log.h"
#include "media/string_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetDebugLogEnabled(false);
    TStringList text;
    text.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
    TMessageLineList list;
    list.Assign(text.Lines());
    for (int i = 0; i < list.Count(); ++i) {
        const TMessageLine line = SplitMessageLine(list.Line(i));
        const TLinePicture choice = ParseLinePicture(line.Picture);
        if (choice.Slot < 0 || choice.Slot > 3) __builtin_trap();
        const int found = list.Find(list.Number(i));
        if (found > i) __builtin_trap();  // the first line with a number is never later
        if (WantsScreenshot(line.Options)) (void)ScreenshotNameOf(line.Options);
    }
    return 0;
}
