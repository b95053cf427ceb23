// The compositor: the top-level windows' backing surfaces onto the screen in z-order (the topmost
// band last), the cursor on top, and the backend shows the result.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

std::atomic<bool> g_dirty{true};

// The system cursors as masks: '#' black, '.' white, anything else leaves the screen as it is.
const char* const kArrow[] = {
    "#",          "##",         "#.#",     "#..#",     "#...#",    "#....#",    "#.....#",   "#......#", "#.......#",
    "#........#", "#.....####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##",
};
const char* const kIBeam[] = {
    "### ###", "   #", "   #", "   #", "   #", "   #", "   #",    "   #",
    "   #",    "   #", "   #", "   #", "   #", "   #", "### ###",
};
const char* const kHand[] = {
    "     ##",          "    #..#",         "    #..#",         "    #..#",
    "    #..###",       "    #..#..###",    " ## #..#..#..##",  "#..##..#..#..#.#",
    "#...#........#.#", " #..#..........#", "  #............#", "  #...........#",
    "   #..........#",  "    #........#",   "    #........#",   "    ##########",
};

struct CursorMask {
  LPCSTR id;
  const char* const* rows;
  int count;
  POINT hot;
};
const CursorMask kCursorMasks[] = {
    {IDC_ARROW, kArrow, static_cast<int>(std::size(kArrow)), POINT{0, 0}},
    {IDC_IBEAM, kIBeam, static_cast<int>(std::size(kIBeam)), POINT{3, 7}},
    {IDC_HAND, kHand, static_cast<int>(std::size(kHand)), POINT{5, 0}},
};

// The mask of a cursor: the system cursor's own, the arrow for every other one and for none.
const CursorMask& MaskOf(LPCSTR shape) {
  for (const CursorMask& mask : kCursorMasks)
    if (mask.id == shape) return mask;
  return kCursorMasks[0];
}

void DrawCursor(const gdi::Surface& s) {
  if (CursorHidden()) return;
  const CursorMask& mask = MaskOf(CursorShape(CurrentCursor()));
  POINT pt;
  GetCursorPos(&pt);
  for (int y = 0; y < mask.count; ++y)
    for (int x = 0; mask.rows[y][x]; ++x) {
      const int px = pt.x - mask.hot.x + x, py = pt.y - mask.hot.y + y;
      if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
      if (mask.rows[y][x] == '#') s.Row(py)[px] = gdi::kBlack;
      if (mask.rows[y][x] == '.') s.Row(py)[px] = gdi::kWhite;
    }
}

// Each pixel is written once: row by row, the windows from the top of the z-order down fill what
// the windows above them left open, and the desktop colour fills the rest.
void Compose() {
  const gdi::Surface s = display::Screen();
  const uint32_t desktop = gdi::ToPixel(GetSysColor(COLOR_BACKGROUND));
  struct Layer {
    const uint32_t* bits;
    ptrdiff_t stride;
    LONG left, top;  // the window's origin on the screen
    RECT on;         // the part of the screen it covers
  };
  std::lock_guard<std::recursive_mutex> guard(Lock());
  std::vector<Layer> layers;
  for (Window* w : TopLevels()) {
    if (!w->Visible() || w->destroying) continue;
    const gdi::Surface b = BackingOf(w);
    const RECT on =
        gdi::Intersect(RECT{w->rect.left, w->rect.top, w->rect.left + b.width, w->rect.top + b.height}, s.Bounds());
    if (on.left < on.right && on.top < on.bottom)
      layers.push_back(Layer{b.bits, b.stride, w->rect.left, w->rect.top, on});
  }
  std::vector<std::pair<LONG, LONG>> open, next;  // the spans of the row not yet written
  for (LONG y = 0; y < s.height; ++y) {
    uint32_t* row = s.Row(y);
    open.assign(1, {0, s.width});
    for (const Layer& l : layers) {
      if (open.empty()) break;
      if (y < l.on.top || y >= l.on.bottom) continue;
      const uint32_t* source = l.bits + (y - l.top) * l.stride;
      next.clear();
      for (const auto& [from, to] : open) {
        const LONG lo = std::max(from, l.on.left), hi = std::min(to, l.on.right);
        if (lo >= hi) {
          next.emplace_back(from, to);
          continue;
        }
        std::memcpy(row + lo, source + (lo - l.left), static_cast<size_t>(hi - lo) * 4);
        if (from < lo) next.emplace_back(from, lo);
        if (hi < to) next.emplace_back(hi, to);
      }
      open.swap(next);
    }
    for (const auto& [from, to] : open) std::fill(row + from, row + to, desktop);
  }
  DrawCursor(s);
}

}  // namespace

void MarkScreenDirty() { g_dirty = true; }

void ComposeIfDirty() {
  if (!g_dirty.exchange(false)) return;
  Compose();
  if (display::Backend* b = display::CurrentBackend()) b->Present(display::Screen());
}

}  // namespace vp::wm

extern "C" {

BOOL WINAPI VpSetScreenSize(int cx, int cy) {
  std::lock_guard<std::recursive_mutex> guard(vp::wm::Lock());
  if (!vp::display::ResizeScreen(cx, cy)) return FALSE;
  vp::wm::MarkScreenDirty();
  return TRUE;
}

BOOL WINAPI VpComposeScreen(void) {
  vp::wm::MarkScreenDirty();
  vp::wm::ComposeIfDirty();
  return TRUE;
}

BOOL WINAPI VpWriteScreenPng(LPCSTR lpszPath) {
  VpComposeScreen();
  HDC dc = vp::display::ScreenDc();
  const BOOL ok = VpWriteDcPng(dc, lpszPath);
  DeleteDC(dc);
  return ok;
}

}  // extern "C"
