// Update regions, WM_PAINT and WM_NCPAINT, BeginPaint and EndPaint, and window DCs. Every
// top-level window has a backing surface on which it and its descendants draw; a window DC may
// touch only the window's visible part of it (children and siblings above excluded).
#include <algorithm>
#include <cstring>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

// Collects the areas of windows that need drawing and turns them into paint messages and DCs.
// Invalidation adds to a window's update region; TakePaintMessage or UpdateWindow later finds that
// pending work and sends WM_NCPAINT or delivers WM_PAINT. BeginPaint then takes the region, clears
// it and hands out a DC restricted to it, which EndPaint releases. Window state is read under
// Lock(), and the blocks that take it end before a message is sent, because a window procedure may
// change or destroy windows.
RECT Offset(RECT r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

// Clips to the client area first: with a 100x50 client, an area of 80,40..120,60 adds only
// 80,40..100,50. An area wholly outside changes nothing, not even the erase flag. Once set, that
// flag survives later calls with erase false.
void Invalidate(Window* w, const gdi::Region& clientArea, bool erase) {
  const gdi::Region inside = gdi::Region::Combine(clientArea, gdi::Region(w->ClientRect()), RGN_AND);
  if (inside.Empty()) return;
  w->update = gdi::Region::Combine(w->update, inside, RGN_OR);
  if (erase) w->erase = true;
}

// Walks depth first, parents before children. Pushing in reverse makes the first entry of each
// list come off the stack first. A window being destroyed is skipped with its whole subtree, but a
// window of another thread still has its children searched. The walk stops when visit returns
// true. The caller must hold Lock(), since raw Window pointers are used.
void ForEachWindowOfThread(DWORD threadId, const std::function<bool(Window*)>& visit) {
  std::vector<Window*> stack(TopLevels().rbegin(), TopLevels().rend());
  while (!stack.empty()) {
    Window* w = stack.back();
    stack.pop_back();
    if (w->destroying) continue;
    if (w->threadId == threadId && visit(w)) return;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
}

bool NeedsFrame(const Window* w) { return w->frameDirty && VisibleOnScreen(w); }
bool NeedsPaint(const Window* w) { return !w->update.Empty() && VisibleOnScreen(w); }

void SendFramePaint(HWND hwnd) {
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    // Cleared before the send, so TakePaintMessage's loop moves on even if the handler paints
    // nothing, and a flag set again by the handler is not lost.
    w->frameDirty = false;
  }
  // A wParam of 1 stands for the whole frame instead of a region handle.
  Send(hwnd, WM_NCPAINT, 1, 0);
}

}  // namespace

WindowTarget::~WindowTarget() {
  // Reports the last damage box again, because a composition may have run between the first report
  // and the final drawing.
  if (reported_) AddScreenDamage(damage_);
}

gdi::Surface WindowTarget::surface() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hwnd_);
  if (!w) return gdi::Surface{};
  // Damage is reported at the first access and again once the composition count has moved, so
  // repeated drawing between two compositions costs one report.
  if (!reported_ || reportedAt_ != CompositionCount()) ReportDamage(w);
  return BackingOf(TopLevelOf(w));
}

void WindowTarget::ReportDamage(const Window* w) {
  RECT box = VisibleBox(w, clientOnly_);
  if (hasRestriction_) box = gdi::Intersect(box, restriction_.Box());
  const Window* top = TopLevelOf(const_cast<Window*>(w));
  // Moves the box from surface to screen coordinates: with the top-level window at 100,50, a box
  // of 10,10..30,30 becomes 110,60..130,80.
  OffsetRect(&box, top->rect.left, top->rect.top);
  reported_ = true;
  reportedAt_ = CompositionCount();
  damage_ = box;
  AddScreenDamage(box);
}

// Worked out from the current window tree on each call, so a DC held for long follows changes in
// what covers its window. A destroyed window gives an empty region.
gdi::Region WindowTarget::visible() {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hwnd_);
  if (!w) return gdi::Region();
  gdi::Region region = VisibleRegion(w, clientOnly_);
  if (hasRestriction_) region = gdi::Region::Combine(region, restriction_, RGN_AND);
  return region;
}

// The target keeps the handle, not a Window pointer, and looks it up at each use, so a DC may
// outlive its window. The drawing origin, however, is fixed here at creation.
HDC MakeWindowDc(HWND hwnd, bool clientOnly) {
  POINT origin{};
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    EnsureBacking(TopLevelOf(w));
    origin = clientOnly ? ClientOriginOnSurface(w) : WindowOriginOnSurface(w);
  }
  return gdi::NewDeviceDc(std::make_shared<WindowTarget>(hwnd, clientOnly), origin);
}

bool HasPaintWork(DWORD threadId) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  bool found = false;
  // The assignment both records the result and ends the walk at the first window with work.
  ForEachWindowOfThread(threadId, [&](Window* w) { return found = NeedsFrame(w) || NeedsPaint(w); });
  return found;
}

