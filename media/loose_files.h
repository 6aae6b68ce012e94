#pragma once
// Loose resource files: files in the folders "graph", "sound" and "text" of the
// game folder replace archive members of the same name.
//
// Names are Shift-JIS, as the game asks for them, with '\' (or '/') between a
// folder and a file. On disk they are looked up the way the archives match names:
// each part of the path is compared without regard to the case of Latin letters,
// against the on-disk names converted from UTF-8 to Shift-JIS (a name on disk that
// is not UTF-8 is compared as raw bytes). If several files match, an exact
// spelling wins, then the first in byte order.
//
// A name that would leave its folder is refused: ".." or "." parts, an empty part,
// a drive letter, a leading separator (absolute path), and any separator at all
// unless subfolders are allowed. A refused name logs "Err:" and is not found.

#include <optional>
#include <string>
#include <string_view>

// The folder the loose folders are looked up in (the game folder); "." by default.
void SetResourceRoot(std::string root);
const std::string& ResourceRoot();
// An installed game: loose files are looked up in the player's folder first, then in
// the data folder beside the archives.
void SetResourceRoots(std::string player_root, std::string data_root);

enum class TSubfolders { Refuse, Allow };

// The path on disk of the loose file Folder + Name, if it exists as a regular file.
// `folder` is the loose folder with its separator, such as "graph\".
std::optional<std::string> FindLooseFile(std::string_view folder, std::string_view name,
                                         TSubfolders subfolders = TSubfolders::Refuse);

// The file-name part of a resource name: what follows its last separator.
std::string_view ResourceFileName(std::string_view name);

// Whether `name` (a file name, possibly with subfolders) stays inside its folder.
bool IsSafeResourceName(std::string_view name, TSubfolders subfolders);
