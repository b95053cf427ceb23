// The compositor: the top-level windows' backing surfaces onto the screen in z-order (the topmost
// band first in the list, so on top), the desktop colour where no window is, the cursor on top.
//
// Only what changed is composed: the rectangles that drawing on a window DC may have touched
// (reported by the DC), and where the layout of the windows changed. The layout (each window's
// place and the part of the screen it shows) is kept between compositions; each one compares it
// with the window tree, and where it differs, the parts of the screen that now show something
// else are composed too: a window that moved or was resized all it showed before and shows now,
// any other window what it newly shows or no longer shows.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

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

// Where a mask lies on the screen with its hot spot at pt.
RECT MaskRect(const CursorMask& mask, POINT pt) {
  LONG width = 0;
  for (int y = 0; y < mask.count; ++y) width = std::max(width, static_cast<LONG>(std::strlen(mask.rows[y])));
  const LONG left = pt.x - mask.hot.x, top = pt.y - mask.hot.y;
  return RECT{left, top, left + width, top + mask.count};
}

void DrawCursor(const gdi::Surface& s, const CursorMask& mask, POINT pt) {
  for (int y = 0; y < mask.count; ++y)
    for (int x = 0; mask.rows[y][x]; ++x) {
      const int px = pt.x - mask.hot.x + x, py = pt.y - mask.hot.y + y;
      if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
      if (mask.rows[y][x] == '#') s.Row(py)[px] = gdi::kBlack;
      if (mask.rows[y][x] == '.') s.Row(py)[px] = gdi::kWhite;
    }
}

// A top-level window as the screen shows it.
struct Layer {
  HWND hwnd = nullptr;
  RECT extent{};        // its backing surface's place on the screen
  gdi::Region visible;  // what of the screen it shows: inside the screen, under no window above it
  RECT visibleBox{};
};

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What the compositor keeps between compositions. The damage has a lock of its own, under which
// nothing else is taken, so that any thread may add to it holding any lock; the rest belongs to
// the window lock.
struct Compositor {
  std::mutex damageLock;
  std::vector<RECT> damage;  // screen coordinates
  bool whole = true;         // every pixel, from scratch

  std::vector<RECT> taken;    // the damage a composition works on; its room goes back to damage
  std::vector<Layer> layers;  // z-order: front is the top
  std::vector<Layer> next;    // the layout being compared with it
  gdi::Region desktop;        // what no window covers
  RECT screen{};              // the screen's bounds when the layout was made
  RECT cursor{};              // where the cursor was drawn, inside the screen; empty: nowhere
  const CursorMask* cursorMask = nullptr;
};

Compositor& State() {
  static Compositor* compositor = new Compositor;
  return *compositor;
}

std::atomic<bool> g_dirty{true};
std::atomic<unsigned> g_compositions{0};

// The visible top-level windows that reach the screen, top first.
void CollectLayers(const RECT& screen, std::vector<Layer>& out) {
  out.clear();
  for (Window* w : TopLevels()) {
    if (!w->Visible() || w->destroying) continue;
    const gdi::Surface b = BackingOf(w);
    const RECT extent{w->rect.left, w->rect.top, w->rect.left + b.width, w->rect.top + b.height};
    if (gdi::RectEmpty(gdi::Intersect(extent, screen))) continue;
    Layer& layer = out.emplace_back();
    layer.hwnd = w->handle;
    layer.extent = extent;
  }
}

bool SameLayout(const std::vector<Layer>& a, const std::vector<Layer>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].hwnd != b[i].hwnd || !Same(a[i].extent, b[i].extent)) return false;
  return true;
}

// The union of rectangles, joined in pairs, then pairs of pairs: each rectangle takes part in
// a logarithmic number of joins, not in one per rectangle after it.
gdi::Region UnionOf(const RECT* rects, size_t count) {
  if (count == 0) return gdi::Region();
  if (count == 1) return gdi::Region(rects[0]);
  const size_t half = count / 2;
  return gdi::Region::Combine(UnionOf(rects, half), UnionOf(rects + half, count - half), RGN_OR);
}

