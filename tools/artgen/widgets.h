#pragma once
// The kit's interface elements: framed, bevelled panels and dialogs on parchment,
// buttons in their four states, tabs, slider tracks and list rows.

#include <string>

#include "tools/artgen/canvas.h"

namespace artgen {

enum class ButtonState { kNormal, kHover, kPressed, kDisabled };

// Olive frame, bevel and a parchment field (a dark field for panels the game writes
// white text on); `caption` (may be empty) in a title bar.
void DrawPanel(Canvas& c, int x0, int y0, int x1, int y1, bool dark = false);
void DrawDialog(Canvas& c, int x0, int y0, int x1, int y1, const std::string& caption,
                bool dark = false);
// The face of a button cell; the content (label or pictogram) is drawn by the caller
// in the colour ButtonInk gives, shifted by ButtonShift.
void DrawButtonFace(Canvas& c, int x0, int y0, int x1, int y1, ButtonState state,
                    bool rounded = false);
Colour ButtonInk(ButtonState state);
int ButtonShift(ButtonState state);
void DrawButton(Canvas& c, int x0, int y0, int x1, int y1, ButtonState state,
                const std::string& label, bool rounded = false);
void DrawTab(Canvas& c, int x0, int y0, int x1, int y1, ButtonState state,
             const std::string& label);
void DrawTrack(Canvas& c, int x0, int y0, int x1, int y1);
void DrawRow(Canvas& c, int x0, int y0, int x1, int y1, bool alternate);
// A sunken parchment field (for values and slots).
void DrawWell(Canvas& c, int x0, int y0, int x1, int y1);

}  // namespace artgen
