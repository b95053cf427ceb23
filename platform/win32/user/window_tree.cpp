// The window registry and tree: lookup, geometry, visible regions, and the tree queries.
#include <algorithm>
#include <unordered_map>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

// Keeps the windows of the process in one registry and answers where each lies, what of it shows
// and which one is under a point. The map owns the Window objects, while topLevels and the child
// lists hold plain pointers, topmost first. Geometry walks up the parent chain from those lists
// and feeds the visible regions, invalidation and hit testing. The internal helpers before
// WindowAtScreenPoint take no lock, whereas the exported queries that look up a handle run under
// Lock(), so a new caller of the helpers has to hold it too.
struct Registry {
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<Window*> topLevels;
  uintptr_t next = 0x20000;
};

// Allocated once and not deleted, so the registry stays usable while other static objects are
// destroyed at process exit.
Registry& State() {
  static Registry* registry = new Registry;
  return *registry;
}

RECT Offset(RECT r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

}  // namespace

// Takes ownership and numbers windows from 0x20000 in steps of 2, so the second one gets 0x20002.
// The handle is copied to h before the move, because w is null afterwards.
HWND NewHandle(std::unique_ptr<Window> w) {
  Registry& r = State();
  const uintptr_t value = r.next;
  r.next += 2;
  w->handle = reinterpret_cast<HWND>(value);
  HWND h = w->handle;
  r.windows.emplace(value, std::move(w));
  return h;
}

// Frees the Window itself. Pointers to it in topLevels or in a parent's children are not touched
// here, so they have to be unlinked separately.
void DeleteHandle(HWND hwnd) { State().windows.erase(reinterpret_cast<uintptr_t>(hwnd)); }

// The pointer holds until DeleteHandle: the map owns windows through unique_ptr, so a rehash does
// not move them. A null or unknown handle gives null.
Window* Find(HWND hwnd) {
  auto& windows = State().windows;
  auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == windows.end() ? nullptr : it->second.get();
}

// Treats a window whose destruction has begun as gone, although Find still returns it until
// DeleteHandle.
Window* FindLive(HWND hwnd) {
  Window* w = Find(hwnd);
  return (w && !w->destroying) ? w : nullptr;
}

std::vector<Window*>& TopLevels() { return State().topLevels; }

LONG LiveWindowCount() { return static_cast<LONG>(State().windows.size()); }

// Follows parents, not owners, so an owned popup is its own top level. Null gives null.
Window* TopLevelOf(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

// Thickness of the frame on each side, the distance from the window rectangle to the client area.
// A captioned window with WS_THICKFRAME and WS_EX_CLIENTEDGE gets 4 + 2 = 6 on each side, and 6 +
// 19 = 25 at the top.
RECT FrameInsets(DWORD style, DWORD exStyle) {
  int edge = 0;
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so it needs the comparison; a
  // plain bit test would also accept a window with only a border.
  if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    edge = (style & WS_THICKFRAME) ? 4 : 3;
  } else if (style & WS_THICKFRAME) {
    edge = 4;
  } else if (style & WS_BORDER) {
    edge = 1;
  }
  if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
  if (exStyle & WS_EX_STATICEDGE) edge += 1;
  RECT insets{edge, edge, edge, edge};
  if ((style & WS_CAPTION) == WS_CAPTION) insets.top += GetSystemMetrics(SM_CYCAPTION);
  return insets;
}

// Recurses with ClientOriginOnScreen up to the top level, since a child's rect is relative to its
// parent's client area. With a top level at (100, 50) and insets of 3 left and 22 top, a child at
// (10, 10) lands at (113, 82).
POINT WindowOriginOnScreen(const Window* w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->parent) {
    const POINT c = ClientOriginOnScreen(w->parent);
    p.x += c.x;
    p.y += c.y;
  }
  return p;
}

POINT ClientOriginOnScreen(const Window* w) {
  POINT p = WindowOriginOnScreen(w);
  return POINT{p.x + w->insets.left, p.y + w->insets.top};
}

// Surface coordinates start at the outer corner of the top-level window, frame included, so a top
// level itself gives (0, 0) and moving it leaves its children's surface positions unchanged.
POINT WindowOriginOnSurface(const Window* w) {
  const POINT p = WindowOriginOnScreen(w), top = WindowOriginOnScreen(TopLevelOf(const_cast<Window*>(w)));
  return POINT{p.x - top.x, p.y - top.y};
}

POINT ClientOriginOnSurface(const Window* w) {
  const POINT p = WindowOriginOnSurface(w);
  return POINT{p.x + w->insets.left, p.y + w->insets.top};
}

// One hidden ancestor hides the window. Owners are not consulted.
bool VisibleOnScreen(const Window* w) {
  for (; w; w = w->parent)
    if (!w->Visible()) return false;
  return true;
}

