/*
 * Runs the console's lock cycle with two windows, a frame and a full-screen veil, driven by bus
 * commands and window messages. A lock request raises the veil and posts a message; RunLockCommand
 * takes it from the message loop and calls the plug-in, and an unlock runs LiftVeil inside that
 * nested call. Because of the nesting, veil_ is the test for being locked, while lockPosted_ and
 * inLockCommand_ keep a second lock command from starting. The window procedures reach this state
 * through the single instance.
 */
#include "host/frame_module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/bus.h"
#include "hostlink/catch_all.h"

namespace host {
namespace {

constexpr char kFrameClass[] = "VeilpaneHostFrame";
constexpr char kVeilClass[] = "VeilpaneHostVeil";
constexpr char kFrameTitle[] = "veilpane-host";
constexpr COLORREF kVeilColor = RGB(22, 30, 46);
constexpr COLORREF kVeilTextColor = RGB(236, 240, 246);
constexpr COLORREF kVeilHintColor = RGB(150, 162, 184);

// "hh:mm:ss" of a number of milliseconds.
std::string Clock(DWORD ms) {
  // Hours are not folded at a day: 3725000 ms gives 01:02:05, and 100 hours give 100:00:00.
  const DWORD seconds = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lu:%02lu:%02lu", static_cast<unsigned long>(seconds / 3600),
                static_cast<unsigned long>(seconds / 60 % 60), static_cast<unsigned long>(seconds % 60));
  return text;
}

// "Locked at 09:05:01 on Monday 3 June 2024", and "(12 min ago)" or "(1 h 5 min ago)" once a
// minute has passed.
std::string LockedLine(const SYSTEMTIME& at, DWORD forMs) {
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  // Days count from 0 and months from 1, hence the different bounds; a value outside them leaves
  // its name empty.
  const char* day = at.wDayOfWeek < 7 ? kDays[at.wDayOfWeek] : "";
  const char* month = at.wMonth >= 1 && at.wMonth <= 12 ? kMonths[at.wMonth - 1] : "";
  char text[128];
  std::snprintf(text, sizeof text, "Locked at %02u:%02u:%02u on %s %u %s %u", at.wHour, at.wMinute, at.wSecond, day,
                at.wDay, month, at.wYear);
  std::string line = text;
  // Whole minutes, rounded down: 59999 ms adds nothing, and 3900000 ms is 65 minutes, so "(1 h 5
  // min ago)".
  const DWORD minutes = forMs / 60000;
  if (minutes >= 60) {
    line += " (" + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min ago)";
  } else if (minutes > 0) {
    line += " (" + std::to_string(minutes) + " min ago)";
  }
  return line;
}

// Layout fills in the zero position and size later. For a child window the menu argument carries
// the control id, which GetDlgItem and WM_COMMAND use.
HWND CreateChild(HWND parent, LPCSTR cls, LPCSTR text, DWORD style, DWORD exStyle, int id) {
  HWND child = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (child) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  return child;
}

void DrawLine(HDC dc, const std::string& text, int height, int weight, COLORREF color, RECT band) {
  // A negative height asks for the height of the characters, not of the line cell. The font has to
  // be out of the DC before it is deleted.
  HFONT font = CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, color);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(dc, old);
  DeleteObject(font);
}

