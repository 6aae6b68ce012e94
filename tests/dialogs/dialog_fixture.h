#pragma once
// A window on the headless platform with a recording opener and flat stand-in
// pictures of the dialogs' sizes; every picture load and click sound is recorded.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "frontend/dialog_lines.h"
#include "media/sjis.h"
#include "shell/picture_source.h"
#include "tests/shell/shell_fixture.h"

class DialogTest : public ShellTest {
  protected:
    DialogTest() {
        SetPictureFileLoader([this](const std::string& name) {
            loaded.push_back(name);
            auto size = kSizes.count(name) ? kSizes.at(name) : std::pair{32, 32};
            auto picture = std::make_unique<TABitmap>(size.first, size.second);
            // A distinct flat colour per file, so a reload shows in the pixels.
            picture->Fill(MakePixel(40 + static_cast<uint8_t>(name.size() * 7), 60, 90));
            return picture;
        });
        SetDialogSoundPlayer([this](int no) { sounds.push_back(no); });
        DialogLines.Clear();
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        opener->State = 5;
    }
    ~DialogTest() override {
        SetPictureFileLoader(nullptr);
        SetDialogSoundPlayer(nullptr);
        DialogLines.Clear();
    }

    void AddLines(int count) {
        for (int i = 0; i < count; ++i) DialogLines.Add("line " + std::to_string(i));
    }
    int Loads(const std::string& name) const {
        return static_cast<int>(std::count(loaded.begin(), loaded.end(), name));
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

    inline static const std::map<std::string, std::pair<int, int>> kSizes = {
        {"pic00000.jpg", {1024, 600}},    {"dlg_rep00A.jpg", {488, 220}},
        {"dlg_rep00B.jpg", {488, 220}},   {"Btn_DlRep.jpg", {4 * 120, 32}},
        {"Dlg_Confirm.jpg", {520, 96}},   {"Dlg_ConfirmYN.jpg", {520, 96}},
        {"Btn_dl000.jpg", {4 * 100, 36}}, {"Btn_Yes.jpg", {4 * 90, 36}},
        {"Btn_No.jpg", {4 * 90, 36}},
    };

    TRecordingMode* opener = nullptr;
    std::vector<std::string> loaded;
    std::vector<int> sounds;
};
