#pragma once
// The mouse pointer of the game ("ULY_01", cursor number 10): an arrow drawn into a
// picture here, since it is part of the program rather than of the archives.

#include "platform/abitmap.h"

struct TCursorPicture {
    TABitmap Picture;
    int HotX = 0, HotY = 0;
};

TCursorPicture GameCursorPicture();
