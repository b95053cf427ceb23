// The window manager's model: classes, windows, the window tree with its z-order, top-level
// backing surfaces, and per-thread focus, activation and capture. Not part of the API.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "display/display.h"
#include "user/compositor.h"
#include "user/user_internal.h"

namespace vp::wm {

struct WindowClass {
  std::string name;  // as registered; looked up without regard to letter case
  UINT style = 0;
  WNDPROC proc = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  ATOM atom = 0;
};

struct Window {
  HWND handle = nullptr;
  DWORD threadId = 0;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;  // cbWndExtra bytes
  std::string text;
  std::map<std::string, HANDLE> props;

  Window* parent = nullptr;  // null for top-level windows
  Window* owner = nullptr;
  std::vector<Window*> children;  // z-order: front is the top

  RECT rect{};    // the window rectangle, in the parent's client coordinates (screen for top-levels)
  RECT insets{};  // the non-client frame: client = rect deflated by these

  gdi::Region update;  // client coordinates
  bool erase = false;
  bool frameDirty = false;
  bool destroying = false;
  bool created = false;

  // Top-level windows draw, with all their descendants, on a backing surface of their own size.
  std::vector<uint32_t> backing;
  int backingWidth = 0;
  int backingHeight = 0;

  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  RECT ClientRect() const {
    return RECT{0, 0, std::max<LONG>(0, Width() - insets.left - insets.right),
                std::max<LONG>(0, Height() - insets.top - insets.bottom)};
  }
  bool IsChild() const { return (style & WS_CHILD) != 0 && parent; }
  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool Topmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
};

// The lock of the window tree: the platform lock, shared with GDI (internal.h gives the order of
// the platform's locks). Never held while a window procedure runs.
inline std::recursive_mutex& Lock() { return PlatformLock(); }

Window* Find(HWND hwnd);            // null for bad or destroyed handles
Window* FindLive(HWND hwnd);        // also null while the window is being destroyed
std::vector<Window*>& TopLevels();  // z-order: front is the top; the topmost band first
Window* TopLevelOf(Window* w);

// Geometry, in screen coordinates and in top-level surface coordinates.
POINT ClientOriginOnScreen(const Window* w);
POINT WindowOriginOnScreen(const Window* w);
POINT ClientOriginOnSurface(const Window* w);
POINT WindowOriginOnSurface(const Window* w);
bool VisibleOnScreen(const Window* w);  // it and all its ancestors are visible
RECT FrameInsets(DWORD style, DWORD exStyle);
void EnsureBacking(Window* top);
gdi::Surface BackingOf(Window* top);
// What a DC of the window may touch on its top-level's surface: its client area (or the whole
// window), inside every ancestor's client area, without visible children and siblings above.
gdi::Region VisibleRegion(const Window* w, bool clientOnly);
// The box of that before children and siblings come off (empty for a window not on screen).
RECT VisibleBox(const Window* w, bool clientOnly);

// Invalidates every part of the top-level's windows that lies under rect (surface coordinates).
void InvalidateSurfaceArea(Window* top, const RECT& rect);

// Sends a message to the window's procedure on this thread (or, for a window of another
// thread, waits for that thread to handle it).
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Per-thread input state.
struct ThreadState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  // The last button press, for double clicks.
  HWND lastClickWindow = nullptr;
  UINT lastClickMessage = 0;
  DWORD lastClickTime = 0;
  POINT lastClickPoint{};
};
ThreadState& StateOf(DWORD threadId);

std::shared_ptr<WindowClass> FindClass(LPCSTR name);

// Called by the message queue: the window a raw input event goes to and the message it becomes
// (false: it goes nowhere and is dropped; remove: false when the event is only looked at), and the
// paint work of the thread.
bool RouteInput(ThreadQueue& q, const RawInput& in, bool remove, MSG& msg, UINT& hitTest);
bool TakePaintMessage(DWORD threadId, HWND filter, bool remove, MSG* msg);
bool HasPaintWork(DWORD threadId);

// The window a window DC draws for.
// Every drawing call asks for the surface; the first one after each composition reports what the
// DC may touch as screen damage, and the DC reports it once more when it goes, for drawing that
// went on after a composition.
class WindowTarget : public gdi::DeviceTarget {
 public:
  WindowTarget(HWND hwnd, bool clientOnly) : hwnd_(hwnd), clientOnly_(clientOnly) {}
  ~WindowTarget() override;
  WindowTarget(const WindowTarget&) = delete;
  WindowTarget& operator=(const WindowTarget&) = delete;
  gdi::Surface surface() override;
  gdi::Region visible() override;
  void RestrictTo(const gdi::Region& region) {
    restriction_ = region;
    hasRestriction_ = true;
  }
  HWND hwnd() const { return hwnd_; }

 private:
  void ReportDamage(const Window* w);

  HWND hwnd_;
  bool clientOnly_;
  bool hasRestriction_ = false;
  gdi::Region restriction_;  // surface coordinates: BeginPaint's update region
  bool reported_ = false;
  unsigned reportedAt_ = 0;  // CompositionCount() at the last report
  RECT damage_{};            // the last report, screen coordinates
};

// Makes a window DC (Kind::Dc); null for a bad window.
HDC MakeWindowDc(HWND hwnd, bool clientOnly);

// Drops the window's state from the per-thread records (focus, capture, active).
void ForgetWindow(Window* w);

HWND NewHandle(std::unique_ptr<Window> w);
void DeleteHandle(HWND hwnd);
LONG LiveWindowCount();
// The window under a screen point for mouse input, asking WM_NCHITTEST when sendHitTest is set
// (HTTRANSPARENT passes the point to the parent); null over nothing or a disabled top-level.
Window* WindowAtScreenPoint(POINT pt, bool sendHitTest, int* hitTest);

void KillWindowTimers(HWND hwnd);

// Hands a message to a window of another thread and waits for its result.
LRESULT SendToThread(DWORD threadId, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the messages that other threads sent to this thread's windows.
void ReceiveSentMessages(ThreadQueue& q);
LRESULT DefaultText(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void ActivateNextAfter(Window* leaving);
// Takes the keyboard focus out of a window that is hidden or going, and out of its descendants: to
// its parent, or to nothing for a top-level window (the next active window has taken it already).
void MoveFocusOutOf(HWND hwnd);
LPCSTR CursorShape(HCURSOR cursor);  // the IDC_ name of a system cursor, null for none
HCURSOR CurrentCursor();             // what the screen shows (null: the arrow)
bool CursorHidden();

void PaintFrame(HWND hwnd);  // WM_NCPAINT's default: borders, edges, caption

// The thread's caret is hidden while its window paints: BeginPaint and EndPaint call these.
void HideCaretForPaint(HWND hwnd);
void ShowCaretAfterPaint(HWND hwnd);
}  // namespace vp::wm
