/*
 * Runs a scene over a recording opener, with its files, sounds and settings under the control of
 * the test. The constructor redirects the resource folder, the log and the host and resets the
 * global script state; Start then writes the script and line list, files the scene request and
 * creates the scene. Tests move it on with frames, clock waits and input, then read the layers,
 * the globals, the host's records and the log. The pictures are built once per process and shared,
 * while each fixture has its own log. Members that use the scene pointer need Start first.
 */
#pragma once
// A scene mode on the headless platform: scripts and line lists written by the test
// as loose text files, flat stand-in pictures as loose picture files, a recording
// sound and settings host, and a recording opener named "SlgMode".

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "adv/adv_mode.h"
#include "adv/scene_host.h"
#include "adv/scene_request.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "script/game_state.h"
#include "script/load_slot.h"
#include "script/read_labels.h"
#include "script/script_vars.h"
#include "shell/abmp_sprite.h"
#include "tests/support/flat_picture.h"
#include "tests/support/shell_fixture.h"

// Plays nothing. Commands are appended or counted in the order they arrive, and questions are
// answered from public fields that a test may change at any time.
class TRecordingSceneHost : public TSceneHost {
  public:
    void PlaySE(int no, bool loop) override { effects.push_back({no, loop}); }
    void StopSE() override { ++se_stops; }
    void PlayBGM(int no, bool loop) override { music.push_back({no, loop}); }
    void StopBGM() override { ++music_stops; }
    void PlayVoice(const std::string& name) override {
        // An empty name is recorded like any other and means that the voice stops. After a real
        // name the voice counts as playing until an empty name arrives or the test clears the
        // flag.
        voices.push_back(name);
        voice_playing = !name.empty();
    }
    bool VoicePlaying() const override { return voice_playing; }
    int TextSpeed() const override { return text_speed; }
    bool EffectsOn() const override { return effects_on; }
    int VoiceWait() const override { return voice_wait; }
    void SaveSettings() override { ++settings_saved; }

    std::vector<std::pair<int, bool>> effects, music;
    std::vector<std::string> voices;
    bool voice_playing = false;
    int text_speed = 0;
    bool effects_on = true;
    int voice_wait = 0;
    int se_stops = 0, music_stops = 0, settings_saved = 0;
};

// Stand-in picture colours.
constexpr uint32_t kFrameColour = 0x00402010;
// Drops the top byte, so two pixels that differ only there compare as equal. Comparisons in the
// tests need this on both sides unless the other colour has a zero top byte.
inline uint32_t Opaque(uint32_t p) {
    return p & 0xFFFFFF;
}

class SceneTest : public ShellTest {
  protected:
    SceneTest() {
        SetResourceRoot(Folder());
        SetScreenshotFolder(Folder() + "/Save");
        // The folder is shared by all tests of the process, so screenshots left by an earlier test
        // would otherwise be found here. It is not created again at this point.
        std::filesystem::remove_all(Folder() + "/Save");
        // The counter gives each fixture a log of its own, so Errors() cannot pick up a message
        // from an earlier test.
        log_path_ = Folder() + "/errors-" + std::to_string(counter_++) + ".log";
        SetErrorLogFile(log_path_);
        SetSceneHost(&host);
        // The script state lives in globals that outlast a scene; without these resets a test
        // would depend on the ones run before it.
        GameStateRec = {};
        SceneState = {};
        ScriptVars.fill(0);
        LoadSlot = 0;
        SkipMode = false;
        ClickCount = 0;
        BacklogActive = false;
        ReadText = false;
        opener = new TRecordingMode(form->RootMode, "SlgMode");
        opener->State = 5;
    }
    ~SceneTest() override {
        SetErrorLogFile("");
        // The host is a member and goes away with the fixture, so the global pointer to it must be
        // cleared first.
        SetSceneHost(nullptr);
        SetResourceRoot(".");
        LoadSlot = 0;
        ReadText = false;
        SkipMode = false;
    }

