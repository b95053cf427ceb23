// The arrow glyph of the classic scroll, spin and drop-down buttons. Not part of the API.
#pragma once

#include "windows.h"

namespace vp::wm::controls {

enum class ArrowDirection { kUp, kDown, kLeft, kRight };

// A filled triangle centred in box, sized to it, in the button text colour (or, when disabled,
// in the grey of disabled text with the white relief below it).
void DrawArrowGlyph(HDC dc, const RECT& box, ArrowDirection direction, bool enabled);

}  // namespace vp::wm::controls
