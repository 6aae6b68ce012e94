#pragma once
// A window on the headless platform with a recording opener and flat stand-in
// pictures of the dialogs' sizes; every picture load and click sound is recorded.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dialogs/dialog_lines.h"
#include "media/loose_files.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "shell/main_form.h"
#include "tests/support/dialog_pictures.h"
#include "tests/support/flat_picture.h"
#include "tests/support/shell_fixture.h"

class DialogTest : public ShellTest {
  protected:
    DialogTest() {
        SetResourceRoot(PictureFolder());
        SetDialogSoundPlayer([this](int no) { sounds.push_back(no); });
        DialogLines.Clear();
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        opener->State = 5;
    }
    ~DialogTest() override {
        SetResourceRoot(".");
        SetDialogSoundPlayer(nullptr);
        DialogLines.Clear();
    }

    // The flat colour of a stand-in picture: distinct per file, so that a reload shows.
    static uint32_t ColourOf(const std::string& name) {
        const size_t h = std::hash<std::string>{}(name);
        return MakePixel(h & 0xF0, (h >> 8) & 0xF0, (h >> 16) & 0xF0);
    }

    void AddLines(int count) {
        for (int i = 0; i < count; ++i) DialogLines.Add("line " + std::to_string(i));
    }
    void Key(int key) {
        int k = key;
        form->KeyDownHandler(nullptr, k, 0);
        form->CollectGarbage();
    }
    // Where the last pointer warp went (the motion event it queued).
    TPoint WarpTarget() {
        TPoint at{-1, -1};
        TInputEvent event;
        while (platform.PollEvent(event))
            if (event.kind == TInputEvent::Kind::MouseMove) at = {event.x, event.y};
        return at;
    }
    // A frame with the button under the pointer, then a click on it.
    void ClickSprite(const TModeSprite* sprite) { Click(sprite->X + 4, sprite->Y + 4); }

    TRecordingMode* opener = nullptr;
    std::vector<int> sounds;

  private:
    // Loose stand-ins for the dialogs' pictures, written once per test run.
    static std::string PictureFolder() {
        static const std::string root = [] {
            std::string dir = testing::TempDir() + "tarvex-dialogs-" + std::to_string(getpid());
            std::filesystem::create_directories(dir + "/graph");
            for (const auto& [name, size] : DialogPictureSizes())
                WriteFlatPicture(dir + "/graph/" + name, size.first, size.second, ColourOf(name),
                                 100);
            return dir;
        }();
        return root;
    }
};