// Windows that stand in the topmost band before the console is veiled (an unlock dialog that a
// lock command opened first, the on-screen keyboard) stay above the new veil, within reach.
void PlaceBelowTheTopmostWindows(HWND veil) {
  HWND lowest = nullptr;
  // The walk goes from the top of the Z order down, so the last match is the lowest; inserting the
  // veil after it leaves all of them above.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (w != veil && IsWindowVisible(w) && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) lowest = w;
  if (lowest) SetWindowPos(veil, lowest, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

FrameModule& FrameModule::Instance() {
  static FrameModule frame;
  return frame;
}

void FrameModule::Register() { Bus::Instance().Register(kName, &DoDataTransfer, &DoDataTransfer, true); }

void FrameModule::Unregister() { Bus::Instance().Unregister(kName); }

int FrameModule::count(const std::string& command) const {
  auto it = counts_.find(command);
  return it == counts_.end() ? 0 : it->second;
}

bool FrameModule::Create(const std::string& operatorName) {
  if (frame_) return true;
  operator_ = operatorName;
  audit_.Open(operatorName);
  idle_ = 0;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = &FrameProc;
  frameClass.hInstance = instance;
  frameClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frameClass.lpszClassName = kFrameClass;
  WNDCLASSA veilClass{};
  veilClass.lpfnWndProc = &VeilProc;
  veilClass.hInstance = instance;
  veilClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  veilClass.lpszClassName = kVeilClass;
  if (!RegisterClassA(&frameClass)) return false;
  if (!RegisterClassA(&veilClass)) {
    UnregisterClassA(kFrameClass, instance);
    return false;
  }
  frame_ = CreateWindowExA(0, kFrameClass, kFrameTitle, WS_OVERLAPPEDWINDOW, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                           GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
  if (!frame_) {
    Destroy();
    return false;
  }
  CreateChild(frame_, "STATIC", "Notes", SS_LEFT, 0, kNotesLabelId);
  notes_ = CreateChild(frame_, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kNotesId);
  lockNow_ = CreateChild(frame_, "BUTTON", "Lock now", WS_TABSTOP | BS_PUSHBUTTON, 0, kLockNowId);
  status_ = CreateChild(frame_, "STATIC", "", SS_LEFT, WS_EX_STATICEDGE, kStatusId);
  if (!notes_ || !lockNow_ || !status_) {
    Destroy();
    return false;
  }
  Layout();
  ShowStatus();
  ShowWindow(frame_, SW_SHOW);
  SetFocus(notes_);
  return true;
}

// Copes with a half-built frame, since Create calls it on failure. The windows go before their
// classes, because a class with a live window cannot be unregistered.
void FrameModule::Destroy() {
  keyboard_.Close();
  // A judgement still in the frame's queue is lost with the window, so an open attempt is settled
  // here.
  audit_.Close();
  if (veil_) {
    DestroyWindow(veil_);
    veil_ = nullptr;
    if (veilObserver_) veilObserver_(false);
  }
  if (frame_) {
    HWND frame = frame_;
    frame_ = nullptr;  // destroyed by the host, not closed by the operator: no WM_QUIT
    DestroyWindow(frame);
  }
  notes_ = status_ = lockNow_ = focusBeforeVeil_ = nullptr;
  // The posted message went with the window; a flag left true would block PostLockCommand after
  // the next Create.
  lockPosted_ = false;
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  UnregisterClassA(kVeilClass, instance);
  UnregisterClassA(kFrameClass, instance);
}

void FrameModule::LoginRecordRequested() {
  if (!veil_ || !frame_) return;
  audit_.AttemptMade();
  PostMessageA(frame_, kJudgeAttempt, 0, 0);
}

void FrameModule::SetTimeout(DWORD ms) {
  timeout_ = ms;
  ShowStatus();
}

void FrameModule::Layout() {
  RECT client;
  GetClientRect(frame_, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // A client area of 800 by 600 gives a notes box 768 wide and a status line that starts at 576.
  MoveWindow(GetDlgItem(frame_, kNotesLabelId), 16, 16, 200, 18, TRUE);
  MoveWindow(notes_, 16, 38, width - 32, 26, TRUE);
  MoveWindow(lockNow_, 16, 76, 120, 28, TRUE);
  MoveWindow(status_, 0, height - 24, width, 24, TRUE);
}

void FrameModule::ShowStatus() {
  if (!status_) return;
  std::string text = " Operator: " + operator_ + "    Idle " + Clock(idle_) + " of ";
  text += timeout_ == 0xFFFFFFFFu ? std::string("no timeout") : Clock(timeout_);
  SetWindowTextA(status_, text.c_str());
}

// With a veil already up, a request goes straight to the post, so the lock's time and the
// remembered focus stay those of the first. If the veil cannot be made, no lock command is posted.
void FrameModule::RequestLock() {
  if (!frame_) return;
  if (!veil_) {
    HWND focus = GetFocus();
    focusBeforeVeil_ = focus && IsChild(frame_, focus) ? focus : nullptr;
    // Two clocks: the local time is for display, while the tick count measures the lock's length,
    // so setting the system clock does not distort it.
    GetLocalTime(&lockedTime_);
    lockedAt_ = GetTickCount();
    veil_ = CreateWindowExA(WS_EX_TOPMOST, kVeilClass, "", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!veil_) return;
    ShowLockedLine();
    SetTimer(veil_, kVeilAgeTimer, 60000, nullptr);
    PlaceBelowTheTopmostWindows(veil_);
    SetFocus(veil_);
    if (veilObserver_) veilObserver_(true);
    audit_.Locked();
  }
  PostLockCommand();
}

void FrameModule::PostLockCommand() {
  // At most one message is pending, and none is added while the lock command runs. A failed post
  // leaves the flag false, so the next key or click tries again.
  if (lockPosted_ || inLockCommand_ || !frame_) return;
  lockPosted_ = PostMessageA(frame_, kRunLockCommand, 0, 0) != FALSE;
}

void FrameModule::RunLockCommand() {
  lockPosted_ = false;
  // The veil may have been lifted between the post and now.
  if (!veil_ || inLockCommand_) return;
  inLockCommand_ = true;
  // The dialog stands above the veil; a click on the veil must not raise the veil over it.
  EnableWindow(veil_, FALSE);
  InvalidateRect(veil_, nullptr, TRUE);
  // Lasts as long as the dialog, and LiftVeil may run meanwhile, so the return value is not
  // needed: veil_ tells the outcome afterwards.
  Bus::DoDataTransfer(kLockModule, kLockCommand, nullptr, nullptr, 0, nullptr, 0);
  // Reset before the veil takes input again, since PostLockCommand drops requests while the flag
  // is set.
  inLockCommand_ = false;
  keyboard_.Close();
  if (veil_) {
    // No unlock: the console stays veiled until the operator asks for the dialog again.
    EnableWindow(veil_, TRUE);
    InvalidateRect(veil_, nullptr, TRUE);
    SetActiveWindow(veil_);
    SetFocus(veil_);
  }
}

void FrameModule::LiftVeil() {
  if (!veil_) return;
  HWND veil = veil_;
  // Cleared before DestroyWindow, so messages sent during the destruction no longer match the
  // current veil and the frame already counts as unlocked.
  veil_ = nullptr;
  DestroyWindow(veil);
  if (veilObserver_) veilObserver_(false);
  audit_.Unlocked();
  if (!frame_) return;
  // The remembered control may be gone by now; the notes box then takes the focus.
  HWND target =
      focusBeforeVeil_ && IsWindow(focusBeforeVeil_) && IsChild(frame_, focusBeforeVeil_) ? focusBeforeVeil_ : notes_;
  focusBeforeVeil_ = nullptr;
  SetActiveWindow(frame_);
  SetFocus(target);
}

// The veil's line of the lock's time, also its window text.
void FrameModule::ShowLockedLine() {
  lockedLine_ = LockedLine(lockedTime_, GetTickCount() - lockedAt_);
  SetWindowTextA(veil_, lockedLine_.c_str());
}

void FrameModule::PaintVeil(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  HBRUSH background = CreateSolidBrush(kVeilColor);
  FillRect(dc, &client, background);
  DeleteObject(background);
  SetBkMode(dc, TRANSPARENT);
  // Above the middle, where the unlock dialog does not cover it.
  const int middle = (client.bottom - client.top) / 4;
  // On a screen 800 high, middle is 200 and the bands run from 110 to 170, 180 to 220 and 230 to
  // 260.
  RECT band = client;
  band.top = middle - 90;
  band.bottom = middle - 30;
  DrawLine(dc, "This console is locked", 40, FW_BOLD, kVeilTextColor, band);
  band.top = middle - 20;
  band.bottom = middle + 20;
  DrawLine(dc, lockedLine_, 24, FW_NORMAL, kVeilTextColor, band);
  // RunLockCommand sets the flag before it invalidates the veil, so the hint is gone while the
  // dialog is up.
  if (!inLockCommand_) {
    band.top = middle + 30;
    band.bottom = middle + 60;
    DrawLine(dc, "Press any key or click to unlock", 18, FW_NORMAL, kVeilHintColor, band);
  }
  EndPaint(hwnd, &ps);
}

// Returns 1 for done and 0 for refused or unknown. Commands are counted before they are checked,
// so unknown and refused ones count too.
int FrameModule::Handle(const char* command, const CParamList* params) {
  if (!command) return 0;
  ++counts_[command];
  const char* entry = params ? params->GetAt(0) : nullptr;
  if (std::strcmp(command, VEILPANE_FRAME_SET_LOCK_TIME) == 0) {
    if (!entry) return 0;
    // Decimal milliseconds: "12000" shows as 00:00:12, and a text that does not start with a
    // number gives 0.
    idle_ = static_cast<DWORD>(std::atol(entry));
    ShowStatus();
    return 1;
  }
  if (std::strcmp(command, VEILPANE_FRAME_RESET_LOCK_TIME) == 0) {
    idle_ = 0;
    ShowStatus();
    return 1;
  }
  if (std::strcmp(command, VEILPANE_FRAME_LOCK_REQUEST) == 0) {
    RequestLock();
    // The answer is whether the veil stands, so a repeated request during a lock also gets 1.
    return veil_ ? 1 : 0;
  }
  if (std::strcmp(command, VEILPANE_FRAME_UNLOCKED) == 0) {
    LiftVeil();
    return 1;
  }
  if (std::strcmp(command, VEILPANE_FRAME_CALL_KEYBOARD) == 0) return entry && keyboard_.Open(entry) ? 1 : 0;
  return 0;
}

// Serves as both bus entry points. The module name, dwExtra and both buffers are ignored, so a
// refusal shows in the result alone.
int WINAPI FrameModule::DoDataTransfer(const char*, const char* pszFunction, CParamList* pParamList, char*, DWORD,
                                       char*, int) {
  return CatchAll(0, [&] { return Instance().Handle(pszFunction, pParamList); });
}

LRESULT CALLBACK FrameModule::FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  FrameModule& self = Instance();
  switch (msg) {
    case kRunLockCommand:
      self.RunLockCommand();
      return 0;
    case kJudgeAttempt:
      self.audit_.JudgeAttempt();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kLockNowId && HIWORD(wParam) == BN_CLICKED) self.RequestLock();
      return 0;
    case WM_SIZE:
      // frame_ is still null while CreateWindowExA runs, so an early size message cannot lay out
      // controls that do not exist yet.
      if (self.frame_ == hwnd) self.Layout();
      break;
    case WM_CLOSE:
      if (self.veil_) return 0;  // a locked console is not closed behind the veil
      break;
    case WM_DESTROY:
      if (self.frame_ == hwnd) PostQuitMessage(0);  // closed by the operator
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK FrameModule::VeilProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  FrameModule& self = Instance();
  switch (msg) {
    case WM_PAINT:
      self.PaintVeil(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased; PaintVeil fills the whole client area itself, which
      // avoids flicker.
      return 1;
    case WM_TIMER:
      if (hwnd == self.veil_ && wParam == kVeilAgeTimer) {
        self.ShowLockedLine();
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_KEYDOWN:
    // Because system keys end here, Alt+F4 asks for the dialog and does not reach the default
    // close handling.
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (hwnd == self.veil_) self.PostLockCommand();
      return 0;
    case WM_CLOSE:
      return 0;  // only an unlock lifts the veil
    case WM_QUERYENDSESSION:
      return FALSE;  // nor does the session end behind it: the locked host stays
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace host
