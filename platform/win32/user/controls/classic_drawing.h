// Drawing shared by the button and static controls in the classic look: captions placed by their
// DT_ alignment (multi-line ones too), the embossed or greyed text of disabled controls, etched
// edges and the dotted focus rectangle. Not part of the API.
#pragma once

#include "user/window_internal.h"

namespace vp::wm::controls {

enum class Disabled { kEmbossed, kGrayText };

// Draws text in r with the DC's font, colours and background mode. The horizontal (DT_LEFT,
// DT_CENTER, DT_RIGHT) and vertical (DT_TOP, DT_VCENTER, DT_BOTTOM) alignment hold for wrapped
// text too. A disabled caption is drawn embossed or in COLOR_GRAYTEXT. Returns the text's box.
RECT DrawCaption(HDC dc, const std::string& text, const RECT& r, UINT format, bool enabled,
                 Disabled look = Disabled::kEmbossed);

// Where DrawCaption puts the text, without drawing it.
RECT CaptionBounds(HDC dc, const std::string& text, const RECT& r, UINT format);

// The etched edge (a shadow line with a highlight line inside it) on the chosen sides of r.
enum EdgeSides : UINT { kEdgeTop = 1, kEdgeBottom = 2, kEdgeLeft = 4, kEdgeRight = 8, kEdgeAll = 15 };
void DrawEtchedEdges(HDC dc, const RECT& r, UINT sides);

// A focus rectangle: every other pixel of r's outline inverted.
void DrawFocusDots(HDC dc, const RECT& r);

// The window's text, byte for byte.
std::string WindowText(HWND hwnd);

}  // namespace vp::wm::controls
