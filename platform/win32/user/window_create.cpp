// CreateWindowExA and DestroyWindow with the documented message order.
#include <algorithm>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

// Builds a window's record under the tree lock, then lets its procedure accept or refuse it
// through the creation messages, with the lock released. Procedures and hooks can destroy the
// window they are called for, so the handle is the lasting reference and pointers are looked up
// again before further use. A refusal leads into DestroyWindow, the same path that callers use.
// That path marks the window, removes the windows it owns, hides it, and hands its tree to
// DestroyTree, which frees the records from the leaves upwards.
constexpr int kDefaultWidth = 640, kDefaultHeight = 480;

// A new top-level window goes on top of its band; a new child goes below its siblings, so that
// children stand in the order they were made (a dialog's tab order).
void Insert(Window* w) {
  if (w->parent) {
    w->parent->children.push_back(w);
    return;
  }
  std::vector<Window*>& list = TopLevels();
  auto at = list.begin();
  // With topmost T1 and T2 above A and B, a new ordinary window lands between T2 and A, while a
  // new topmost one keeps the list's front and lands above T1.
  if (!w->Topmost()) at = std::find_if(list.begin(), list.end(), [](Window* x) { return !x->Topmost(); });
  list.insert(at, w);
}

void Unlink(Window* w) {
  std::vector<Window*>& list = w->parent ? w->parent->children : TopLevels();
  std::erase(list, w);
}

// Destroys w and its children: WM_DESTROY to the window before its children, WM_NCDESTROY after.
void DestroyTree(Window* w) {
  // The handle is copied because the record may be gone once a message has been sent.
  const HWND h = w->handle;
  Send(h, WM_DESTROY, 0, 0);
  // A WM_DESTROY handler may destroy some children itself, so their handles are collected only
  // afterwards, and the loop skips those that have died since.
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (Window* still = Find(h))
      for (Window* c : still->children) children.push_back(c->handle);
  }
  for (HWND c : children)
    if (Window* child = Find(c)) {
      // Makes a DestroyWindow call from the child's own handlers fail instead of starting a second
      // teardown.
      child->destroying = true;
      DestroyTree(child);
    }
  Send(h, WM_NCDESTROY, 0, 0);
  std::lock_guard<std::recursive_mutex> guard(Lock());
  // DeleteHandle comes last because the steps before it still need the record and a handle that
  // can be found.
  if (Window* gone = Find(h)) {
    KillWindowTimers(h);
    ForgetWindow(gone);
    Unlink(gone);
    // DestroyWindow refuses windows of other threads, so some owned windows can outlive their
    // owner. Their pointer is cleared before the record goes.
    for (Window* other : TopLevels())
      if (other->owner == gone) other->owner = nullptr;
    DeleteHandle(h);
  }
}

}  // namespace
}  // namespace vp::wm

using namespace vp::wm;

