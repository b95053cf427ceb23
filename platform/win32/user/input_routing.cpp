// Where input goes: keys and characters to the focus window, mouse messages to the capture
// window or the window under the cursor (after WM_NCHITTEST, WM_SETCURSOR and, on a press in an
// inactive window, WM_MOUSEACTIVATE), in client or non-client form, with double clicks.
#include <cstdlib>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

bool IsButtonDown(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }

// WM_MOUSEMOVE ... WM_MBUTTONDBLCLK as their non-client counterparts.
UINT NonClient(UINT m) { return m - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

// A press that is only looked at (PM_NOREMOVE) leaves the click state as it was, so the same
// press is not counted twice.
bool DoubleClick(ThreadState& s, Window* w, UINT message, POINT pt, DWORD time, bool remove) {
  const bool repeat = s.lastClickWindow == w->handle && s.lastClickMessage == message &&
                      time - s.lastClickTime <= GetDoubleClickTime() &&
                      std::abs(pt.x - s.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                      std::abs(pt.y - s.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (!remove) return repeat && (w->cls->style & CS_DBLCLKS) != 0;
  if (repeat) {
    s.lastClickWindow = nullptr;
    return (w->cls->style & CS_DBLCLKS) != 0;
  }
  s.lastClickWindow = w->handle;
  s.lastClickMessage = message;
  s.lastClickTime = time;
  s.lastClickPoint = pt;
  return false;
}

}  // namespace

bool RouteInput(ThreadQueue& q, const RawInput& in, bool remove, MSG& msg, UINT& hitTest) {
  ThreadState& s = StateOf(q.threadId);
  msg = InputToMessage(q, in);
  hitTest = HTCLIENT;
  if (in.kind == RawInput::kKey || in.kind == RawInput::kChar) {
    msg.hwnd = s.focus ? s.focus : s.active;
    if (msg.hwnd && !IsWindow(msg.hwnd)) msg.hwnd = nullptr;
    return true;
  }
  if (s.capture && IsWindow(s.capture)) {
    POINT client = in.pt;
    ScreenToClient(s.capture, &client);
    msg.hwnd = s.capture;
    msg.lParam = MAKELPARAM(client.x, client.y);
    return true;
  }
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (TopLevels().empty()) return true;  // no windows: a thread message, as before any exist
  }
  int hit = HTNOWHERE;
  Window* w = WindowAtScreenPoint(in.pt, true, &hit);
  if (!w) {
    if (IsButtonDown(msg.message)) MessageBeep(MB_OK);
    return false;
  }
  const HWND target = w->handle;
  Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, msg.message));
  if (IsButtonDown(msg.message)) {
    const HWND top = GetAncestor(target, GA_ROOT);
    if (top && s.active != top) {
      const LRESULT r = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, msg.message));
      if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) {
        SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetActiveWindow(top);
      }
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
    }
    Window* still = FindLive(target);
    if (!still) return false;
    if (DoubleClick(s, still, msg.message, in.pt, in.time, remove)) msg.message += 2;  // ...DOWN to ...DBLCLK
  }
  if (!IsWindow(target)) return false;
  msg.hwnd = target;
  hitTest = static_cast<UINT>(hit);
  if (hit == HTCLIENT) {
    POINT client = in.pt;
    ScreenToClient(target, &client);
    msg.lParam = MAKELPARAM(client.x, client.y);
  } else {
    msg.message = NonClient(msg.message);
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = MAKELPARAM(in.pt.x, in.pt.y);
  }
  return true;
}

}  // namespace vp::wm
