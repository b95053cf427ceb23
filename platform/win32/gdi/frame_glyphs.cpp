// DrawFrameControl's glyph controls: caption buttons (close, minimise, maximise, restore, help) and
// scroll bar buttons (the four arrows, the combo box's arrow) on a push button's face, the size
// grip, and menu marks (arrow, check, bullet) in black on white, the way a mask is drawn.
#include <algorithm>
#include <cmath>

#include "gdi/frame_control.h"

namespace vp::gdi {
namespace {

void Box(DcObject& dc, LONG l, LONG t, LONG r, LONG b, uint32_t p) { FillDeviceRect(dc, RECT{l, t, r, b}, p); }

// The glyph's square: about half the smaller side of r, centred, moved a pixel down and right
// when the button is pushed.
RECT GlyphSquare(const RECT& r, bool pushed) {
  const LONG side = std::max<LONG>(1, std::min(r.right - r.left, r.bottom - r.top) / 2);
  const LONG left = r.left + (r.right - r.left - side) / 2 + (pushed ? 1 : 0);
  const LONG top = r.top + (r.bottom - r.top - side) / 2 + (pushed ? 1 : 0);
  return RECT{left, top, left + side, top + side};
}

enum class Direction { Up, Down, Left, Right };

// A solid triangle pointing in d, its base across the square.
void Arrow(DcObject& dc, const RECT& g, Direction d, uint32_t ink) {
  const LONG side = g.right - g.left;
  const LONG rows = std::max<LONG>(1, (side + 1) / 2);
  const LONG cx = g.left + (side - 1) / 2, cy = g.top + (side - 1) / 2;
  for (LONG i = 0; i < rows; ++i) {  // from the point to the base
    const LONG along = i - rows / 2;
    switch (d) {
      case Direction::Up:
        Box(dc, cx - i, cy + along, cx + i + 1, cy + along + 1, ink);
        break;
      case Direction::Down:
        Box(dc, cx - i, cy - along, cx + i + 1, cy - along + 1, ink);
        break;
      case Direction::Left:
        Box(dc, cx + along, cy - i, cx + along + 1, cy + i + 1, ink);
        break;
      case Direction::Right:
        Box(dc, cx - along, cy - i, cx - along + 1, cy + i + 1, ink);
        break;
    }
  }
}

void Cross(DcObject& dc, const RECT& g, uint32_t ink) {
  const LONG side = g.right - g.left;
  for (LONG i = 0; i < side; ++i) {
    Box(dc, g.left + i, g.top + i, std::min(g.right, g.left + i + 2), g.top + i + 1, ink);
    Box(dc, std::max(g.left, g.right - i - 2), g.top + i, g.right - i, g.top + i + 1, ink);
  }
}

// A window outline with a thick title bar.
void WindowFrame(DcObject& dc, const RECT& g, uint32_t ink) {
  Box(dc, g.left, g.top, g.right, g.top + 2, ink);
  Box(dc, g.left, g.top, g.left + 1, g.bottom, ink);
  Box(dc, g.right - 1, g.top, g.right, g.bottom, ink);
  Box(dc, g.left, g.bottom - 1, g.right, g.bottom, ink);
}

// "?" from a 5 x 7 pattern, scaled to the square.
void Question(DcObject& dc, const RECT& g, uint32_t ink) {
  static const char* const kRows[] = {".###.", "#...#", "....#", "..##.", "..#..", ".....", "..#.."};
  const double scale = std::max(1.0, (g.bottom - g.top) / 7.0);
  const LONG left = g.left + (g.right - g.left - static_cast<LONG>(std::lround(5 * scale))) / 2;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x)
      if (kRows[y][x] == '#')
        Box(dc, left + std::lround(x * scale), g.top + std::lround(y * scale), left + std::lround((x + 1) * scale),
            g.top + std::lround((y + 1) * scale), ink);
}

void Disc(DcObject& dc, const RECT& g, uint32_t ink) {
  const double c = (g.right - g.left - 1) / 2.0, radius = (g.right - g.left) / 4.0 + 0.5;
  for (LONG y = g.top; y < g.bottom; ++y)
    for (LONG x = g.left; x < g.right; ++x)
      if (std::hypot(x - g.left - c, y - g.top - c) < radius) Box(dc, x, y, x + 1, y + 1, ink);
}

// The glyph of a caption or scroll button; false for a state the type does not know.
bool ButtonGlyph(DcObject& dc, const RECT& g, UINT type, UINT glyph, uint32_t ink) {
  if (type == DFC_SCROLL) {
    static const Direction kArrows[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};
    if (glyph == DFCS_SCROLLCOMBOBOX) glyph = DFCS_SCROLLDOWN;
    if (glyph > DFCS_SCROLLRIGHT) return false;
    Arrow(dc, g, kArrows[glyph], ink);
    return true;
  }
  const LONG side = g.right - g.left;
  switch (glyph) {
    case DFCS_CAPTIONCLOSE:
      Cross(dc, g, ink);
      return true;
    case DFCS_CAPTIONMIN:
      Box(dc, g.left, g.bottom - 2, g.right - side / 3, g.bottom, ink);
      return true;
    case DFCS_CAPTIONMAX:
      WindowFrame(dc, g, ink);
      return true;
    case DFCS_CAPTIONRESTORE: {
      const LONG small = std::max<LONG>(3, side * 2 / 3);
      WindowFrame(dc, RECT{g.right - small, g.top, g.right, g.top + small}, ink);
      const RECT front{g.left, g.bottom - small, g.left + small, g.bottom};
      FillDeviceRect(dc, front, SysPixel(COLOR_BTNFACE));
      WindowFrame(dc, front, ink);
      return true;
    }
    case DFCS_CAPTIONHELP:
      Question(dc, g, ink);
      return true;
    default:
      return false;
  }
}

// A push button with its glyph: in the button text colour, or embossed (highlight under shadow)
// when inactive.
bool GlyphButton(DcObject& dc, const RECT& r, UINT type, UINT state) {
  const UINT glyph = state & 0xFF;
  if (type == DFC_CAPTION ? glyph > DFCS_CAPTIONHELP : glyph > DFCS_SCROLLRIGHT && glyph != DFCS_SCROLLCOMBOBOX)
    return false;
  if (RectEmpty(r)) return true;
  PushButtonFrame(dc, r, state);
  const RECT g = GlyphSquare(r, (state & DFCS_PUSHED) != 0);
  if (!(state & DFCS_INACTIVE)) return ButtonGlyph(dc, g, type, glyph, SysPixel(COLOR_BTNTEXT));
  ButtonGlyph(dc, RECT{g.left + 1, g.top + 1, g.right + 1, g.bottom + 1}, type, glyph, SysPixel(COLOR_3DHILIGHT));
  return ButtonGlyph(dc, g, type, glyph, SysPixel(COLOR_3DSHADOW));
}

// Diagonal ridges in the corner, highlight then shadow; mirrored for a grip at the bottom left.
void SizeGrip(DcObject& dc, const RECT& r, bool left) {
  FillDeviceRect(dc, r, SysPixel(COLOR_BTNFACE));
  const LONG side = std::min(r.right - r.left, r.bottom - r.top);
  for (LONG y = r.bottom - side; y < r.bottom; ++y)
    for (LONG x = left ? r.left : r.right - side; x < (left ? r.left + side : r.right); ++x) {
      const LONG q = (left ? x - r.left : r.right - 1 - x) + (r.bottom - 1 - y);
      if (q >= side - 1 || q % 4 == 0) continue;
      Box(dc, x, y, x + 1, y + 1, SysPixel(q % 4 == 1 ? COLOR_3DHILIGHT : COLOR_3DSHADOW));
    }
}

bool MenuMark(DcObject& dc, const RECT& r, UINT glyph) {
  if (glyph != DFCS_MENUARROW && glyph != DFCS_MENUCHECK && glyph != DFCS_MENUBULLET && glyph != DFCS_MENUARROWRIGHT)
    return false;
  if (RectEmpty(r)) return true;
  FillDeviceRect(dc, r, kWhite);
  const RECT g = GlyphSquare(r, false);
  if (glyph == DFCS_MENUCHECK)
    CheckMark(dc, g, kBlack);
  else if (glyph == DFCS_MENUBULLET)
    Disc(dc, g, kBlack);
  else
    Arrow(dc, g, glyph == DFCS_MENUARROW ? Direction::Right : Direction::Left, kBlack);
  return true;
}

}  // namespace

bool DrawGlyphControl(DcObject& dc, const RECT& r, UINT type, UINT state) {
  switch (type) {
    case DFC_CAPTION:
      return GlyphButton(dc, r, type, state);
    case DFC_SCROLL:
      if ((state & 0xFF) == DFCS_SCROLLSIZEGRIP || (state & 0xFF) == DFCS_SCROLLSIZEGRIPRIGHT) {
        SizeGrip(dc, r, (state & 0xFF) == DFCS_SCROLLSIZEGRIPRIGHT);
        return true;
      }
      return GlyphButton(dc, r, type, state);
    case DFC_MENU:
    case DFC_POPUPMENU:
      return MenuMark(dc, r, state & 0xFF);
    default:
      return false;
  }
}

}  // namespace vp::gdi