// Each layer's visible part: its extent without the layers above it that overlap it; and the
// desktop: the screen without them all.
void Stack(std::vector<Layer>& layers, const RECT& screen, gdi::Region& desktop) {
  std::vector<RECT> on, above;
  on.reserve(layers.size());
  for (const Layer& l : layers) on.push_back(gdi::Intersect(l.extent, screen));
  for (size_t i = 0; i < layers.size(); ++i) {
    above.clear();
    for (size_t j = 0; j < i; ++j) {
      const RECT overlap = gdi::Intersect(on[j], on[i]);
      if (!gdi::RectEmpty(overlap)) above.push_back(overlap);
    }
    gdi::Region visible(on[i]);
    if (!above.empty()) visible = gdi::Region::Combine(visible, UnionOf(above.data(), above.size()), RGN_DIFF);
    layers[i].visible = std::move(visible);
    layers[i].visibleBox = layers[i].visible.Box();
  }
  desktop = gdi::Region::Combine(gdi::Region(screen), UnionOf(on.data(), on.size()), RGN_DIFF);
}

// The layer of a window, looked for first at the index where it was before: most windows keep
// their places in the z-order.
const Layer* Find(const std::vector<Layer>& layers, HWND hwnd, size_t near) {
  if (near < layers.size() && layers[near].hwnd == hwnd) return &layers[near];
  for (const Layer& l : layers)
    if (l.hwnd == hwnd) return &l;
  return nullptr;
}

// The parts of the screen that show something else after a change of the layout. The desktop
// needs no term of its own: where it appears or vanishes, a window's visible part changed.
gdi::Region LayoutDamage(const std::vector<Layer>& before, const std::vector<Layer>& after) {
  gdi::Region damage;
  auto add = [&damage](const gdi::Region& r) { damage = gdi::Region::Combine(damage, r, RGN_OR); };
  for (size_t i = 0; i < before.size(); ++i) {
    const Layer& old = before[i];
    const Layer* now = Find(after, old.hwnd, i);
    if (now && Same(now->extent, old.extent)) {
      if (!(now->visible == old.visible)) add(gdi::Region::Combine(old.visible, now->visible, RGN_XOR));
    } else {
      add(old.visible);
    }
  }
  for (size_t i = 0; i < after.size(); ++i) {
    const Layer& now = after[i];
    const Layer* old = Find(before, now.hwnd, i);
    if (!old || !Same(old->extent, now.extent)) add(now.visible);
  }
  return damage;
}

// The reported rectangles as one region inside the screen. Many small ones become their bounding
// box, which bounds the cost of joining them.
gdi::Region JoinDamage(const std::vector<RECT>& rects, const RECT& screen) {
  constexpr size_t kMostJoined = 32;
  if (rects.size() > kMostJoined) {
    RECT box{};
    for (const RECT& r : rects) UnionRect(&box, &box, &r);
    return gdi::Region(gdi::Intersect(box, screen));
  }
  gdi::Region joined;
  for (const RECT& r : rects) {
    const RECT in = gdi::Intersect(r, screen);
    if (gdi::RectEmpty(in)) continue;
    joined = joined.Empty() ? gdi::Region(in) : gdi::Region::Combine(joined, gdi::Region(in), RGN_OR);
  }
  return joined;
}

void CopyRect(const gdi::Surface& to, const gdi::Surface& from, POINT fromOrigin, const RECT& r) {
  const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
  for (LONG y = r.top; y < r.bottom; ++y)
    std::memcpy(to.Row(y) + r.left, from.Row(y - fromOrigin.y) + (r.left - fromOrigin.x), bytes);
}

// The parts of a region inside the damage.
template <class Fn>
void ForEachDamagedPart(const gdi::Region& region, const gdi::Region& damage, Fn&& fn) {
  if (region.Rects().size() == 1 && damage.Rects().size() == 1) {
    const RECT r = gdi::Intersect(region.Rects()[0], damage.Rects()[0]);
    if (!gdi::RectEmpty(r)) fn(r);
    return;
  }
  const gdi::Region parts = gdi::Region::Combine(region, damage, RGN_AND);
  for (const RECT& r : parts.Rects()) fn(r);
}