namespace {

// A window may be far larger than anything that can show it; its backing stops at a size that
// still covers the screen from any corner of the window.
int BackingSide(int windowSide, int screenSide) {
  constexpr int kMinLimit = 8192;
  // The lower bound of 1 keeps the backing from being empty for a window of zero size. On a screen
  // 1920 wide the limit is 8192, as 2 * 1920 is less; on one 5000 wide it is 10000.
  return std::clamp(windowSide, 1, std::max(kMinLimit, 2 * screenSide));
}

}  // namespace

// Reallocates only when the clamped size changes. The old pixels are not carried over: the whole
// buffer is filled with the button face colour, so the contents have to be painted again.
void EnsureBacking(Window* top) {
  const int w = BackingSide(top->Width(), GetSystemMetrics(SM_CXSCREEN));
  const int h = BackingSide(top->Height(), GetSystemMetrics(SM_CYSCREEN));
  if (top->backingWidth == w && top->backingHeight == h) return;
  top->backing.assign(static_cast<size_t>(w) * static_cast<size_t>(h), gdi::ToPixel(GetSysColor(COLOR_BTNFACE)));
  top->backingWidth = w;
  top->backingHeight = h;
}

// The surface borrows the vector's memory, so it is good only until the backing is resized or the
// window is freed. EnsureBacking has to run first, since it may move the data.
gdi::Surface BackingOf(Window* top) {
  EnsureBacking(top);
  gdi::Surface s;
  s.bits = top->backing.data();
  s.width = top->backingWidth;
  s.height = top->backingHeight;
  s.stride = top->backingWidth;
  return s;
}

// The bounding rectangle in surface coordinates, before overlapping windows are taken off. It is
// empty for a hidden window or one outside an ancestor's client area.
RECT VisibleBox(const Window* w, bool clientOnly) {
  if (!VisibleOnScreen(w)) return RECT{};
  const POINT origin = clientOnly ? ClientOriginOnSurface(w) : WindowOriginOnSurface(w);
  RECT box = Offset(clientOnly ? w->ClientRect() : RECT{0, 0, w->Width(), w->Height()}, origin);
  // Inside every ancestor's client area.
  for (const Window* a = w->parent; a; a = a->parent)
    box = gdi::Intersect(box, Offset(a->ClientRect(), ClientOriginOnSurface(a)));
  return box;
}

// Starts from VisibleBox and subtracts whatever lies on top, all in surface coordinates. Other
// top-level windows are not subtracted, because each draws on a backing of its own.
gdi::Region VisibleRegion(const Window* w, bool clientOnly) {
  gdi::Region region(VisibleBox(w, clientOnly));
  if (region.Empty()) return region;
  // Windows that overlap it come off; most do not, and the region stays one rectangle.
  auto remove = [&region](const Window* other, POINT parentClient) {
    const RECT r = Offset(RECT{0, 0, other->Width(), other->Height()},
                          POINT{parentClient.x + other->rect.left, parentClient.y + other->rect.top});
    // The overlap test comes first to spare the costlier region arithmetic for windows that do not
    // touch.
    if (region.Intersects(r)) region = gdi::Region::Combine(region, gdi::Region(r), RGN_DIFF);
  };
  // Without the visible children (the client area only: children lie in it).
  const POINT client = ClientOriginOnSurface(w);
  for (const Window* c : w->children)
    if (c->Visible()) remove(c, client);
  // Without the siblings above it, and above each of its ancestors, where the window clips its
  // siblings (top-level windows always do).
  for (const Window* a = w; a->parent; a = a->parent) {
    // Skips this level only; a higher ancestor with the style still loses the area under its own
    // siblings.
    if (!(a->style & WS_CLIPSIBLINGS)) continue;
    const POINT parentClient = ClientOriginOnSurface(a->parent);
    for (const Window* s : a->parent->children) {
      // The list runs from the top down, so the windows before a are the ones above it. In the
      // order A, B, C, window C loses A and B, while A loses nothing.
      if (s == a) break;
      if (s->Visible()) remove(s, parentClient);
    }
  }
  return region;
}

