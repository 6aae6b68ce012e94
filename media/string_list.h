#pragma once
// TStringList: a list of text lines (Shift-JIS bytes, never converted).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
  public:
    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList&) = default;
    TStringList& operator=(const TStringList&) = default;
    TStringList(TStringList&&) noexcept = default;
    TStringList& operator=(TStringList&&) noexcept = default;

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    const std::string& operator[](int i) const { return lines_[static_cast<size_t>(i)]; }
    std::string& operator[](int i) { return lines_[static_cast<size_t>(i)]; }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    void Clear() { lines_.clear(); }
    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>& Lines() { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

    // Replaces the lines with those of `text`, split at CR LF, CR or LF. A final
    // line break does not start another line.
    void SetText(std::string_view text);
    // The lines joined, each followed by CR LF.
    std::string Text() const;

  private:
    std::vector<std::string> lines_;
};
