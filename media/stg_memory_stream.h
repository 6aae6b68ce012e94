#pragma once
// TStgMemoryStream: a raw resource file (a sound, say) by file name: the loose file
// Folder + Name if there is one, else the member of Storage.

#include <string>
#include <string_view>

#include "media/memory_stream.h"
#include "media/storage.h"

class TStgMemoryStream : public TMemoryStream {
  public:
    // `folder` is the loose folder with its separator, such as "sound\"; `kind`
    // sets how large a loose file may be.
    TStgMemoryStream(TStorage* storage, std::string folder, TFileKind kind = TFileKind::Sound)
        : Storage(storage), Folder(std::move(folder)), Kind(kind) {}

    // True when the file was found and its bytes are now the contents (position 0);
    // false when it is in neither place (the contents are unchanged). A loose file
    // or archive that cannot be read raises TResourceError.
    bool Load(std::string_view name);

    TStorage* Storage;
    std::string Folder;
    TFileKind Kind;
};
