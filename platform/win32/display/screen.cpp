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
    "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#",
    "#.....####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      ##",
};
const char* const kIBeam[] = {
    "### ###", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "   #", "   #",
    "   #", "   #", "   #", "   #", "### ###",
};
const char* const kHand[] = {
    "     ##", "    #..#", "    #..#", "    #..#", "    #..###", "    #..#..###", " ## #..#..#..##",
    "#..##..#..#..#.#", "#...#........#.#", " #..#..........#", "  #............#", "  #...........#",
    "   #..........#", "    #........#", "    #........#", "    ##########",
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

void Compose() {
  const gdi::Surface s = Screen();
  std::fill_n(s.bits, static_cast<size_t>(s.width) * static_cast<size_t>(s.height),
              gdi::ToPixel(GetSysColor(COLOR_BACKGROUND)));
  std::lock_guard<std::recursive_mutex> guard(wm::Lock());
  const std::vector<wm::Window*>& tops = wm::TopLevels();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    wm::Window* w = *it;
    if (!w->Visible() || w->destroying) continue;
    const gdi::Surface b = wm::BackingOf(w);
    const RECT on = gdi::Intersect(RECT{w->rect.left, w->rect.top, w->rect.left + b.width, w->rect.top + b.height},
                                   s.Bounds());
    for (LONG y = on.top; y < on.bottom; ++y)
      std::memcpy(s.Row(y) + on.left, b.Row(y - w->rect.top) + (on.left - w->rect.left),
                  static_cast<size_t>(on.right - on.left) * 4);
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
