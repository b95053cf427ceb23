// Showing, moving, sizing, z-order, enabling and re-parenting windows.
#include <algorithm>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

// Applies changes of position, size, visibility, stacking, enabling and parentage to window
// records, and marks what has to be painted again. ShowWindow and MoveWindow translate their
// arguments into flags for SetWindowPos, which does the work in two locked steps with
// WM_WINDOWPOSCHANGING between them. EnableWindow and SetParent edit the record themselves.
// Children share the surface of their top-level window, so a child's old rectangle must be taken
// in surface coordinates before the record changes.
RECT SurfaceRect(Window* w) {
  const POINT o = WindowOriginOnSurface(w);
  return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

void PlaceInZOrder(Window* w, HWND after) {
  std::vector<Window*>& list = w->parent ? w->parent->children : TopLevels();
  // Taking w out first keeps the searches below from finding w itself. If after is w's own handle,
  // it is no longer found and w goes to the top of its band.
  std::erase(list, w);
  if (!w->parent) {
    // Only top-level windows have a topmost band. HWND_TOP leaves the bit alone, so the window
    // rises only within its present band.
    if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST || after == HWND_BOTTOM) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
  }
  // With topmost T above A and B, raising B leaves T and A in the list, and B goes in between
  // them. Siblings under a parent have no bands, so their top is the front of the list.
  auto bandStart = [&] {
    if (w->parent || w->Topmost()) return list.begin();
    return std::find_if(list.begin(), list.end(), [](Window* x) { return !x->Topmost(); });
  };
  if (after == HWND_BOTTOM) {
    list.push_back(w);
  } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    list.insert(bandStart(), w);
  } else {
    // Placing C after A in the list A, B gives A, C, B. A handle that is not in this list counts
    // as the top of the band.
    auto at = std::find_if(list.begin(), list.end(), [&](Window* x) { return x->handle == after; });
    list.insert(at == list.end() ? bandStart() : at + 1, w);
  }
}

// The part of the parent that a child covered, and the child itself, need painting again.
void InvalidateAround(Window* w, const RECT& oldSurfaceRect) {
  // A top-level window has its own surface, so a change of place only needs a new composition. A
  // child's old and new places both lie on the shared surface and must be redrawn.
  Window* top = TopLevelOf(w);
  if (w == top) {
    MarkScreenDirty();
    return;
  }
  InvalidateSurfaceArea(top, oldSurfaceRect);
  InvalidateSurfaceArea(top, SurfaceRect(w));
}

}  // namespace

void ActivateNextAfter(Window* leaving);

}  // namespace vp::wm

using namespace vp::wm;

