// Keyboard focus, activation, mouse capture and the cursor: per-thread state with the
// documented notifications.
#include <atomic>
#include <unordered_map>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

// Allocated once and never freed, so it stays usable while static objects are destroyed at exit.
// An unordered_map keeps references to its elements valid when it grows, which t_ownState depends
// on.
std::unordered_map<DWORD, ThreadState>& States() {
  static auto* states = new std::unordered_map<DWORD, ThreadState>;
  return *states;
}

// A count, not a flag: the cursor is hidden below 0, so two ShowCursor(FALSE) calls need two
// ShowCursor(TRUE) calls to undo.
std::atomic<int> g_cursorShown{0};
// A cursor handle is this base plus the IDC_ ordinal: IDC_ARROW, 0x7F00, becomes 0x47F00.
constexpr uintptr_t kCursorBase = 0x40000;

// The calling thread's own state, found once: entries are never erased and keep their place.
thread_local ThreadState* t_ownState = nullptr;

}  // namespace

// The calling thread takes the lock only on its first call; asking for another thread takes it
// each time. An unknown id gets a fresh default entry.
ThreadState& StateOf(DWORD threadId) {
  const bool own = threadId == GetCurrentThreadId();
  if (own && t_ownState) return *t_ownState;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  ThreadState& s = States()[threadId];
  if (own) t_ownState = &s;
  return s;
}

// Goes through every thread's state, since SetCapture accepts windows of other threads. It sends
// no notifications and takes no lock itself, so the walk relies on the caller holding Lock().
void ForgetWindow(Window* w) {
  for (auto& entry : States()) {
    ThreadState& s = entry.second;
    if (s.focus == w->handle) s.focus = nullptr;
    if (s.active == w->handle) s.active = nullptr;
    if (s.capture == w->handle) s.capture = nullptr;
    if (s.lastClickWindow == w->handle) s.lastClickWindow = nullptr;
  }
}

// Prefers the owner of the leaving window, then the first eligible window in TopLevels() order.
// The choice is made under the lock, but the activation follows after its release, because it
// sends messages to window procedures.
void ActivateNextAfter(Window* leaving) {
  HWND next = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    auto eligible = [&](Window* t) {
      return t && t != leaving && !t->destroying && t->Visible() && t->Enabled() && t->threadId == leaving->threadId;
    };
    if (eligible(leaving->owner)) {
      next = leaving->owner->handle;
    } else {
      for (Window* t : TopLevels())
        if (eligible(t)) {
          next = t->handle;
          break;
        }
    }
  }
  if (next) {
    SetActiveWindow(next);
    return;
  }
  ThreadState& s = StateOf(leaving->threadId);
  // With no successor, the window is deactivated only if it is still the active one.
  if (s.active != leaving->handle) return;
  s.active = nullptr;
  Send(leaving->handle, WM_NCACTIVATE, FALSE, 0);
  Send(leaving->handle, WM_ACTIVATE, WA_INACTIVE, 0);
}

// Does nothing unless the focus is on hwnd or inside it and hwnd belongs to the calling thread.
// The focus goes to the parent, or to no window when there is no parent or it is being destroyed
// too.
void MoveFocusOutOf(HWND hwnd) {
  HWND parent = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hwnd);
    if (!w || w->threadId != GetCurrentThreadId()) return;
    const HWND focus = StateOf(w->threadId).focus;
    if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) return;
    if (w->parent && !w->parent->destroying) parent = w->parent->handle;
  }
  SetFocus(parent);
}

// Which cursor shape a handle stands for (the IDC_ name), null for none.
LPCSTR CursorShape(HCURSOR cursor) {
  // Undoes LoadCursorA's addition: 0x47F00 gives 0x7F00, while null and the bare base give null.
  const uintptr_t v = reinterpret_cast<uintptr_t>(cursor);
  return v > kCursorBase && v < kCursorBase + 0x10000 ? MAKEINTRESOURCEA(v - kCursorBase) : nullptr;
}

HCURSOR CurrentCursor() { return StateOf(MainThreadId()).cursor; }
bool CursorHidden() { return g_cursorShown.load() < 0; }

}  // namespace vp::wm

using namespace vp::wm;

