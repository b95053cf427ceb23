// Drawing one line of laid-out characters: the common ground of ExtTextOutA and DrawTextA.
// Callers hold the GDI lock.
#pragma once

#include <vector>

#include "gdi/text/font_instance.h"

namespace vp::gdi::text {

struct PlacedChar {
  char32_t code;
  int advance;             // pixels to the next character
  bool ink = true;         // false for an expanded tab
  bool underline = false;  // the character after an & prefix
};

int WidthOf(const std::vector<PlacedChar>& line);

// Draws the line with the top-left of its cell at device point `origin`: in OPAQUE mode the cell
// (width of the line, height of the font) in the background colour first, then the glyphs, the
// font's underline and strike-out and the prefix underlines in the text colour. Everything is
// clipped to `clip` (device coordinates) when it is given, and always to the DC's clipping.
void DrawLine(DcObject& dc, FontInstance& font, POINT origin, const std::vector<PlacedChar>& line, const RECT* clip);

}  // namespace vp::gdi::text