    // Builds the folder on the first call and then answers the same path. The process number keeps
    // test programs that run side by side out of each other's files.
    static const std::string& Folder() {
        static const std::string root = [] {
            const std::string dir = testing::TempDir() + "tarvex-scene-" + std::to_string(getpid());
            std::filesystem::create_directories(dir + "/graph");
            std::filesystem::create_directories(dir + "/text");
            auto write = [&dir](const std::string& name, int w, int h, uint32_t colour) {
                WriteFlatPicture(dir + "/graph/" + name, w, h, colour, 100);
            };
            write("Std00000.jpg", 16, 16, MakePixel(0, 255, 0));
            write("MWFrm.jpg", 1024, 128, kFrameColour);
            for (const char* b :
                 {"msg_Btn_f.jpg", "msg_Btn_b.jpg", "msg_Btn_x.jpg", "msg_Btn_c.jpg"})
                write(b, 4 * 40, 24, MakePixel(200, 200, 200));
            write("pic00001.jpg", 1024, 600, MakePixel(0, 0, 200));
            write("pic00002.jpg", 1024, 600, MakePixel(0, 200, 0));
            write("pic00012.jpg", 1024, 600, MakePixel(200, 0, 0));
            write("rule001.jpg", 1024, 600, MakePixel(100, 100, 100));
            for (int n : {10, 11, 15, 2000, 2001, 3000})
                write("std" + Five(n) + ".jpg", 200, 400, MakePixel(40 + n % 200, 80, 160));
            // A ramp from brightness 0 at the left to 1023 / 4 = 255 at the right. It is stored as
            // a bitmap because a lossy format could shift the values that decide when a column
            // changes.
            TABitmap rule(1024, 600);
            for (int x = 0; x < 1024; ++x)
                for (int y = 0; y < 600; ++y) rule.SetPixel(x, y, MakePixel(x / 4, x / 4, x / 4));
            SaveBmp(rule, dir + "/graph/rule_l.bmp");
            return dir;
        }();
        return root;
    }
    // Pads with zeros to five digits, so 15 becomes 00015. The buffer has room for any int.
    static std::string Five(int n) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%05d", n);
        return buffer;
    }

    // A text file in the loose text folder; Text is UTF-8 with "\n" between lines.
    static void WriteText(const std::string& name, const std::string& text) {
        std::ofstream file(Folder() + "/text/" + name, std::ios::binary);
        std::string sjis = Utf8ToSjis(text);
        std::string crlf;
        // Looks at single bytes after the conversion. This cannot split a character, since the
        // second byte of a Shift-JIS pair is 0x40 or higher and so is not a line feed.
        for (char c : sjis) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        file << crlf;
    }

    // Creates the scene over the opener with the given script (and line list).
    TAdvMode* Start(const std::string& script, const std::string& list = "",
                    const std::string& name = "mainscr.txt", const std::string& label = "") {
        // The files and the request have to be in place before the scene is created. The name
        // matters as well: the main script hands control back at its end, while a script with
        // another name closes its scene.
        WriteText(name, script);
        WriteText("list.txt", list);
        SetSceneRequest(name, "list.txt", label);
        scene = new TAdvMode(opener);
        // Puts the pointer well above the message window, which begins at row 472, so that no
        // button lies under it.
        Move(500, 100);
        return scene;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the scene is no longer current (or Limit frames); answers the count.
    int FramesWhileCurrent(int limit = 2000) {
        // A result equal to the limit means that the scene was still running when the loop gave
        // up.
        int n = 0;
        while (form->CurMode == scene && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    // A left click on the scene without a frame in between.
    void ClickScene() {
        // Uses the point where Start left the pointer. A test that has clicked a button should
        // move back there first.
        Down(500, 100);
        Up(500, 100);
    }
    void RightClickScene() {
        Down(500, 100, MouseButton::Right);
        Up(500, 100, MouseButton::Right);
    }
    void Key(int key, bool down = true) {
        int k = key;
        if (down)
            form->KeyDownHandler(nullptr, k, 0);
        else
            form->KeyUpHandler(nullptr, k, 0);
        // Collects right after the key, so a test can check the outcome without running a frame.
        form->CollectGarbage();
    }
    void WheelUp() {
        bool handled = false;
        form->WheelUpHandler(nullptr, 0, {500, 100}, handled);
    }
    void WheelDown() {
        bool handled = false;
        form->WheelDownHandler(nullptr, 0, {500, 100}, handled);
    }
    // Asks the opener and not the scene, because the scene pointer is not reset when the mode is
    // freed. It refers to the current opener only, so replacing that changes what is asked.
    bool SceneAlive() const { return !opener->Children().empty(); }
    TXcriptOperation* Op(const char* name) const { return scene->Script->FindCommand(name); }
    // Reads the whole log anew on each call. A log that was not created gives an empty string,
    // which the searches then report as a missing message.
    std::string Errors() const {
        std::ifstream file(log_path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }

    TRecordingSceneHost host;
    // Start and some tests overwrite these two with a new object; the old one is not deleted here.
    TRecordingMode* opener = nullptr;
    TAdvMode* scene = nullptr;

  private:
    std::string log_path_;
    static inline int counter_ = 0;
};