// Marks each visible window that meets the surface rectangle for repainting, from the top level
// down. A window that is hidden or outside the rectangle ends the descent, since its children show
// only inside it.
void InvalidateSurfaceArea(Window* top, const RECT& rect) {
  std::vector<Window*> stack{top};
  while (!stack.empty()) {
    Window* w = stack.back();
    stack.pop_back();
    if (!VisibleOnScreen(w)) continue;
    const RECT whole = Offset(RECT{0, 0, w->Width(), w->Height()}, WindowOriginOnSurface(w));
    if (gdi::RectEmpty(gdi::Intersect(whole, rect))) continue;
    const POINT client = ClientOriginOnSurface(w);
    // Update regions are kept in client coordinates. With the client origin at (3, 22), a surface
    // rectangle from (0, 0) to (10, 30) becomes (-3, -22) to (7, 8) and is clipped to (0, 0) to
    // (7, 8).
    RECT inClient = gdi::Intersect(Offset(rect, POINT{-client.x, -client.y}), w->ClientRect());
    if (!gdi::RectEmpty(inClient)) {
      w->update = gdi::Region::Combine(w->update, gdi::Region(inClient), RGN_OR);
      w->erase = true;
    }
    // Set for any overlap with the window, even when the client area is not touched.
    w->frameDirty = true;
    for (Window* c : w->children) stack.push_back(c);
  }
  MarkScreenDirty();
}

}  // namespace vp::wm

using namespace vp::wm;

namespace {

// The child of `parent` under the client point, topmost first; hidden ones are skipped, and so
// are disabled ones unless includeDisabled is set.
Window* ChildAt(Window* parent, POINT client, bool includeDisabled) {
  for (Window* c : parent->children) {
    if (!c->Visible() || (!includeDisabled && !c->Enabled())) continue;
    // Right and bottom edges are excluded, so a point on the edge shared by two adjacent children
    // belongs to just one of them.
    if (client.x >= c->rect.left && client.x < c->rect.right && client.y >= c->rect.top && client.y < c->rect.bottom)
      return c;
  }
  return nullptr;
}

}  // namespace

namespace vp::wm {

namespace {

bool Contains(const Window* w, POINT screen) {
  const POINT o = WindowOriginOnScreen(w);
  return screen.x >= o.x && screen.y >= o.y && screen.x < o.x + w->Width() && screen.y < o.y + w->Height();
}

// The deepest window at the point within w, asking each candidate's WM_NCHITTEST: a window that
// answers HTTRANSPARENT passes the point to the windows below it (its lower siblings, then its
// parent). Null when w and everything in it is transparent there.
Window* HitIn(Window* w, POINT pt, bool sendHitTest, int* hit) {
  // Kept because the WM_NCHITTEST handler may destroy the window; after Send it is looked up again
  // by this handle and w is no longer used.
  const HWND self = w->handle;
  const POINT c = ClientOriginOnScreen(w);
  const RECT client = w->ClientRect();
  const POINT inClient{pt.x - c.x, pt.y - c.y};
  if (PtInRect(&client, inClient)) {
    // A copy, since handlers run during the loop and may add, remove or reorder children, which
    // would invalidate iterators into the original list.
    const std::vector<Window*> children = w->children;
    for (Window* child : children) {
      if (!FindLive(child->handle) || !child->Visible() || !Contains(child, pt)) continue;
      // Leaving the loop also keeps the point from siblings beneath the disabled child.
      if (!child->Enabled()) break;  // a disabled child: the point belongs to its parent
      if (Window* found = HitIn(child, pt, sendHitTest, hit)) return found;
    }
  }
  // Without sendHitTest no window procedure runs and the search is purely geometric: HTCLIENT
  // stands for each answer, so nothing is transparent.
  const int answer = sendHitTest ? static_cast<int>(Send(self, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))) : HTCLIENT;
  if (!FindLive(self) || answer == HTTRANSPARENT) return nullptr;
  *hit = answer;
  return Find(self);
}

}  // namespace

// The list is copied under the lock, which is then taken afresh for each candidate. The first
// visible top level that contains the point decides alone; if HitIn finds nothing there, those
// below it are not tried.
Window* WindowAtScreenPoint(POINT pt, bool sendHitTest, int* hitTest) {
  int hit = HTNOWHERE;
  std::vector<Window*> tops;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    tops = TopLevels();
  }
  for (Window* top : tops) {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (!FindLive(top->handle) || !top->Visible() || !Contains(top, pt)) continue;
    if (!top->Enabled()) return nullptr;  // a disabled window takes no mouse input
    Window* found = HitIn(top, pt, sendHitTest, &hit);
    if (hitTest) *hitTest = found ? hit : HTNOWHERE;
    return found;
  }
  if (hitTest) *hitTest = HTNOWHERE;
  return nullptr;
}

}  // namespace vp::wm

extern "C" {

// A fixed value below 0x20000, where registry handles start. It has no Window behind it, so
// GetAncestor and GetTopWindow deal with it explicitly.
HWND WINAPI GetDesktopWindow(void) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010)); }

BOOL WINAPI IsWindow(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return Find(hWnd) ? TRUE : FALSE;
}

