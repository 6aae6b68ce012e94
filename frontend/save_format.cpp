/*
 * Turns a save image into one flat string of bytes and back. SerializeSaveImage and ParseSaveImage
 * walk the same blocks in the same order, so a block added or moved in one must follow in the
 * other and in the fixed size. Two counts in the game state record tell where the installations
 * and units end; whatever follows the last fixed block is turn history. The parser proves the
 * length before it reads the blocks that depend on it.
 */
#include "frontend/save_format.h"

#include <cstdio>
#include <cstring>

size_t SaveFileSize(size_t insts, size_t units, size_t history_records) {
    return kSaveFixedSize + insts * kSaveInstSize + units * kSaveUnitSize +
           history_records * kSaveHistoryRecordSize;
}

std::unique_ptr<TSaveImage> NewSaveImage() {
    return std::make_unique<TSaveImage>();
}

namespace {

template <typename T>
void Put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Does no bounds check: the caller must already know that sizeof(T) bytes remain at the offset.
template <typename T>
void Take(std::string_view bytes, size_t& at, T& value) {
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
}

}  // namespace

// The counts inside GameState are written as they stand, so they must already equal the sizes of
// Insts and Units, or the parser will misplace every later block.
std::string SerializeSaveImage(const TSaveImage& image) {
    std::string out;
    // Only a capacity hint; the extra record covers a history size that the division rounds down.
    out.reserve(SaveFileSize(image.Insts.size(), image.Units.size(),
                             image.History.size() / kSaveHistoryRecordSize + 1));
    Put(out, image.Header);
    Put(out, image.GameState);
    Put(out, image.Scene);
    Put(out, image.Vars);
    Put(out, image.Areas);
    Put(out, image.Camps);
    Put(out, image.Arms);
    for (const TInstRec& inst : image.Insts) Put(out, inst);
    for (const TButaiRec& unit : image.Units) Put(out, unit);
    Put(out, image.CondResults);
    Put(out, image.IfLines);
    out.append(reinterpret_cast<const char*>(image.History.data()), image.History.size());
    return out;
}

// Checks the length alone; whether the version fits is a separate question for HasProgramVersion.
std::optional<TSaveHeader> ParseSaveHeader(std::string_view bytes) {
    if (bytes.size() < sizeof(TSaveHeader)) return std::nullopt;
    TSaveHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

// Returns nullopt on success and the reason on refusal, in which case the image may be partly
// filled.
std::optional<std::string> ParseSaveImage(std::string_view bytes, TSaveImage& image) {
    const size_t size = bytes.size();
    if (size < kSaveFixedSize) {
        return "the file is too short for a saved game (" + std::to_string(size) +
               " bytes, at least " + std::to_string(kSaveFixedSize) + " expected)";
    }
    size_t at = 0;
    Take(bytes, at, image.Header);
    if (!HasProgramVersion(image.Header)) {
        return "the file is not a saved game of this version (version " +
               VersionString(image.Header) + ", " + ProgramVersionString() + " expected)";
    }
    // Lengths of exactly 36 and 32 still pass.
    if (image.Header.Description.Length > 36 || image.Header.SavedAt.Length > 32)
        return "the header of the file is damaged";
    Take(bytes, at, image.GameState);
    const int32_t insts = image.GameState.SavedInstCount;
    const int32_t units = image.GameState.SavedUnitCount;
    // Negative counts must be refused before the casts to size_t below, where -1 would become a
    // huge number.
    if (insts < 0 || insts > kSaveInstLimit)
        return "the installation count " + std::to_string(insts) + " is impossible";
    if (units < 0 || units > kSaveUnitLimit)
        return "the unit count " + std::to_string(units) + " is impossible";
    // The size with no history is the least this file can have, and it covers every unchecked read
    // that follows.
    const size_t counted = SaveFileSize(static_cast<size_t>(insts), static_cast<size_t>(units), 0);
    if (size < counted) {
        return "the file is truncated (" + std::to_string(size) + " bytes, " +
               std::to_string(insts) + " installations and " + std::to_string(units) +
               " units need " + std::to_string(counted) + ")";
    }
    // The subtraction cannot wrap, since shorter files were refused above. A remainder of zero
    // bytes is valid and gives an empty history.
    if ((size - counted) % kSaveHistoryRecordSize != 0) {
        return "the file size " + std::to_string(size) + " does not fit its counts (" +
               std::to_string(size - counted) + " bytes of turn history are no whole records)";
    }
    Take(bytes, at, image.Scene);
    Take(bytes, at, image.Vars);
    Take(bytes, at, image.Areas);
    Take(bytes, at, image.Camps);
    Take(bytes, at, image.Arms);
    image.Insts.resize(static_cast<size_t>(insts));
    for (TInstRec& inst : image.Insts) Take(bytes, at, inst);
    image.Units.resize(static_cast<size_t>(units));
    for (TButaiRec& unit : image.Units) Take(bytes, at, unit);
    Take(bytes, at, image.CondResults);
    Take(bytes, at, image.IfLines);
    image.History.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
    return std::nullopt;
}

// Versions 1, 2 and 3 give "010203". Two digits is a minimum width, so larger numbers print
// longer; the buffer holds three full ints.
std::string VersionString(const TSaveHeader& header) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d%02d%02d", header.Version1, header.Version2,
                  header.Version3);
    return text;
}

std::string ProgramVersionString() {
    TSaveHeader header{};
    header.Version1 = kSaveVersion1;
    header.Version2 = kSaveVersion2;
    header.Version3 = kSaveVersion3;
    return VersionString(header);
}

// All three numbers must match, so older and newer saves are refused alike.
bool HasProgramVersion(const TSaveHeader& header) {
    return header.Version1 == kSaveVersion1 && header.Version2 == kSaveVersion2 &&
           header.Version3 == kSaveVersion3;
}

std::string HeaderDescription(const TSaveHeader& header) {
    return header.Description.Str();
}

std::string HeaderSavedAt(const TSaveHeader& header) {
    return header.SavedAt.Str();
}
