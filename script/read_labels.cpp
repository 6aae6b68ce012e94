/*
 * Holds the read labels and finds one by linear search.
 */
#include "script/read_labels.h"

#include <algorithm>

TStringList ReadLabels;
bool ReadText = false;

bool ReadLabelsContain(std::string_view label) {
    return std::find(ReadLabels.begin(), ReadLabels.end(), label) != ReadLabels.end();
}
