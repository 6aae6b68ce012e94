#pragma once
// Already-read tracking of the script language.
//
// ReadLabels lists the labels reached by GOTO (upper case, in the order first
// reached). It lives for the whole run, is never cleared, and is kept across runs at
// the end of the settings file as text, one label per line. ReadText means that the
// text after the last GOTO was already read: scene commands that wait or animate then
// finish at once.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class TReadLabelList {
  public:
    bool Contains(std::string_view label) const;
    void Add(std::string_view label);  // no effect when already listed
    const std::vector<std::string>& Labels() const { return labels_; }
    size_t Count() const { return labels_.size(); }

    // The settings-file form: each label followed by CR LF.
    std::string ToText() const;
    // Replaces the list with the labels of the settings-file form (empty lines skipped).
    void FromText(std::string_view text);

  private:
    std::vector<std::string> labels_;
    std::unordered_set<std::string> index_;
};

extern TReadLabelList ReadLabels;
extern bool ReadText;
