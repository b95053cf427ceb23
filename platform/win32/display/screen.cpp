// The screen: composition of the top-level windows' backing surfaces in z-order (the topmost band
// last), the cursor on top, and the backend that shows the result.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "display/display.h"
#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::display {
namespace {

struct ScreenState {
  std::vector<uint32_t> pixels;
  int width = 1024;
  int height = 768;
  std::unique_ptr<Backend> backend;
};

ScreenState& State() {
  static ScreenState* state = new ScreenState;
  return *state;
}

std::atomic<bool> g_dirty{true};

class ScreenTarget : public gdi::DeviceTarget {
 public:
  gdi::Surface surface() override { return Screen(); }
  gdi::Region visible() override { return gdi::Region(Screen().Bounds()); }
};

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

void DrawCursor(const gdi::Surface& s) {
  if (wm::CursorHidden()) return;
  const int shape = wm::CursorShape(wm::CurrentCursor());  // none set: the arrow
  const char* const* rows = kArrow;
  int count = static_cast<int>(std::size(kArrow));
  POINT hot{0, 0};
  if (shape == 32513) {
    rows = kIBeam;
    count = static_cast<int>(std::size(kIBeam));
    hot = POINT{3, 7};
  } else if (shape == 32649) {
    rows = kHand;
    count = static_cast<int>(std::size(kHand));
    hot = POINT{5, 0};
  }
  POINT pt;
  GetCursorPos(&pt);
  for (int y = 0; y < count; ++y)
    for (int x = 0; rows[y][x]; ++x) {
      const int px = pt.x - hot.x + x, py = pt.y - hot.y + y;
      if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
      if (rows[y][x] == '#') s.Row(py)[px] = gdi::kBlack;
      if (rows[y][x] == '.') s.Row(py)[px] = gdi::kWhite;
    }
}

// Each pixel is written once: row by row, the windows from the top of the z-order down fill what
// the windows above them left open, and the desktop colour fills the rest.
void Compose() {
  const gdi::Surface s = Screen();
  const uint32_t desktop = gdi::ToPixel(GetSysColor(COLOR_BACKGROUND));
  struct Layer {
    const uint32_t* bits;
    ptrdiff_t stride;
    LONG left, top;  // the window's origin on the screen
    RECT on;         // the part of the screen it covers
  };
  std::lock_guard<std::recursive_mutex> guard(wm::Lock());
  std::vector<Layer> layers;
  for (wm::Window* w : wm::TopLevels()) {
    if (!w->Visible() || w->destroying) continue;
    const gdi::Surface b = wm::BackingOf(w);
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

gdi::Surface Screen() {
  ScreenState& st = State();
  if (st.pixels.empty()) st.pixels.assign(static_cast<size_t>(st.width) * static_cast<size_t>(st.height), 0);
  gdi::Surface s;
  s.bits = st.pixels.data();
  s.width = st.width;
  s.height = st.height;
  s.stride = st.width;
  return s;
}

void SetBackend(std::unique_ptr<Backend> backend) {
  State().backend = std::move(backend);
  g_dirty = true;
}

Backend* CurrentBackend() { return State().backend.get(); }

HDC ScreenDc() { return gdi::NewDeviceDc(std::make_shared<ScreenTarget>(), POINT{0, 0}); }

}  // namespace vp::display

namespace vp::wm {

void MarkScreenDirty() { vp::display::g_dirty = true; }

void ComposeIfDirty() {
  if (!vp::display::g_dirty.exchange(false)) return;
  vp::display::Compose();
  if (vp::display::Backend* b = vp::display::CurrentBackend()) b->Present(vp::display::Screen());
}

}  // namespace vp::wm

extern "C" {

BOOL WINAPI VpSetScreenSize(int cx, int cy) {
  if (cx <= 0 || cy <= 0 || cx > 8192 || cy > 8192) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(vp::wm::Lock());
  vp::display::ScreenState& st = vp::display::State();
  st.width = cx;
  st.height = cy;
  st.pixels.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy), 0);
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