// The walk starts at the parent, so a window is not its own child, and it stops at the first
// ancestor that is not a child window, so ownership does not count.
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* p = Find(hWndParent);
  Window* w = Find(hWnd);
  if (!p || !w) return FALSE;
  for (Window* a = w->IsChild() ? w->parent : nullptr; a; a = a->IsChild() ? a->parent : nullptr)
    if (a == p) return TRUE;
  return FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  return (w && VisibleOnScreen(w)) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  return (w && w->Enabled()) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Relies on each child window having a parent; there is no null check.
  if (w->IsChild()) return w->parent->handle;
  return w->owner ? w->owner->handle : nullptr;  // a popup's parent is its owner
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hwnd);
  if (!w) return nullptr;
  switch (gaFlags) {
    case GA_PARENT:
      return w->parent ? w->parent->handle : GetDesktopWindow();
    case GA_ROOT:
      return TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
      // An owner may itself be a child window, so every step climbs to the owner's top level
      // before looking for the next owner.
      Window* r = TopLevelOf(w);
      while (r->owner) r = TopLevelOf(r->owner);
      return r->handle;
    }
    default:
      return nullptr;
  }
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const std::vector<Window*>& siblings = w->parent ? w->parent->children : TopLevels();
  // The end iterator means that the window is not linked in its list. The next and previous cases
  // test for it before moving, because stepping past the end is undefined.
  auto at = std::find(siblings.begin(), siblings.end(), w);
  switch (uCmd) {
    case GW_CHILD:
      return w->children.empty() ? nullptr : w->children.front()->handle;
    case GW_OWNER:
      return w->owner ? w->owner->handle : nullptr;
    case GW_HWNDFIRST:
      return siblings.empty() ? nullptr : siblings.front()->handle;
    case GW_HWNDLAST:
      return siblings.empty() ? nullptr : siblings.back()->handle;
    case GW_HWNDNEXT:
      return (at == siblings.end() || at + 1 == siblings.end()) ? nullptr : (*(at + 1))->handle;
    case GW_HWNDPREV:
      return (at == siblings.end() || at == siblings.begin()) ? nullptr : (*(at - 1))->handle;
    default:
      return nullptr;
  }
}

HWND WINAPI GetTopWindow(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (!hWnd || hWnd == GetDesktopWindow()) return TopLevels().empty() ? nullptr : TopLevels().front()->handle;
  Window* w = Find(hWnd);
  return (w && !w->children.empty()) ? w->children.front()->handle : nullptr;
}

// Looks at direct children only. When several share an id, the topmost is returned.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hDlg);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (Window* c : w->children)
    if (static_cast<int>(c->id) == nIDDlgItem) return c->handle;
  SetLastError(1421L);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  return (w && w->IsChild()) ? static_cast<int>(w->id) : 0;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpRect) return FALSE;
  const POINT o = WindowOriginOnScreen(w);
  *lpRect = RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpRect) return FALSE;
  *lpRect = w->ClientRect();
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpPoint) return FALSE;
  const POINT o = ClientOriginOnScreen(w);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpPoint) return FALSE;
  const POINT o = ClientOriginOnScreen(w);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

// A null handle stands for the screen, with origin (0, 0). Going from a client area at (103, 72)
// to one at (113, 82) adds -10 to both coordinates of each point.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* from = hWndFrom ? Find(hWndFrom) : nullptr;
  Window* to = hWndTo ? Find(hWndTo) : nullptr;
  if ((hWndFrom && !from) || (hWndTo && !to) || (!lpPoints && cPoints)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const POINT a = from ? ClientOriginOnScreen(from) : POINT{0, 0};
  const POINT b = to ? ClientOriginOnScreen(to) : POINT{0, 0};
  const LONG dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // A result of 0 is also valid, when both origins coincide. Clearing the last error lets the
  // caller tell that from a failure.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WINAPI WindowFromPoint(POINT Point) {
  Window* w = WindowAtScreenPoint(Point, true, nullptr);
  return w ? w->handle : nullptr;
}

// The point is in client coordinates and the search goes one level deep. Disabled children count;
// a point over no child gives the parent itself, and one outside the client area gives null.
HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* p = Find(hWndParent);
  if (!p) return nullptr;
  const RECT client = p->ClientRect();
  if (Point.x < client.left || Point.y < client.top || Point.x >= client.right || Point.y >= client.bottom)
    return nullptr;
  Window* c = ChildAt(p, Point, true);
  return c ? c->handle : p->handle;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w) return 0;
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return w->threadId;
}

// FrameInsets has the border, dialog frame, sizing frame and edge widths 1, 3, 4 and 2 as
// literals, so a change to them here has to be made there too. An index not listed gives 0.
int WINAPI GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN:
      return vp::display::Screen().width;
    case SM_CYSCREEN:
      return vp::display::Screen().height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 16;
    case SM_CYCAPTION:
      return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    default:
      return 0;
  }
}

UINT WINAPI GetDoubleClickTime(void) { return 500; }

BOOL WINAPI MessageBeep(UINT) { return TRUE; }

}  // extern "C"