// The bool is ignored because retrieving WM_PAINT consumes nothing: the same window is reported
// again until BeginPaint or validation empties its update region.
bool TakePaintMessage(DWORD threadId, HWND filter, bool, MSG* msg) {
  // Frames first, sent at once; then one WM_PAINT for a window whose client area needs it.
  for (;;) {
    // The search starts afresh after each send, since the handler may have altered the window
    // tree.
    HWND frame = nullptr;
    {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      ForEachWindowOfThread(threadId, [&](Window* w) {
        if (NeedsFrame(w) && (!filter || filter == w->handle)) frame = w->handle;
        return frame != nullptr;
      });
    }
    if (!frame) break;
    SendFramePaint(frame);
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  HWND target = nullptr;
  ForEachWindowOfThread(threadId, [&](Window* w) {
    if (NeedsPaint(w) && (!filter || filter == w->handle)) target = w->handle;
    return target != nullptr;
  });
  if (!target) return false;
  *msg = MSG{};
  msg->hwnd = target;
  msg->message = WM_PAINT;
  msg->time = GetTickCount();
  GetCursorPos(&msg->pt);
  return true;
}

// The frame of a window in the classic look: borders, edges and the caption bar.
void PaintFrame(HWND hwnd) {
  DWORD style = 0, exStyle = 0;
  RECT client{}, whole{};
  std::string caption;
  bool active = false;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    style = w->style;
    exStyle = w->exStyle;
    whole = RECT{0, 0, w->Width(), w->Height()};
    // Shifts the client rectangle by the insets into window coordinates, which the window DC uses.
    client = Offset(w->ClientRect(), POINT{w->insets.left, w->insets.top});
    caption = w->text;
    active = StateOf(w->threadId).active == hwnd;
  }
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  // Keeps the fills below from overwriting the client area.
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  // Draws a one-pixel ring and shrinks r by it, so successive calls nest inwards. The top and left
  // strips stop a pixel short, leaving the top-right and bottom-left corners to the second colour.
  // For 0,0..10,10 the top strip covers x 0 to 8, the right one x 9, and r becomes 1,1..9,9.
  auto edge = [&](RECT& r, int topLeft, int bottomRight) {
    HBRUSH a = GetSysColorBrush(topLeft), b = GetSysColorBrush(bottomRight);
    RECT t{r.left, r.top, r.right - 1, r.top + 1}, l{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT rt{r.right - 1, r.top, r.right, r.bottom}, bt{r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &t, a);
    FillRect(dc, &l, a);
    FillRect(dc, &rt, b);
    FillRect(dc, &bt, b);
    InflateRect(&r, -1, -1);
  };
  RECT r = whole;
  const bool framed =
      (style & WS_CAPTION) == WS_CAPTION || (style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME);
  if (framed) {
    edge(r, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    edge(r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    // With the two edges above, a sizing frame is 4 pixels wide on each side and a fixed one 3.
    const int face = (style & WS_THICKFRAME) ? 2 : 1;
    for (int i = 0; i < face; ++i) edge(r, COLOR_BTNFACE, COLOR_BTNFACE);
  } else if (style & WS_BORDER) {
    edge(r, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
  }
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME; a plain nonzero test would give
  // bordered windows a caption bar.
  if ((style & WS_CAPTION) == WS_CAPTION) {
    // The bar leaves the last row of the caption height to the separating line: a height of 19
    // gives 18 rows of bar and 1 of line.
    RECT bar{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION) - 1};
    FillRect(dc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{r.left, bar.bottom, r.right, bar.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
    LOGFONTA lf{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT text{bar.left + 4, bar.top, bar.right - 4, bar.bottom};
    DrawTextA(dc, caption.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The font has to leave the DC before it is deleted.
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    // The client edges below must start under the caption.
    r.top = line.bottom;
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    edge(r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    edge(r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
  }
  if (exStyle & WS_EX_STATICEDGE) edge(r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  ReleaseDC(hwnd, dc);
}

}  // namespace vp::wm

using namespace vp::wm;
namespace gdi = vp::gdi;

extern "C" {

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (!hWnd) {
    // Without a window, the full area of each top-level surface is marked; no update region
    // changes here.
    for (Window* t : TopLevels()) InvalidateSurfaceArea(t, RECT{0, 0, t->Width(), t->Height()});
    return TRUE;
  }
  Window* w = Find(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Invalidate(w, gdi::Region(lpRect ? *lpRect : w->ClientRect()), bErase != FALSE);
  return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase) {
  if (!hRgn) return InvalidateRect(hWnd, nullptr, bErase);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w) return FALSE;
  // The GDI lock is taken second and held through Invalidate, which reads the region object by
  // reference.
  std::lock_guard<std::recursive_mutex> gdiGuard(gdi::Lock());
  gdi::RegionObject* r = gdi::LookupAs<gdi::RegionObject>(hRgn, gdi::Kind::Region);
  if (!r) return FALSE;
  Invalidate(w, r->region, bErase != FALSE);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w) return FALSE;
  if (!lpRect) {
    // A null rectangle drops the pending erase too; a partial validation leaves that flag alone.
    w->update = gdi::Region();
    w->erase = false;
  } else {
    w->update = gdi::Region::Combine(w->update, gdi::Region(*lpRect), RGN_DIFF);
  }
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w) return FALSE;
  if (lpRect) *lpRect = w->update.Box();
  return w->update.Empty() ? FALSE : TRUE;
}

// Sends straight to the window procedure, bypassing the queue, and does nothing when no work is
// pending.
BOOL WINAPI UpdateWindow(HWND hWnd) {
  bool frame = false, paint = false;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    frame = NeedsFrame(w);
    paint = NeedsPaint(w);
  }
  if (frame) SendFramePaint(hWnd);
  if (paint) Send(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags) {
  if (!hWnd) return InvalidateRect(nullptr, nullptr, TRUE);
  // Handles are collected first and looked up again at each use, so a window destroyed by a
  // handler along the way is passed over.
  std::vector<HWND> targets{hWnd};
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    if (flags & RDW_ALLCHILDREN) {
      std::vector<Window*> stack(w->children.begin(), w->children.end());
      while (!stack.empty()) {
        Window* c = stack.back();
        stack.pop_back();
        targets.push_back(c->handle);
        stack.insert(stack.end(), c->children.begin(), c->children.end());
      }
    }
  }
  for (HWND h : targets) {
    if (flags & RDW_INVALIDATE) {
      // The caller's region or rectangle applies to hWnd alone; descendants are invalidated whole.
      if (h == hWnd && hrgnUpdate) {
        InvalidateRgn(h, hrgnUpdate, (flags & RDW_ERASE) != 0);
      } else {
        InvalidateRect(h, h == hWnd ? lprcUpdate : nullptr, (flags & RDW_ERASE) != 0);
      }
    }
    if (flags & RDW_VALIDATE) ValidateRect(h, h == hWnd ? lprcUpdate : nullptr);
    if (flags & RDW_FRAME) {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      if (Window* w = Find(h)) w->frameDirty = (flags & RDW_INVALIDATE) != 0 || w->frameDirty;
    }
  }
  // Runs after all targets are marked, and each parent precedes its children in the list.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
    for (HWND h : targets) UpdateWindow(h);
  return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
  if (!hWnd) return GetWindowDC(nullptr);
  return MakeWindowDc(hWnd, true);
}

HDC WINAPI GetWindowDC(HWND hWnd) {
  if (!hWnd) return vp::display::ScreenDc();
  return MakeWindowDc(hWnd, false);
}

int WINAPI ReleaseDC(HWND, HDC hDC) {
  {
    std::lock_guard<std::recursive_mutex> guard(gdi::Lock());
    gdi::DcObject* dc = gdi::LookupDc(hDC);
    // An unknown handle or a DC without a device is left undeleted.
    if (!dc || !dc->device) return 0;
  }
  DeleteDC(hDC);  // the DC's damage goes to the compositor
  return 1;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint) return nullptr;
  std::memset(lpPaint, 0, sizeof *lpPaint);
  bool frame = false;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hWnd);
    if (!w) return nullptr;
    frame = NeedsFrame(w);
  }
  HideCaretForPaint(hWnd);
  if (frame) SendFramePaint(hWnd);
  gdi::Region area;
  bool erase = false;
  POINT origin{};
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // Looked up again because the WM_NCPAINT handler may have destroyed the window.
    Window* w = Find(hWnd);
    if (!w) return nullptr;
    area = w->update;
    erase = w->erase;
    // Emptied before any drawing, so areas invalidated during painting remain for the next
    // WM_PAINT.
    w->update = gdi::Region();
    w->erase = false;
    origin = ClientOriginOnSurface(w);
  }
  HDC dc = MakeWindowDc(hWnd, true);
  if (!dc) return nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(gdi::Lock());
    gdi::DcObject* object = gdi::LookupDc(dc);
    gdi::Region onSurface = area;
    // The restriction is in surface coordinates: with the client origin at 4,23, an update of
    // 0,0..10,10 becomes 4,23..14,33.
    onSurface.Offset(origin.x, origin.y);
    static_cast<WindowTarget*>(object->device.get())->RestrictTo(onSurface);
  }
  lpPaint->hdc = dc;
  lpPaint->rcPaint = area.Box();
  // Sent once the DC is restricted, so erasing stays inside the update region. A zero result means
  // the handler did not erase, and fErase tells the painter to do it.
  lpPaint->fErase = (erase && !area.Empty()) ? !Send(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) : FALSE;
  return dc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  // Pairs with HideCaretForPaint in BeginPaint.
  ShowCaretAfterPaint(hWnd);
  return TRUE;
}

}  // extern "C"