extern "C" {

HWND WINAPI GetFocus(void) { return StateOf(GetCurrentThreadId()).focus; }
HWND WINAPI GetActiveWindow(void) { return StateOf(GetCurrentThreadId()).active; }
// Answers from the main thread's state, whichever thread asks.
HWND WINAPI GetForegroundWindow(void) { return StateOf(vp::MainThreadId()).active; }
HWND WINAPI GetCapture(void) { return StateOf(GetCurrentThreadId()).capture; }

// Null takes the focus away without giving it to another window. A window of another thread is
// refused with ERROR_INVALID_WINDOW_HANDLE.
HWND WINAPI SetFocus(HWND hWnd) {
  ThreadState& s = StateOf(GetCurrentThreadId());
  if (hWnd) {
    Window* top = nullptr;
    {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      Window* w = FindLive(hWnd);
      if (!w || w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      top = TopLevelOf(w);
    }
    if (s.active != top->handle) SetActiveWindow(top->handle);
    // The activation messages run application code, which may have destroyed the window.
    if (!IsWindow(hWnd)) return nullptr;
  }
  // Read only after the activation, whose handlers may have moved the focus themselves.
  const HWND old = s.focus;
  if (old == hWnd) return old;
  // Stored before the messages go out, so GetFocus in a WM_KILLFOCUS handler already gives the new
  // window. That handler may set the focus elsewhere; WM_SETFOCUS is then skipped here.
  s.focus = hWnd;
  if (old && IsWindow(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (hWnd && s.focus == hWnd && IsWindow(hWnd)) Send(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// A child activates its top-level window, and the state changed is that of the window's thread,
// not the caller's.
HWND WINAPI SetActiveWindow(HWND hWnd) {
  Window* top = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = FindLive(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    top = TopLevelOf(w);
  }
  ThreadState& s = StateOf(top->threadId);
  const HWND old = s.active;
  if (old == top->handle) return old;
  s.active = top->handle;
  if (old && IsWindow(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    Send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top->handle));
  }
  // The old window's handlers may have activated another window or destroyed this one; the new
  // window is then told nothing.
  if (s.active != top->handle || !IsWindow(top->handle)) return old;
  Send(top->handle, WM_NCACTIVATE, TRUE, 0);
  Send(top->handle, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // Both frames are redrawn, as the active state has changed for both; the old window may be
    // gone by now.
    if (Window* t = Find(top->handle)) t->frameDirty = true;
    if (old)
      if (Window* o = Find(old)) o->frameDirty = true;
    MarkScreenDirty();
  }
  return old;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  HWND top = GetAncestor(hWnd, GA_ROOT);
  // Raises the window with SWP_NOACTIVATE, leaving the activation to the single call below.
  SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SetActiveWindow(top);
  return TRUE;
}

HWND WINAPI SetCapture(HWND hWnd) {
  if (!IsWindow(hWnd)) return nullptr;
  ThreadState& s = StateOf(GetCurrentThreadId());
  const HWND old = s.capture;
  s.capture = hWnd;
  // Capturing the same window again sends no message.
  if (old && old != hWnd && IsWindow(old)) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL WINAPI ReleaseCapture(void) {
  ThreadState& s = StateOf(GetCurrentThreadId());
  const HWND old = s.capture;
  // Cleared before the message, so a handler that calls ReleaseCapture again finds no capture and
  // sends nothing more.
  s.capture = nullptr;
  if (old && IsWindow(old)) Send(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (hInstance || !IS_INTRESOURCE(lpCursorName)) {
    SetLastError(1813L);  // ERROR_RESOURCE_TYPE_NOT_FOUND: only the system cursors exist
    return nullptr;
  }
  // Comparing pointers is enough: the IDC_ names are ordinals cast to pointers, not strings.
  for (LPCSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZEALL, IDC_NO, IDC_HAND})
    if (id == lpCursorName) return reinterpret_cast<HCURSOR>(kCursorBase + reinterpret_cast<uintptr_t>(id));
  SetLastError(1813L);
  return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  ThreadState& s = StateOf(GetCurrentThreadId());
  const HCURSOR old = s.cursor;
  // Programs often set the same cursor on each mouse move; only a change marks the screen for
  // redrawing.
  if (old != hCursor) {
    s.cursor = hCursor;
    MarkScreenDirty();
  }
  return old;
}

HCURSOR WINAPI GetCursor(void) { return StateOf(GetCurrentThreadId()).cursor; }

BOOL WINAPI SetCursorPos(int X, int Y) {
  VpInjectMouseMove(X, Y);
  return TRUE;
}

int WINAPI ShowCursor(BOOL bShow) {
  MarkScreenDirty();
  return bShow ? ++g_cursorShown : --g_cursorShown;
}

}  // extern "C"
