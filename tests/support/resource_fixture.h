#pragma once
// Helpers for the archive and loader tests: a scratch game folder with archives
// and loose files, and the "Err:" lines logged while a test runs.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/archive_writer.h"
#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"

class ResourceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tarvex-res-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        SetResourceRoot(dir_);
        SetErrorLogFile(dir_ + "/errors.log");
        CloseGameArchives();
    }
    void TearDown() override {
        CloseGameArchives();
        SetResourceRoot(".");
        SetErrorLogFile("");
        std::filesystem::remove_all(dir_);
    }

    std::string Path(const std::string& relative) const { return dir_ + "/" + relative; }

    // Writes a file below the scratch folder (UTF-8 path), creating its folders.
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        WriteFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }

    // Builds an archive from (Shift-JIS name, bytes) members and returns its path.
    std::string WriteArchive(const std::string& relative,
                             const std::vector<TArchiveMember>& members) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(BuildArchive(members, bytes, error)) << error;
        WriteFile(relative, bytes);
        return Path(relative);
    }

    // Everything logged as "Err:" since the test began.
    std::string ErrorLog() const {
        std::ifstream in(dir_ + "/errors.log", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<uint8_t> Bytes(const std::string& text) {
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    std::string dir_;
};
