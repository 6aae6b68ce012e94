/*
 * Turns a character drawing of an arrow into the pointer picture, one pixel per character.
 */
#include "shell/cursor_picture.h"

#include <array>
#include <string_view>

namespace {
// '#' outline, '.' fill, ' ' see-through. The tip is the hot spot.
constexpr std::array<std::string_view, 19> kArrow = {
    "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ",
    "#....#      ", "#.....#     ", "#......#    ", "#.......#   ", "#........#  ",
    "#.........# ", "#......#####", "#...#..#    ", "#..##..#    ", "#.#  #..#   ",
    "##   #..#   ", "#     #..#  ", "      #..#  ", "       ##   ",
};
}  // namespace

TCursorPicture GameCursorPicture() {
    TCursorPicture cursor;
    // The width comes from the first row, so all 19 rows must keep its 12 characters; a shorter
    // one would be indexed past its end.
    cursor.Picture.SetSize(static_cast<int>(kArrow[0].size()), static_cast<int>(kArrow.size()));
    for (int y = 0; y < cursor.Picture.Height(); ++y)
        for (int x = 0; x < cursor.Picture.Width(); ++x) {
            const char c = kArrow[y][x];
            cursor.Picture.SetPixel(x, y,
                                    c == '#'   ? MakePixel(0, 0, 0)
                                    : c == '.' ? MakePixel(255, 255, 255)
                                               : MakePixel(0, 0, 0, 255));
        }
    // HotX and HotY stay 0, which is the tip in the top left corner.
    return cursor;
}
