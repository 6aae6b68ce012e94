/*
 * Gives settings tests a temporary game folder and puts program-wide state back to known values
 * before and after each test. The constructor prepares the folder and the globals but builds no
 * window, so a test can first place a settings file with WriteFile and then call Start. Afterwards
 * FileBytes and ErrorLines read back what the program left on disk. TStandInParent serves as the
 * mode underneath and counts its updates.
 */
#pragma once
// A game folder of the test's own (its Save/ holds the settings file, its graph/ flat
// stand-ins of the configuration screen's pictures) and the main window on the
// headless platform, started when the test asks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_parts.h"
#include "dialogs/dialog_lines.h"
#include "frontend/config_file.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "platform/headless/headless_platform.h"
#include "script/read_labels.h"
#include "shell/main_form.h"
#include "tests/support/flat_picture.h"
#include "tests/support/window_test.h"

class SettingsTest : public TWindowTest<TMainForm> {
  protected:
    SettingsTest() {
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "graph");
        WritePictures();
        SetErrorLogFile((dir / "errors.log").string());
        SetPlatform(&platform);
        // The folder is set before the defaults, and both before Start, so nothing from an earlier
        // test reaches the window.
        SetConfigFolder(dir.string());
        // What a fresh program has before it reads the settings file.
        SetDefaultSettings(ProgramSettings());
        ReadLabels.Clear();
    }
    ~SettingsTest() override {
        // The window is destroyed while its platform is still installed. The sound player, the
        // debug log and SkipEffects are reset although the constructor leaves them alone, because
        // they would outlive the test.
        form.reset();
        SetPlatform(nullptr);
        SetDialogSoundPlayer(nullptr);
        SetDebugLogEnabled(false);
        SetErrorLogFile("");
        SetConfigFolder(".");
        SetDefaultSettings(ProgramSettings());
        ReadLabels.Clear();
        SkipEffects = false;
        std::filesystem::remove_all(dir);
    }

    // The audio device is set before the window is built, so the window meets it from the start.
    // On a second call the new window is built before the old one is destroyed, unless the test
    // resets form first.
    void Start(bool audio_device = true) {
        platform.SetAudioDeviceAvailable(audio_device);
        TStartOptions options;
        options.GameDir = dir.string();
        InstallGameParts(options);
        form = std::make_unique<TMainForm>(options);
    }

    std::string SettingsPath() const { return (dir / "Save" / "config.sav").string(); }
    // A file that is missing gives an empty result, the same as an empty file.
    std::vector<uint8_t> FileBytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) const {
        // The constructor does not create Save, so a test that writes the settings file before
        // Start relies on this.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The "Err:" lines logged so far.
    std::vector<std::string> ErrorLines() const {
        // Without a log file the result is empty.
        std::vector<std::string> lines;
        std::ifstream in(dir / "errors.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Clicks 3 pixels inside the top left corner, so the sprite needs no picture, but it must be
    // larger than that.
    void ClickSprite(const TModeSprite* sprite) { Click(sprite->X + 3, sprite->Y + 3); }

    // Stand-in picture sizes (a strip's size is that of its four cells together).
    static const std::map<std::string, std::pair<int, int>>& PictureSizes() {
        static const std::map<std::string, std::pair<int, int>> sizes = {
            {"Dlg_Config.jpg", {400, 320}},      {"Pic00000.jpg", {1024, 600}},
            {"Btn_Cfg01.jpg", {4 * 60, 24}},     {"Btn_Cfg00.jpg", {4 * 60, 24}},
            {"ScBtn_Lf.png", {4 * 20, 20}},      {"ScBtn_Rt.png", {4 * 20, 20}},
            {"ScBtn_HSlider.png", {4 * 12, 20}}, {"Btn_Cfg_Ok.jpg", {4 * 120, 32}},
        };
        return sizes;
    }

    std::filesystem::path dir;

  private:
    // Shades follow the sorted names: Btn_Cfg00.jpg gets 16, Btn_Cfg01.jpg 40, and the eighth,
    // ScBtn_Rt.png, 184. An eleventh picture would reach 256 and wrap to 0.
    void WritePictures() const {
        int shade = 16;
        for (const auto& [name, size] : PictureSizes()) {
            WriteFlatPicture((dir / "graph" / name).string(), size.first, size.second,
                             MakePixel(uint8_t(shade), 64, 128));
            shade += 24;
        }
    }
};

// The screen the configuration screen is opened over.
class TStandInParent : public TMode {
  public:
    explicit TStandInParent(TMode* owner) : TMode(owner) {
        ModeName = "TitleMode";
        State = 4;
    }
    // The base class does its work first; the count then shows a test whether this mode is still
    // updated.
    void UpdateFrame(TObject* Sender, int LagCount) override {
        TMode::UpdateFrame(Sender, LagCount);
        ++frames;
    }
    int frames = 0;
};
