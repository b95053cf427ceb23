// The caret: one per thread, owned by a window of that thread, drawn by inverting its rectangle
// through a window DC. While shown it blinks on a window-less timer, and only for a few seconds
// after it last moved or appeared: then it stays on and the timer goes, so an idle thread is not
// woken for it. BeginPaint hides the caret of the window it paints and EndPaint shows it again.
#include <atomic>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

constexpr UINT kDefaultBlinkTime = 530;
constexpr UINT kBlinkingSpan = 5000;  // ms of blinking after the caret last moved or appeared

struct Caret {
  HWND hwnd = nullptr;  // null: the thread has no caret
  int width = 0;
  int height = 0;
  POINT pos{};
  int hidden = 1;       // HideCaret count; a new caret starts hidden
  int paintHidden = 0;  // hides made by BeginPaint and not yet undone by EndPaint
  bool drawn = false;
  UINT_PTR timer = 0;
  int togglesLeft = 0;
};

thread_local Caret t_caret;
std::atomic<UINT> g_blinkTime{kDefaultBlinkTime};

void Invert(Caret& c) {
  if (!IsWindowVisible(c.hwnd)) {
    c.drawn = false;  // a hidden window repaints in full when it is shown again
    return;
  }
  if (HDC dc = GetDC(c.hwnd)) {
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
    ReleaseDC(c.hwnd, dc);
  }
  c.drawn = !c.drawn;
}

void Erase(Caret& c) {
  if (c.drawn) Invert(c);
}

void StopBlinking(Caret& c) {
  if (c.timer) KillTimer(nullptr, c.timer);
  c.timer = 0;
}

void CALLBACK Blink(HWND, UINT, UINT_PTR id, DWORD) {
  Caret& c = t_caret;
  if (id != c.timer) {
    KillTimer(nullptr, id);
    return;
  }
  if (!IsWindow(c.hwnd)) {  // the caret goes with its window
    StopBlinking(c);
    c = Caret{};
    return;
  }
  Invert(c);
  if (--c.togglesLeft <= 0 && c.drawn) StopBlinking(c);
}

// Draws a caret that may be seen and starts its blinking afresh.
void Appear(Caret& c) {
  if (c.hidden > 0) return;
  if (!c.drawn) Invert(c);
  const UINT period = g_blinkTime.load();
  if (period == INFINITE) return;
  const int toggles = static_cast<int>(kBlinkingSpan / period);
  c.togglesLeft = toggles < 2 ? 2 : toggles + (toggles & 1);  // even: it ends drawn
  if (!c.timer) c.timer = SetTimer(nullptr, 0, period, Blink);
}

// The thread's caret when hwnd owns it (or is null); null otherwise.
Caret* OwnedBy(HWND hwnd) {
  Caret& c = t_caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return nullptr;
  return &c;
}

}  // namespace

void HideCaretForPaint(HWND hwnd) {
  Caret& c = t_caret;
  if (!hwnd || c.hwnd != hwnd) return;
  ++c.hidden;
  ++c.paintHidden;
  Erase(c);
  StopBlinking(c);
}

void ShowCaretAfterPaint(HWND hwnd) {
  Caret& c = t_caret;
  if (!hwnd || c.hwnd != hwnd || c.paintHidden == 0) return;
  --c.paintHidden;
  --c.hidden;
  Appear(c);
}

}  // namespace vp::wm

using namespace vp::wm;

extern "C" {

BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight) {
  if (!IsWindow(hWnd) || GetWindowThreadProcessId(hWnd, nullptr) != GetCurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DestroyCaret();
  // A bitmap gives the caret its size; the caret inverts that rectangle.
  BITMAP bm{};
  if (hBitmap && hBitmap != reinterpret_cast<HBITMAP>(1) && GetObjectA(hBitmap, sizeof bm, &bm)) {
    nWidth = bm.bmWidth;
    nHeight = bm.bmHeight;
  }
  Caret& c = t_caret;
  c.hwnd = hWnd;
  c.width = nWidth > 0 ? nWidth : GetSystemMetrics(SM_CXBORDER);
  c.height = nHeight > 0 ? nHeight : GetSystemMetrics(SM_CYBORDER);
  return TRUE;
}

BOOL WINAPI DestroyCaret(void) {
  Caret* c = OwnedBy(nullptr);
  if (!c) return FALSE;
  Erase(*c);
  StopBlinking(*c);
  *c = Caret{};
  return TRUE;
}

BOOL WINAPI HideCaret(HWND hWnd) {
  Caret* c = OwnedBy(hWnd);
  if (!c) return FALSE;
  ++c->hidden;
  Erase(*c);
  StopBlinking(*c);
  return TRUE;
}

BOOL WINAPI ShowCaret(HWND hWnd) {
  Caret* c = OwnedBy(hWnd);
  if (!c) return FALSE;
  if (c->hidden > 0 && --c->hidden == 0) Appear(*c);
  return TRUE;
}

BOOL WINAPI SetCaretPos(int X, int Y) {
  Caret* c = OwnedBy(nullptr);
  if (!c) return FALSE;
  if (c->pos.x == X && c->pos.y == Y) return TRUE;
  Erase(*c);
  c->pos = POINT{X, Y};
  Appear(*c);
  return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT lpPoint) {
  Caret* c = OwnedBy(nullptr);
  if (!c || !lpPoint) return FALSE;
  *lpPoint = c->pos;
  return TRUE;
}

UINT WINAPI GetCaretBlinkTime(void) { return g_blinkTime.load(); }

BOOL WINAPI SetCaretBlinkTime(UINT uMSeconds) {
  if (uMSeconds == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_blinkTime.store(uMSeconds);
  if (Caret* c = OwnedBy(nullptr)) {
    StopBlinking(*c);
    Appear(*c);
  }
  return TRUE;
}

}  // extern "C"
