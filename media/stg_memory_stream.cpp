/*
 * Loads a raw file loose-first; an archive member is copied out, so it outlasts the archive's next
 * extraction.
 */
#include "media/stg_memory_stream.h"

#include "media/loose_files.h"

bool TStgMemoryStream::Load(std::string_view name) {
    if (const auto loose = FindLooseFile(Folder, name)) {
        LoadFromFile(*loose, Kind);
        return true;
    }
    if (!Storage || !Storage->Extract(name)) return false;
    CopyFrom(*Storage);
    return true;
}
