#pragma once
// A game folder of the test's own: the demo archives of the build linked in, so that
// what the game writes there (settings, saves, the error log, screenshots) never
// reaches the build's game folder. It is emptied when made and removed with the object.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class TDemoGameFolder {
  public:
    // Whether the build made the demo content at all.
    static bool Available() {
        return std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Text.nsr");
    }

    // `name` tells the folders of different tests apart; `with_save` makes an empty
    // Save/ in it, as a freshly installed game has none until it first writes.
    explicit TDemoGameFolder(const std::string& name, bool with_save = true)
        : path_(std::filesystem::temp_directory_path() /
                ("tarvex-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(with_save ? path_ / "Save" : path_);
        for (const char* archive : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"})
            std::filesystem::create_symlink(std::filesystem::path(TARVEX_GAME_DIR) / archive,
                                            path_ / archive);
    }
    ~TDemoGameFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TDemoGameFolder(const TDemoGameFolder&) = delete;
    TDemoGameFolder& operator=(const TDemoGameFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};
