/*
 * Names the shared colours, so that pictures drawn by different sources match and a change of
 * shade is made in one place.
 */
#pragma once
// The kit's one palette: olive, khaki, steel and parchment with a few accents.

#include "tools/artgen/canvas.h"

namespace artgen::pal {

// Being inline, each constant is one object shared by all sources that include the header, with no
// separate definition needed.
inline const Colour kInk = Hex(0x23241c);
inline const Colour kOliveDark = Hex(0x343a26);
inline const Colour kOlive = Hex(0x566040);
inline const Colour kOliveLight = Hex(0x7f8a5e);
inline const Colour kKhaki = Hex(0xc4b27e);
inline const Colour kKhakiDark = Hex(0x8c7d52);
inline const Colour kSteelDark = Hex(0x343d44);
inline const Colour kSteel = Hex(0x5c6870);
inline const Colour kSteelLight = Hex(0x93a0a6);
inline const Colour kParchment = Hex(0xe9ddb9);
inline const Colour kParchmentDark = Hex(0xcdbd92);
inline const Colour kGold = Hex(0xd2ad52);
inline const Colour kRed = Hex(0xa33226);
inline const Colour kGreyFace = Hex(0x77786f);
inline const Colour kGreyText = Hex(0xa4a496);

}  // namespace artgen::pal
