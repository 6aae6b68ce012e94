#pragma once
// A sound system over files held in memory, with the "Err:" lines it writes
// collected in a temporary log file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "media/log.h"
#include "media/sound_system.h"
#include "tone_files.h"

class SoundTest : public ::testing::Test {
  protected:
    SoundTest() {
        log_path_ = std::filesystem::temp_directory_path() /
                    ("tarvex-sound-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
        std::filesystem::remove(log_path_);
        SetErrorLogFile(log_path_.string());
    }
    ~SoundTest() override {
        SetErrorLogFile("");
        std::filesystem::remove(log_path_);
    }

    TSoundFileReader Reader() {
        return [this](const std::string& name, std::vector<uint8_t>& bytes) {
            ++reads_[name];
            auto it = files_.find(name);
            if (it == files_.end()) return false;
            bytes = it->second;
            return true;
        };
    }

    std::string ErrorLog() const {
        std::ifstream in(log_path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the output for `frames` frames, as the audio thread would.
    std::vector<int16_t> Render(TAudioMixer& mixer, int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
        // In pieces of the size an output device asks for.
        for (int done = 0; done < frames;) {
            const int n = std::min(1024, frames - done);
            mixer.Fill(out.data() + static_cast<size_t>(done) * 2, n);
            done += n;
        }
        return out;
    }

    static double RmsOf(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
        to = std::min(to, s.size());
        return Rms(s.data() + from, to - from);
    }

    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, int> reads_;
    std::filesystem::path log_path_;
};