extern "C" {

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  // The WM_WINDOWPOSCHANGING handler may edit this structure. Position, size and z-order are read
  // back from it, while the flags keep coming from uFlags.
  WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // Filling in the current values lets the second step assign the rectangle without a special
    // case and still see it as unmoved.
    if (uFlags & SWP_NOMOVE) {
      wp.x = w->rect.left;
      wp.y = w->rect.top;
    }
    if (uFlags & SWP_NOSIZE) {
      wp.cx = w->Width();
      wp.cy = w->Height();
    }
  }
  if (!(uFlags & SWP_NOSENDCHANGING)) Send(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  bool activate = false, hidingActive = false;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // The handler ran without the lock and may have destroyed the window, so it is looked up
    // again.
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    // The old rectangle and visibility must be read before the assignments below overwrite them.
    const RECT oldSurface = SurfaceRect(w);
    const bool wasVisible = w->Visible();
    const bool resized = wp.cx != w->Width() || wp.cy != w->Height();
    const bool moved = wp.x != w->rect.left || wp.y != w->rect.top;
    // A negative size becomes zero, so right and bottom never fall below left and top.
    w->rect = RECT{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
    if (!(uFlags & SWP_NOZORDER)) PlaceInZOrder(w, wp.hwndInsertAfter);
    if (uFlags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (uFlags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    if (uFlags & SWP_FRAMECHANGED) w->insets = FrameInsets(w->style, w->exStyle);
    const bool shown = !wasVisible && w->Visible(), hidden = wasVisible && !w->Visible();
    if (resized || moved || shown || hidden || !(uFlags & SWP_NOZORDER) || (uFlags & SWP_FRAMECHANGED)) {
      // A new size, a first showing or a new frame calls for a matching surface and a full
      // repaint. A top-level window that only moved keeps its pixels.
      if (!w->parent && (resized || shown || (uFlags & SWP_FRAMECHANGED))) {
        EnsureBacking(w);
        InvalidateSurfaceArea(w, RECT{0, 0, w->Width(), w->Height()});
      } else {
        InvalidateAround(w, oldSurface);
      }
    }
    // Decided under the lock but acted on after it, because activation can run window procedures.
    // Children are not activated here.
    activate = !w->parent && w->Visible() && !(uFlags & SWP_NOACTIVATE) && !(w->exStyle & WS_EX_NOACTIVATE);
    hidingActive = hidden && !w->parent && StateOf(w->threadId).active == hWnd;
  }
  wp.flags = uFlags;
  Send(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (activate) SetActiveWindow(hWnd);
  // Activation moves on before the focus is taken out below, so the next active window can claim
  // the focus first.
  if (hidingActive)
    if (Window* w = Find(hWnd)) ActivateNextAfter(w);
  if (uFlags & SWP_HIDEWINDOW) MoveFocusOutOf(hWnd);
  return TRUE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  bool wasVisible = false, topLevel = false;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    // The result reports whether the window was visible before, not whether the call succeeded.
    wasVisible = w->Visible();
    topLevel = !w->parent;
  }
  if (nCmdShow == SW_HIDE) {
    // Hiding a hidden window ends here, without messages.
    if (!wasVisible) return FALSE;
    Send(hWnd, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
  }
  const bool activate =
      topLevel && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
  // Sent only when visibility is about to change, and before the style bit does.
  if (!wasVisible) Send(hWnd, WM_SHOWWINDOW, TRUE, 0);
  UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
  // A window shown without activation also keeps its place in the z-order. This covers children,
  // so showing a dialog's control does not disturb the tab order.
  if (!activate) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, flags);
  return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  // The null insert-after handle has no effect, because SWP_NOZORDER is set.
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  bool wasDisabled = false;
  DWORD thread = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    wasDisabled = !w->Enabled();
    // Nothing to change: disabling a disabled window returns TRUE and enabling an enabled one
    // returns FALSE, both without messages.
    if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
    thread = w->threadId;
    if (bEnable) {
      w->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
      w->style |= WS_DISABLED;
    }
  }
  if (!bEnable) {
    // WM_CANCELMODE first, which releases the window's own capture; a disabled window keeps neither
    // the focus nor the mouse.
    Send(hWnd, WM_CANCELMODE, 0, 0);
    ThreadState& s = StateOf(thread);
    // The focus may sit in a descendant, such as an edit field of a disabled dialog, and must
    // leave that too.
    if (s.focus && (s.focus == hWnd || IsChild(hWnd, s.focus))) SetFocus(nullptr);
    if (s.capture && (s.capture == hWnd || IsChild(hWnd, s.capture))) ReleaseCapture();
  }
  Send(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = FindLive(hWndChild);
  Window* p = hWndNewParent && hWndNewParent != GetDesktopWindow() ? FindLive(hWndNewParent) : nullptr;
  if (!w || (hWndNewParent && hWndNewParent != GetDesktopWindow() && !p)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The walk starts at the new parent itself, so a window cannot be its own parent either. If B is
  // a child of A, moving A under B meets A on the second step and fails. A cycle would leave walks
  // up or down the tree without an end.
  for (Window* a = p; a; a = a->parent)
    if (a == w) {
      SetLastError(ERROR_INVALID_PARAMETER);  // a window cannot become its own descendant
      return nullptr;
    }
  Window* old = w->parent;
  // The old place and top-level window must be worked out while the old parent link still stands.
  const RECT oldSurface = SurfaceRect(w);
  Window* oldTop = TopLevelOf(w);
  std::erase(old ? old->children : TopLevels(), w);
  w->parent = p;
  if (p) {
    // The style bits follow the link: IsChild wants both WS_CHILD and a parent.
    w->style = (w->style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
  } else {
    w->style &= ~static_cast<DWORD>(WS_CHILD);
  }
  (p ? p->children : TopLevels()).insert(p ? p->children.begin() : TopLevels().begin(), w);
  // A former child leaves a gap on its old top-level's surface; a former top-level window was
  // drawn on its own.
  if (oldTop != w) InvalidateSurfaceArea(oldTop, oldSurface);
  InvalidateSurfaceArea(TopLevelOf(w), SurfaceRect(w));
  // A window that has just become top-level can no longer draw on its former parent's surface and
  // needs its own.
  if (!p) EnsureBacking(w);
  // A former top-level window reports the desktop as its old parent, which leaves null to mean
  // failure.
  return old ? old->handle : GetDesktopWindow();
}

}  // extern "C"
