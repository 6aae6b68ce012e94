#pragma once
// Already-read tracking of the script language.
//
// ReadLabels lists the labels reached by GOTO (upper case, in the order first
// reached). It lives for the whole run, is never cleared by the interpreter, and is
// kept across runs at the end of the settings file as its Text(), one label per line.
// ReadText means that the text after the last GOTO was already read: scene commands
// that wait or animate then finish at once.

#include <string_view>

#include "media/string_list.h"

extern TStringList ReadLabels;
extern bool ReadText;

// True when Label is listed (labels are stored upper-cased, so compared exactly).
bool ReadLabelsContain(std::string_view label);