// Composes the damaged parts of the screen and returns them. Call with the window lock held.
gdi::Region Compose(Compositor& c) {
  const gdi::Surface s = display::Screen();
  const RECT screen = s.Bounds();
  ++g_compositions;
  bool whole = false;
  c.taken.clear();
  {
    std::lock_guard<std::mutex> guard(c.damageLock);
    c.taken.swap(c.damage);
    whole = c.whole || !Same(screen, c.screen);
    c.whole = false;
  }
  gdi::Region damage = whole ? gdi::Region(screen) : JoinDamage(c.taken, screen);
  CollectLayers(screen, c.next);
  if (whole || !SameLayout(c.next, c.layers)) {
    Stack(c.next, screen, c.desktop);
    if (!whole) damage = gdi::Region::Combine(damage, LayoutDamage(c.layers, c.next), RGN_OR);
    c.layers.swap(c.next);
    c.screen = screen;
  }
  // The cursor: where it was and where it is now, when it moved, changed or came or went.
  const CursorMask* mask = CursorHidden() ? nullptr : &MaskOf(CursorShape(CurrentCursor()));
  POINT pt{};
  GetCursorPos(&pt);
  const RECT cursor = mask ? gdi::Intersect(MaskRect(*mask, pt), screen) : RECT{};
  if (whole) {
    c.cursor = RECT{};
  } else if (mask != c.cursorMask || !Same(cursor, c.cursor)) {
    for (const RECT& r : {c.cursor, cursor})
      if (!gdi::RectEmpty(r)) damage = gdi::Region::Combine(damage, gdi::Region(r), RGN_OR);
  }
  c.cursor = cursor;
  c.cursorMask = mask;
  if (damage.Empty()) return damage;

  const RECT box = damage.Box();
  for (const Layer& l : c.layers) {
    if (gdi::RectEmpty(gdi::Intersect(l.visibleBox, box))) continue;
    Window* w = wm::Find(l.hwnd);
    if (!w) continue;  // gone without a composition since: the layout of the next one differs
    const gdi::Surface backing = BackingOf(w);
    ForEachDamagedPart(l.visible, damage, [&](const RECT& r) {
      CopyRect(s, backing, POINT{l.extent.left, l.extent.top}, r);
    });
  }
  const uint32_t desktop = gdi::ToPixel(GetSysColor(COLOR_BACKGROUND));
  ForEachDamagedPart(c.desktop, damage, [&](const RECT& r) {
    for (LONG y = r.top; y < r.bottom; ++y) gdi::FillPixels(s.Row(y) + r.left, r.right - r.left, desktop);
  });
  // Drawn again whole where any of it was composed: the rest of it is on the screen already.
  if (mask && damage.Intersects(cursor)) DrawCursor(s, *mask, pt);
  return damage;
}

}  // namespace

void MarkScreenDirty() { g_dirty = true; }

void AddScreenDamage(const RECT& rect) {
  if (gdi::RectEmpty(rect)) return;
  Compositor& c = State();
  {
    std::lock_guard<std::mutex> guard(c.damageLock);
    c.damage.push_back(rect);
  }
  g_dirty = true;
}

void DamageWholeScreen() {
  Compositor& c = State();
  {
    std::lock_guard<std::mutex> guard(c.damageLock);
    c.whole = true;
    c.damage.clear();
  }
  g_dirty = true;
}

unsigned CompositionCount() { return g_compositions.load(std::memory_order_relaxed); }

void ComposeIfDirty() {
  if (!g_dirty.exchange(false)) return;
  gdi::Region damage;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    damage = Compose(State());
  }
  if (damage.Empty()) return;
  if (display::Backend* b = display::CurrentBackend()) b->Present(display::Screen(), damage.Rects());
}

}  // namespace vp::wm

extern "C" {

BOOL WINAPI VpSetScreenSize(int cx, int cy) {
  std::lock_guard<std::recursive_mutex> guard(vp::wm::Lock());
  if (!vp::display::ResizeScreen(cx, cy)) return FALSE;
  vp::wm::DamageWholeScreen();
  return TRUE;
}

BOOL WINAPI VpComposeScreen(void) {
  vp::wm::MarkScreenDirty();
  vp::wm::ComposeIfDirty();
  return TRUE;
}

BOOL WINAPI VpRecomposeScreen(void) {
  vp::wm::DamageWholeScreen();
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
