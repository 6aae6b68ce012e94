#pragma once
// The save slots of the game folder: "Save/Tarvex" + the number with three digits +
// ".sav", 0 to 999, each with its map picture beside it under the same name with
// ".jpg". The folder is the one the settings file lives in.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TABitmap;

constexpr int kSaveSlotCount = 1000;

std::string SaveFolder();
std::string SlotFilePath(int number);
// The map picture beside a save: the same path with ".jpg".
std::string SlotPicturePath(const std::string& save_path);

// One save found by ScanSaves.
struct TSaveEntry {
    std::string Label;     // description + "," + time of saving
    std::string Path;      // the save file
    std::string Date;      // the file's modification time as text
    std::string Version;   // "030100" for a save of this program
    int64_t Modified = 0;  // for sorting, in seconds
};

// Every save of the folder, newest first (saves of equal time in slot order). Only
// the header of each file is read; its length bytes are clamped to their fields.
std::vector<TSaveEntry> ScanSaves();

// The lowest slot number without a save file; nullopt when all 1000 are taken.
std::optional<int> FreeSlotNumber();

// Deletes a save and its map picture; false (and the reason) when the save could
// not be deleted.
bool DeleteSave(const std::string& save_path, std::string* error = nullptr);

// The map picture of a save: `screen` shrunk to 130 × 100.
void MakeSaveThumbnail(const TABitmap& screen, TABitmap& thumbnail);
