/*
 * Turns a text file into lines, loose file first and archive second; both ways hand the raw bytes
 * to SetText, which replaces the earlier lines.
 */
#include "media/stg_string_list.h"

#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"

TStgStringList::TStgStringList() : Storage(&TextStorage), Folder("text\\") {}

bool TStgStringList::Load(std::string_view name) {
    if (const auto loose = FindLooseFile(Folder, name)) {
        const std::vector<uint8_t> bytes = ReadWholeFile(*loose, TFileKind::Text);
        SetText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    }
    if (Storage && Storage->Extract(name)) {
        // The view points into the archive's own buffer, so SetText has to copy the lines before
        // another extraction.
        SetText(std::string_view(reinterpret_cast<const char*>(Storage->Data()), Storage->Size()));
        return true;
    }
    Clear();
    std::string line = "text file not found: ";
    line += name;
    LogError(line);
    return false;
}