extern "C" {

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  HWND handle = nullptr;
  // The structure's order runs against the parameters: height comes before width, and Y before X.
  CREATESTRUCTA cs{lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                   lpWindowName, lpClassName, dwExStyle};
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    std::shared_ptr<WindowClass> cls = FindClass(lpClassName);
    if (!cls) {
      SetLastError(1407L);  // ERROR_CANNOT_FIND_WND_CLASS
      return nullptr;
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    if (hWndParent && hWndParent != GetDesktopWindow()) {
      // FindLive turns down a parent that is being destroyed. DestroyTree may already have listed
      // that parent's children and would miss a new one.
      Window* p = FindLive(hWndParent);
      if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      if (dwStyle & WS_CHILD) {
        parent = p;
      } else {
        // An owner is a top-level window: given a button in a dialog, the dialog becomes the
        // owner.
        owner = TopLevelOf(p);
      }
    } else if (dwStyle & WS_CHILD) {
      // A null handle and the desktop both count as no parent here, and a child cannot do without
      // one.
      SetLastError(1406L);  // ERROR_TLW_WITH_WSCHILD
      return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->threadId = GetCurrentThreadId();
    // The shared pointer keeps the class alive for as long as the window refers to it.
    w->cls = cls;
    w->proc = cls->proc;
    // WS_VISIBLE is held back until the final ShowWindow, which sends WM_SHOWWINDOW only to a
    // window that is not visible yet.
    w->style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);
    if (!parent && !(dwStyle & WS_POPUP)) w->style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped windows
    w->exStyle = dwExStyle;
    // For a child the menu argument carries its control id.
    w->id = parent ? reinterpret_cast<UINT_PTR>(hMenu) : 0;
    w->instance = hInstance;
    w->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
    w->parent = parent;
    w->owner = owner;
    // X alone decides: with CW_USEDEFAULT there, Y is ignored and the window goes to 40,40. With a
    // default width as well, its rectangle is 40,40 to 680,520.
    if (!parent && X == CW_USEDEFAULT) X = Y = 40;
    if (!parent && nWidth == CW_USEDEFAULT) {
      nWidth = kDefaultWidth;
      nHeight = kDefaultHeight;
    }
    // Only children still hold CW_USEDEFAULT at this point; they get position 0,0 and, on the next
    // line, an empty size.
    if (X == CW_USEDEFAULT) X = Y = 0;
    if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
    w->rect = RECT{X, Y, X + std::max(0, nWidth), Y + std::max(0, nHeight)};
    // A first estimate from the styles, in use until WM_NCCALCSIZE has been answered.
    w->insets = FrameInsets(w->style, w->exStyle);
    handle = NewHandle(std::move(w));
    // The record was moved into NewHandle, so it is fetched again by its handle.
    Insert(Find(handle));
  }

  auto fail = [&] {
    DestroyWindow(handle);
    return static_cast<HWND>(nullptr);
  };
  CBT_CREATEWNDA cbt{&cs, HWND_TOP};
  if (vp::HasHooks(WH_CBT, GetCurrentThreadId()) &&
      vp::CallHookChain(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&cbt)))
    return fail();
  if (!Send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) return fail();
  {
    Window* w = Find(handle);
    if (!w) return nullptr;
    NCCALCSIZE_PARAMS calc{};
    calc.rgrc[0] = w->rect;
    // With FALSE as wParam the message carries a single rectangle: the window goes in and the
    // client area comes back in its place.
    Send(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc.rgrc[0]));
    if ((w = Find(handle)) == nullptr) return nullptr;
    // For a window 40,40 to 680,520 and a client area 44,70 to 676,516, the insets are 4, 30, 4
    // and 4.
    w->insets = RECT{calc.rgrc[0].left - w->rect.left, calc.rgrc[0].top - w->rect.top,
                     w->rect.right - calc.rgrc[0].right, w->rect.bottom - calc.rgrc[0].bottom};
    // A window smaller than its frame has its client area clamped to nothing, which hides the
    // frame's widths: it keeps the standard frame for when it gets its size.
    const RECT frame = FrameInsets(w->style, w->exStyle);
    if (calc.rgrc[0].right <= calc.rgrc[0].left) {
      w->insets.left = frame.left;
      w->insets.right = frame.right;
    }
    if (calc.rgrc[0].bottom <= calc.rgrc[0].top) {
      w->insets.top = frame.top;
      w->insets.bottom = frame.bottom;
    }
  }
  // Only -1 refuses here, whereas WM_NCCREATE refuses with 0.
  if (Send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) return fail();
  Window* w = Find(handle);
  if (!w) return nullptr;
  w->created = true;
  const RECT client = w->ClientRect();
  Send(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if ((w = Find(handle)) == nullptr) return nullptr;
  // Reports the client area's corner, not the window's: a left edge of 40 with an inset of 4 gives
  // 44.
  Send(handle, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->insets.left, w->rect.top + w->insets.top));
  if ((w = Find(handle)) == nullptr) return nullptr;
  if (w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    Send(w->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(handle));
  if (!IsWindow(handle)) return nullptr;
  // Reads the caller's style, since the record's copy had the bit removed.
  if (dwStyle & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
  return IsWindow(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  Window* w = nullptr;
  std::vector<HWND> owned;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    w = Find(hWnd);
    // The flag makes a nested call for the same window fail, so the teardown runs once.
    if (!w || w->destroying) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    if (w->threadId != GetCurrentThreadId()) {
      SetLastError(5L);  // ERROR_ACCESS_DENIED: only the window's own thread destroys it
      return FALSE;
    }
    // Set before the lock is released and before a hook or handler can run.
    w->destroying = true;
    MarkScreenDirty();  // it leaves the screen now
    // Destroying an owned window changes the top-level list, so handles are gathered first and
    // used after the loop.
    for (Window* t : TopLevels())
      if (t->owner == w) owned.push_back(t->handle);
  }
  if (vp::HasHooks(WH_CBT, GetCurrentThreadId()))
    vp::CallHookChain(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0);
  for (HWND o : owned) DestroyWindow(o);  // owned windows go first
  // A window that went away during the calls above is the result asked for, hence TRUE.
  if ((w = Find(hWnd)) == nullptr) return TRUE;
  // Hiding through SetWindowPos also passes activation on when this is the active top-level
  // window.
  if (w->Visible()) {
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  MoveFocusOutOf(hWnd);  // WM_KILLFOCUS before WM_DESTROY, even for a hidden window
  if ((w = Find(hWnd)) == nullptr) return TRUE;
  // Sent while the child's handle still resolves, so the parent can still query it.
  if (w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
    Send(w->parent->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hWnd));
  if ((w = Find(hWnd)) == nullptr) return TRUE;
  DestroyTree(w);
  MarkScreenDirty();
  return TRUE;
}

// Handles are made and deleted under the same lock, so the count is not read halfway through a
// change.
LONG WINAPI VpLiveWindowCount(void) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return LiveWindowCount();
}

}  // extern "C"
