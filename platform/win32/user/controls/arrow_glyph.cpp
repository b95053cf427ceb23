/*
 * Draws the arrow as a stack of one-pixel strips, from the widest to the apex, in one pass when
 * enabled and two offset passes when disabled.
 */
#include "user/controls/arrow_glyph.h"

#include <algorithm>

namespace vp::wm::controls {
namespace {

// A triangle of rows (or columns) that shrink by one pixel on each side, apex last.
void Triangle(HDC dc, const RECT& box, ArrowDirection direction, int dx, int dy, HBRUSH brush) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  const bool vertical = direction == ArrowDirection::kUp || direction == ArrowDirection::kDown;
  const int across = vertical ? w : h;
  const int along = vertical ? h : w;
  // A 16 by 16 box pointing down gives min(17 / 3, 14) = 5 rows, 9, 7, 5, 3 and 1 pixels wide; the
  // floor of 1 keeps a dot in tiny boxes.
  const int height = std::max(1, std::min((across + 1) / 3, along - 2));  // rows of the triangle
  const int cx = box.left + w / 2 + dx, cy = box.top + h / 2 + dy;
  for (int i = 0; i < height; ++i) {
    const int half = height - 1 - i;  // the base row is widest
    // Five rows run from -2 to 2 around the centre; up and left subtract this, so their apex lands
    // at the opposite end.
    const int offset = i - height / 2;
    RECT r{};
    switch (direction) {
      case ArrowDirection::kDown:
        r = RECT{cx - half, cy + offset, cx + half + 1, cy + offset + 1};
        break;
      case ArrowDirection::kUp:
        r = RECT{cx - half, cy - offset, cx + half + 1, cy - offset + 1};
        break;
      case ArrowDirection::kRight:
        r = RECT{cx + offset, cy - half, cx + offset + 1, cy + half + 1};
        break;
      case ArrowDirection::kLeft:
        r = RECT{cx - offset, cy - half, cx - offset + 1, cy + half + 1};
        break;
    }
    FillRect(dc, &r, brush);
  }
}

}  // namespace

void DrawArrowGlyph(HDC dc, const RECT& box, ArrowDirection direction, bool enabled) {
  if (enabled) {
    Triangle(dc, box, direction, 0, 0, GetSysColorBrush(COLOR_BTNTEXT));
    return;
  }
  // The highlight must go first: the grey pass then covers the overlap and leaves only its lower
  // right rim.
  Triangle(dc, box, direction, 1, 1, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  Triangle(dc, box, direction, 0, 0, GetSysColorBrush(COLOR_GRAYTEXT));
}

}  // namespace vp::wm::controls
