/*
 * Works out which folder the game reads from and which takes the player's files, then moves the
 * process into the second. ResolveGameFolders decides from the gathered inputs and from what is on
 * disk. It has to run before EnterUserFolder, because relative paths are made absolute against the
 * current working folder.
 */
#include "app/game_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "shell/main_form.h"

namespace fs = std::filesystem;

namespace {

// Normalises the text only: symbolic links are not resolved and the path need not exist.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) return path;
    return p.lexically_normal().string();
}

// A lone "/" is kept, since it names the root.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Env(const char* name) {
    // getenv gives null for an unset variable, which must not reach std::string.
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

TFolderInputs CurrentFolderInputs(std::string data_option, std::string save_option) {
    return {ProgramFolder(), std::move(data_option), std::move(save_option), Env("XDG_DATA_HOME"),
            Env("HOME")};
}

bool HoldsArchives(const std::string& folder) {
    std::error_code ec;
    // With ec, a failed lookup counts as no archives instead of throwing.
    return fs::is_regular_file(fs::path(folder) / kGameFolderMark, ec);
}

TGameFolders ResolveGameFolders(const TFolderInputs& in, std::string& error) {
    TGameFolders folders;
    // The slash must go before parent_path: /opt/bin/ would give /opt/bin, while /opt/bin gives
    // /opt and so /opt/share/tarvex.
    const fs::path program =
        in.ProgramDir.empty() ? fs::path(".") : fs::path(WithoutTrailingSlash(in.ProgramDir));
    const fs::path shared = program.parent_path() / "share" / "tarvex";
    if (!in.DataOption.empty()) {
        folders.Data = in.DataOption;
    } else if (HoldsArchives(program.string()) || !HoldsArchives(shared.string())) {
        // Played in place; a program folder without archives anywhere also stays
        // where it is, so that the game's own message about the missing archives
        // names the folder the player expects.
        folders.Data = program.string();
    } else {
        folders.Data = shared.string();
        folders.Installed = true;
    }
    // The first match wins. --data leaves Installed false, so a writable data folder takes the
    // saves too; a relative XDG_DATA_HOME is passed over for HOME.
    if (!in.SaveOption.empty()) {
        folders.User = in.SaveOption;
    } else if (!folders.Installed && access(folders.Data.c_str(), W_OK) == 0) {
        folders.User = folders.Data;
    } else if (!in.XdgDataHome.empty() && fs::path(in.XdgDataHome).is_absolute()) {
        folders.User = (fs::path(in.XdgDataHome) / "tarvex").string();
    } else if (!in.Home.empty()) {
        folders.User = (fs::path(in.Home) / ".local" / "share" / "tarvex").string();
    } else {
        error = "no folder for saves: neither XDG_DATA_HOME nor HOME is set (use --save DIR)";
        folders.User.clear();
        return folders;
    }
    // Normalising /home/u/. leaves /home/u/, so the slash is cut last.
    folders.Data = WithoutTrailingSlash(Absolute(folders.Data));
    folders.User = WithoutTrailingSlash(Absolute(folders.User));
    return folders;
}

bool EnterUserFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing folder sets no error, though create_directories returns false for it.
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    if (chdir(folder.c_str()) != 0) {
        error = "cannot enter " + folder;
        return false;
    }
    // The folder must take the player's files; a read-only one is refused here
    // rather than losing the first save.
    if (access(".", W_OK) != 0) {
        error = folder + " is not writable";
        return false;
    }
    return true;
}
