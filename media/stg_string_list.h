#pragma once
// TStgStringList: a text file (script, data table) by file name: the loose file
// "text\" + Name if there is one, else the member of TextStorage. Lines are split
// at CR LF, CR or LF; the bytes stay Shift-JIS.

#include <string>
#include <string_view>

#include "media/storage.h"
#include "media/string_list.h"

class TStgStringList : public TStringList {
  public:
    TStgStringList();

    // Fills the list with the lines of the file and returns true. A file in
    // neither place empties the list, logs "Err:" with its name and returns false.
    // A loose file or archive that cannot be read raises TResourceError.
    bool Load(std::string_view name);

    TStorage* Storage;
    std::string Folder;
};
