#pragma once
// The message line list of a scene: one entry per line, five columns separated by
// TAB characters (number, character picture, voice, options, text). Lines of one
// message share a number; a line numbered -1 ends the list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// At most this many lines are indexed; later lines are dropped with a log line.
constexpr int kMessageLineLimit = 8192;
constexpr int kLineListEnd = -1;

// A character picture change: slot 1..3 and the picture number; Slot 0 = no change.
struct TLinePicture {
    int Slot = 0;
    int32_t Picture = 0;
};

// The five columns of one line. Missing columns read as empty; a voice of "-"
// reads as no voice.
struct TMessageLine {
    std::string Number;
    std::string Picture;
    std::string Voice;
    std::string Options;
    std::string Text;
};

TMessageLine SplitMessageLine(std::string_view line);
// "2:10005", "*1:3" … A picture column that is empty, malformed, names both 0, or a slot
// outside 1..3 changes nothing.
TLinePicture ParseLinePicture(std::string_view choice);
// The options ask for a screenshot with "@SS"; its name is the option text from the
// fifth character on.
bool WantsScreenshot(std::string_view options);
std::string ScreenshotNameOf(std::string_view options);

class TMessageLineList {
  public:
    // Replaces the lines; numbers are column 1 as an integer (0 when not a number).
    void Assign(std::vector<std::string> lines);
    void Clear();

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Line(int index) const { return lines_[static_cast<size_t>(index)]; }
    int32_t Number(int index) const { return numbers_[static_cast<size_t>(index)]; }
    // The first index whose number is `number`; -1 when the list ends (a line
    // numbered -1, or its last line) before one is found.
    int Find(int32_t number) const;

  private:
    std::vector<std::string> lines_;
    std::vector<int32_t> numbers_;
};
