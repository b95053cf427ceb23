// The up-down control (msctls_updown32): two arrow buttons that step a position within a range,
// asking the parent first (UDN_DELTAPOS) and reporting with WM_VSCROLL or WM_HSCROLL; a held
// arrow repeats on a window timer. With UDS_SETBUDDYINT the buddy window shows the position.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "user/controls/arrow_glyph.h"
#include "user/controls/control_support.h"

namespace vp::wm::controls {
namespace {

// Identifies this control's timer; WM_TIMER ignores ticks that carry another id, so a timer set on
// the same window for another purpose cannot step the position.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatDelay = 500;  // ms before a held arrow starts repeating
constexpr UINT kRepeatInterval = 100;

enum class Arrow { kNone, kUp, kDown };

struct UpDown {
  // Lower may be greater than upper, as it is by default. Code that needs ordered bounds takes the
  // min and max of the two, and Step derives its direction from their order.
  int lower = 100;  // the documented default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  // Borrowed, not owned: the window can be destroyed while its handle is still stored here, so the
  // helpers that use it test IsWindow first.
  HWND buddy = nullptr;
  // Doubles as the "mouse press in progress" flag: kNone makes WM_MOUSEMOVE, WM_TIMER and EndPress
  // do nothing.
  Arrow pressed = Arrow::kNone;  // the arrow held down with the mouse
  bool inside = false;           // the cursor is over the pressed arrow
  // Set on the first timer tick, when the long initial delay is replaced by the short repeat
  // interval.
  bool repeating = false;
};

UpDown* StateOf(HWND hwnd) { return StateIn<UpDown>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool Horizontal(HWND hwnd) { return (StyleOf(hwnd) & UDS_HORZ) != 0; }

// The "up" arrow is the upper half, or the right half of a horizontal control.
RECT ArrowRect(HWND hwnd, Arrow arrow) {
  RECT r;
  GetClientRect(hwnd, &r);
  if (Horizontal(hwnd)) {
    // The two halves share the edge at mid. PtInRect excludes right and bottom edges, so no pixel
    // belongs to both: a width of 17 gives 0..8 for the down arrow and 8..17 for the up arrow.
    const int mid = r.right / 2;
    if (arrow == Arrow::kUp)
      r.left = mid;
    else
      r.right = mid;
  } else {
    const int mid = r.bottom / 2;
    if (arrow == Arrow::kUp)
      r.bottom = mid;
    else
      r.top = mid;
  }
  return r;
}

// Gives kNone for a point outside the client area, which happens during a drag because the mouse
// is captured.
Arrow ArrowAt(HWND hwnd, POINT pt) {
  for (Arrow a : {Arrow::kUp, Arrow::kDown}) {
    const RECT r = ArrowRect(hwnd, a);
    if (PtInRect(&r, pt)) return a;
  }
  return Arrow::kNone;
}

int Clamp(const UpDown& s, int value) {
  // std::clamp needs its low bound first, while the range may be reversed; with lower 100 and
  // upper 0, a value of 120 becomes 100.
  return std::clamp(value, std::min(s.lower, s.upper), std::max(s.lower, s.upper));
}

std::string FormatPosition(int value, bool thousands) {
  // Widened before std::abs because the magnitude of the smallest int does not fit in an int.
  const std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
  std::string out = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the count of digits left, this one included, is a multiple
    // of three. For 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567.
    if (thousands && i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void ShowInBuddy(HWND hwnd, const UpDown& s) {
  if (!(StyleOf(hwnd) & UDS_SETBUDDYINT) || !IsWindow(s.buddy)) return;
  SetWindowTextA(s.buddy, FormatPosition(s.pos, !(StyleOf(hwnd) & UDS_NOTHOUSANDS)).c_str());
}

// With UDS_SETBUDDYINT the buddy's text is the position; false when it holds no number.
bool ReadBuddy(HWND hwnd, UpDown& s) {
  // Without a usable buddy the stored position is the truth, so this counts as success and leaves
  // pos alone.
  if (!(StyleOf(hwnd) & UDS_SETBUDDYINT) || !IsWindow(s.buddy)) return true;
  char text[64] = {};
  GetWindowTextA(s.buddy, text, sizeof text);
  std::string digits;
  // Commas are dropped wherever they stand, which undoes the grouping of FormatPosition: "1,234"
  // is read as 1234.
  for (const char* p = text; *p; ++p)
    if (*p != ',') digits += *p;
  char* end = nullptr;
  const long value = std::strtol(digits.c_str(), &end, 10);
  // Anything left after the number, as in "12a", rejects the text and keeps the old position.
  if (digits.empty() || *end) return false;
  s.pos = Clamp(s, static_cast<int>(value));
  return true;
}

// Sets the position without notifying the parent and returns the previous one, which UDM_SETPOS
// and UDM_SETPOS32 hand back to their caller. Step sends its own report afterwards.
int SetPosition(HWND hwnd, UpDown& s, int value) {
  const int old = s.pos;
  s.pos = Clamp(s, value);
  ShowInBuddy(hwnd, s);
  return old;
}

void Report(HWND hwnd, WORD request, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  // The position shares wParam with the request code, so only its low 16 bits reach the parent;
  // the full value is available through UDM_GETPOS32.
  SendMessageA(parent, Horizontal(hwnd) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(request, pos),
               reinterpret_cast<LPARAM>(hwnd));
}

// One step of the arrow: the parent may change the step or refuse it.
void Step(HWND hwnd, Arrow arrow) {
  UpDown* s = StateOf(hwnd);
  if (!s) return;
  // Picks up what the user typed into the buddy, so the step starts from the visible number. Text
  // that is no number leaves the last position as the start.
  ReadBuddy(hwnd, *s);
  // The up arrow moves toward upper, whatever the order of the bounds. With the default range of
  // 100 down to 0 it therefore proposes -1, and the down arrow +1.
  const int towardUpper = s->upper >= s->lower ? 1 : -1;
  NMUPDOWN nm{};
  nm.iPos = s->pos;
  nm.iDelta = arrow == Arrow::kUp ? towardUpper : -towardUpper;
  if (NotifyParentHeader(hwnd, &nm.hdr, UDN_DELTAPOS)) return;
  // The parent's handler may have destroyed this control or changed its range and position, so the
  // state is looked up again and the bounds are read only now.
  s = StateOf(hwnd);
  if (!s) return;
  const int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
  // Computed in 64 bits because the parent may put any int in iDelta, and the sum could overflow
  // an int.
  long long next = static_cast<long long>(s->pos) + nm.iDelta;
  if (next < lo || next > hi) {
    // Wrapping jumps to the opposite bound and drops the excess: in 0..100, a step of +5 from 98
    // gives 0, not 3. Without UDS_WRAP the same step stops at 100.
    if (StyleOf(hwnd) & UDS_WRAP)
      next = next < lo ? hi : lo;
    else
      next = std::clamp<long long>(next, lo, hi);
  }
  // At a bound without wrapping, or after a zero delta, nothing changes and the parent gets no
  // scroll message.
  if (next == s->pos) return;
  SetPosition(hwnd, *s, static_cast<int>(next));
  Report(hwnd, SB_THUMBPOSITION, s->pos);
}

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

void EndPress(HWND hwnd, UpDown& s) {
  // Makes the call harmless when no press is active, so a button release and a capture loss can
  // both lead here.
  if (s.pressed == Arrow::kNone) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window. The nested
  // EndPress then returns at once and SB_ENDSCROLL is reported once.
  s.pressed = Arrow::kNone;
  s.repeating = false;
  KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  Redraw(hwnd);
  Report(hwnd, SB_ENDSCROLL, s.pos);
}

// UDS_ALIGNRIGHT and UDS_ALIGNLEFT: the control takes the buddy's edge and narrows the buddy.
void AlignToBuddy(HWND hwnd, const UpDown& s) {
  const DWORD style = StyleOf(hwnd);
  if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) || !IsWindow(s.buddy)) return;
  HWND parent = GetParent(s.buddy);
  RECT buddy, self;
  GetWindowRect(s.buddy, &buddy);
  GetWindowRect(hwnd, &self);
  // MoveWindow takes parent coordinates for a child, so the screen rectangle is converted as two
  // points. The control is placed in the same coordinates and so has to share the buddy's parent.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&buddy), 2);
  const int width = self.right - self.left;
  const int height = buddy.bottom - buddy.top;
  const int buddyWidth = std::max(0, static_cast<int>(buddy.right - buddy.left) - width);
  // For a buddy spanning 0..100 and a control 16 wide, the buddy shrinks to 84 and the control
  // starts at 84. If both alignment styles are set, the right edge wins.
  if (style & UDS_ALIGNRIGHT) {
    MoveWindow(s.buddy, buddy.left, buddy.top, buddyWidth, height, TRUE);
    MoveWindow(hwnd, buddy.left + buddyWidth, buddy.top, width, height, TRUE);
  } else {
    MoveWindow(hwnd, buddy.left, buddy.top, width, height, TRUE);
    MoveWindow(s.buddy, buddy.left + width, buddy.top, buddyWidth, height, TRUE);
  }
}

HWND SetBuddy(HWND hwnd, UpDown& s, HWND buddy) {
  const HWND old = s.buddy;
  s.buddy = buddy;
  AlignToBuddy(hwnd, s);
  ShowInBuddy(hwnd, s);
  return old;
}

void Paint(HWND hwnd, const UpDown& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const bool enabled = IsWindowEnabled(hwnd) != FALSE;
  const bool horizontal = Horizontal(hwnd);
  for (Arrow a : {Arrow::kUp, Arrow::kDown}) {
    RECT r = ArrowRect(hwnd, a);
    // A pressed arrow pops up again while the cursor is dragged off it, though the press itself
    // goes on.
    const bool down = s.pressed == a && s.inside;
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0u));
    if (down) OffsetRect(&r, 1, 1);
    const ArrowDirection dir = horizontal ? (a == Arrow::kUp ? ArrowDirection::kRight : ArrowDirection::kLeft)
                                          : (a == Arrow::kUp ? ArrowDirection::kUp : ArrowDirection::kDown);
    DrawArrowGlyph(dc, r, dir, enabled);
  }
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_NCCREATE has made the state and again after WM_NCDESTROY has freed it, so the
  // cases below test it before use.
  UpDown* s = StateOf(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      MakeState<UpDown>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      // UDS_AUTOBUDDY: the window before this one in the z-order.
      if (s && (StyleOf(hwnd) & UDS_AUTOBUDDY)) SetBuddy(hwnd, *s, GetWindow(hwnd, GW_HWNDPREV));
      return 0;
    case WM_NCDESTROY:
      FreeState<UpDown>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
      // Reports the background as erased, since Paint covers the whole client area with the two
      // buttons.
      return 1;
    case WM_PAINT:
      if (s)
        Paint(hwnd, *s);
      else
        return DefWindowProcA(hwnd, msg, wParam, lParam);
      return 0;
    case WM_ENABLE:
      Redraw(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second click of a fast pair arrives as a double click;
    // handling it as a press keeps quick clicking from losing steps.
    case WM_LBUTTONDBLCLK: {
      if (!s || s->pressed != Arrow::kNone) return 0;
      const Arrow a = ArrowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (a == Arrow::kNone) return 0;
      s->pressed = a;
      s->inside = true;
      // Capture keeps the mouse moves and the button release coming here after the cursor leaves
      // the control; the release ends the repeat.
      SetCapture(hwnd);
      SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelay, nullptr);
      Redraw(hwnd);
      // The first step is immediate, and it comes last because the parent's handler may destroy
      // the control.
      Step(hwnd, a);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (!s || s->pressed == Arrow::kNone) return 0;
      const bool inside = ArrowAt(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == s->pressed;
      if (inside != s->inside) {
        s->inside = inside;
        Redraw(hwnd);
      }
      return 0;
    }
    case WM_TIMER:
      if (!s || wParam != kRepeatTimer || s->pressed == Arrow::kNone) return 0;
      if (!s->repeating) {
        s->repeating = true;
        // Setting a timer with the same id replaces it, so the 500 ms delay turns into a 100 ms
        // period.
        SetTimer(hwnd, kRepeatTimer, kRepeatInterval, nullptr);
      }
      // The timer keeps running while the cursor is off the arrow, so stepping resumes when it
      // returns.
      if (s->inside) Step(hwnd, s->pressed);
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (s) EndPress(hwnd, *s);
      return 0;
    case UDM_SETRANGE:
      if (!s) return 0;
      // Both bounds are signed 16-bit values, upper in the low word; the cast to short turns
      // 0xFFFF into -1.
      s->upper = static_cast<short>(LOWORD(lParam));
      s->lower = static_cast<short>(HIWORD(lParam));
      // Setting the current position again clamps it to the new range and refreshes the buddy.
      SetPosition(hwnd, *s, s->pos);
      return 0;
    case UDM_GETRANGE:
      return s ? MAKELONG(s->upper, s->lower) : 0;
    case UDM_SETRANGE32:
      if (!s) return 0;
      s->lower = static_cast<int>(wParam);
      s->upper = static_cast<int>(lParam);
      SetPosition(hwnd, *s, s->pos);
      return 0;
    case UDM_GETRANGE32:
      if (s && wParam) *reinterpret_cast<int*>(wParam) = s->lower;
      if (s && lParam) *reinterpret_cast<int*>(lParam) = s->upper;
      return 0;
    case UDM_SETPOS:
      return s ? static_cast<WORD>(SetPosition(hwnd, *s, static_cast<short>(LOWORD(lParam)))) : 0;
    case UDM_SETPOS32:
      return s ? SetPosition(hwnd, *s, static_cast<int>(lParam)) : 0;
    case UDM_GETPOS: {
      if (!s) return MAKELONG(0, 1);
      const bool ok = ReadBuddy(hwnd, *s);
      // The high word is the error flag: 1 when the buddy's text is no number, and the low word
      // then holds the last known position.
      return MAKELONG(static_cast<WORD>(s->pos), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
      if (!s) return 0;
      const bool ok = ReadBuddy(hwnd, *s);
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
      return s->pos;
    }
    case UDM_SETBUDDY:
      return s ? reinterpret_cast<LRESULT>(SetBuddy(hwnd, *s, reinterpret_cast<HWND>(wParam))) : 0;
    case UDM_GETBUDDY:
      return s ? reinterpret_cast<LRESULT>(s->buddy) : 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

WNDCLASSA MakeUpDownClass() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = UpDownProc;
  wc.cbWndExtra = sizeof(UpDown*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = UPDOWN_CLASSA;
  return wc;
}

// Initialised at load time, which hands the class maker to AddSystemClass before any code here
// runs.
const bool registered = AddSystemClass(MakeUpDownClass);

}  // namespace
}  // namespace vp::wm::controls
