// The gallery's content list: any bytes parse without fault, every field taken
// fits its 32 bytes, the counts stay within the lists, and marking a picture or a
// scene from what was read stays inside the seen tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/cg_list.h"
#include "frontend/config_file.h"

namespace {

void CheckField(const std::string& field) {
    if (field.size() > size_t(kCGFieldMaxBytes)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TStringList lines;
    lines.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
    static TCGListData list;
    ParseCGList(lines, list);
    if (list.CGCount < 0 || list.CGCount > kMaxCGSets) std::abort();
    if (list.EventCount < 0 || list.EventCount > kMaxScenes) std::abort();
    if (list.CGPictureCount < 0 || list.CGPictureCount > list.CGCount * kCGPictureFields)
        std::abort();
    std::array<int32_t, kCGSeenCount> cg_seen{};
    std::array<int32_t, kEventSeenCount> event_seen{};
    // Marking scans the whole list: the pictures of the first rows are marked, which
    // reaches every row without making a run quadratic in the list's length.
    constexpr int kRowsMarked = 8;
    for (int r = 0; r < list.CGCount; ++r) {
        const TCGRecord& record = list.CGList[size_t(r)];
        for (const std::string& field : record.Pictures) CheckField(field);
        int32_t number = 0;
        if (r < kRowsMarked && CGPictureNumber(record.Pictures[0], number) &&
            !MarkPictureSeenIn(list, number, cg_seen))
            std::abort();
        CheckField(record.Name);
    }
    for (int r = 0; r < list.EventCount; ++r) {
        const TEventRecord& record = list.EventList[size_t(r)];
        for (const std::string* field :
             {&record.Key, &record.Script, &record.List, &record.Label, &record.Name})
            CheckField(*field);
        if (r < kRowsMarked && !MarkSceneSeenIn(list, record.Key, event_seen)) std::abort();
    }
    if (SeenPictureCount(list, cg_seen) > list.CGPictureCount) std::abort();
    if (SeenSceneCount(list, event_seen) > list.EventCount) std::abort();
    CompletionText(SeenPictureCount(list, cg_seen), list.CGPictureCount);
    return 0;
}
