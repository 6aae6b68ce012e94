#include "script/read_labels.h"

#include "script/script_text.h"

TReadLabelList ReadLabels;
bool ReadText = false;

bool TReadLabelList::Contains(std::string_view label) const {
    return index_.count(std::string(label)) != 0;
}

void TReadLabelList::Add(std::string_view label) {
    if (index_.emplace(label).second) labels_.emplace_back(label);
}

std::string TReadLabelList::ToText() const {
    std::string text;
    for (const std::string& label : labels_) {
        text += label;
        text += "\r\n";
    }
    return text;
}

void TReadLabelList::FromText(std::string_view text) {
    labels_.clear();
    index_.clear();
    for (const std::string& line : SplitTextLines(text))
        if (!line.empty()) Add(line);
}
