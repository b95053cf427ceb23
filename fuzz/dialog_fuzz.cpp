// Fuzzes binary dialog templates and the dialogs made from them: a template of fuzzed styles,
// sizes, caption, font and controls (every standard class, by name or ordinal, any class name or
// ordinal) written in the binary form, then used whole, cut short, with bytes overwritten, or
// replaced by raw bytes; registered as an RT_DIALOG resource of exactly its size; made modeless
// or run modally, then driven by keys, text, clicks, close requests and control messages in
// virtual time, headless.
//
// What is checked besides the sanitizers:
//   - a template cut short anywhere is refused;
//   - a modal dialog ends when its procedure calls EndDialog, with that result, and
//     DialogBoxParamA returns -1 exactly when the dialog cannot be made;
//   - every input leaves no window, timer, hook or GDI object behind.
#include <fuzzer/FuzzedDataProvider.h>

#include <windows.h>
#include <vpdialogtemplate.h>
#include <vpplatform.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

constexpr char kTarget[] = "dialog_fuzz";
constexpr WORD kMaxItems = 10;
constexpr int kMaxOperations = 24;
constexpr int kMaxIdleCalls = 64;

constexpr WORD kTemplateId = 300;

// The description of a template and the strings it points to.
struct Template {
  std::deque<std::string> strings;  // stable addresses
  std::vector<VpDialogItem> items;
  VpDialog header{};

  LPCSTR Keep(std::string s) {
    strings.push_back(std::move(s));
    return strings.back().c_str();
  }
};

DWORD ConsumeStyle(FuzzedDataProvider& in, DWORD usual) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return in.ConsumeIntegral<DWORD>();
    case 1:
      return usual | (in.ConsumeIntegral<DWORD>() & 0xFFFFu);  // the class's own style bits
    default:
      return usual;
  }
}

short ConsumeUnit(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<short>(-10, 300) : in.ConsumeIntegral<short>();
}

LPCSTR ConsumeClass(FuzzedDataProvider& in, Template& t) {
  static const char* const kNames[] = {"BUTTON",   "Edit",   "static",      "LISTBOX",     "ScrollBar",
                                       "COMBOBOX", "#32770", UPDOWN_CLASSA, WC_TABCONTROLA};
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return MAKEINTRESOURCEA(in.ConsumeIntegralInRange<WORD>(0x80, 0x85));
    case 1:
      return MAKEINTRESOURCEA(in.ConsumeIntegral<WORD>());
    case 2:
      return t.Keep(in.ConsumeRandomLengthString(24));
    default:
      return kNames[in.ConsumeIntegralInRange<size_t>(0, sizeof kNames / sizeof kNames[0] - 1)];
  }
}

LPCSTR ConsumeText(FuzzedDataProvider& in, Template& t) {
  if (in.ConsumeIntegralInRange<int>(0, 5) == 0) return nullptr;
  return t.Keep(in.ConsumeRandomLengthString(in.ConsumeBool() ? 16 : 1200));
}

void ConsumeTemplate(FuzzedDataProvider& in, Template& t) {
  VpDialog& h = t.header;
  h.style = ConsumeStyle(in, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
  if (in.ConsumeBool()) h.style |= DS_CENTER;
  h.exStyle = in.ConsumeBool() ? 0 : in.ConsumeIntegral<DWORD>();
  h.x = ConsumeUnit(in);
  h.y = ConsumeUnit(in);
  h.cx = ConsumeUnit(in);
  h.cy = ConsumeUnit(in);
  h.caption = ConsumeText(in, t);
  static const char* const kFaces[] = {"\xCB\xCE\xCC\xE5", "MS Shell Dlg", "DejaVu Sans", ""};
  h.fontFace = in.ConsumeBool() ? kFaces[in.ConsumeIntegralInRange<size_t>(0, 3)]
                                : (in.ConsumeBool() ? nullptr : t.Keep(in.ConsumeRandomLengthString(40)));
  h.pointSize = in.ConsumeBool() ? in.ConsumeIntegralInRange<WORD>(0, 24) : in.ConsumeIntegral<WORD>() % 400;
  const WORD count = in.ConsumeIntegralInRange<WORD>(0, kMaxItems);
  for (WORD i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    VpDialogItem item{};
    item.className = ConsumeClass(in, t);
    item.text = ConsumeText(in, t);
    item.id = in.ConsumeBool() ? in.ConsumeIntegralInRange<WORD>(1, 4) : in.ConsumeIntegral<WORD>();
    item.style = ConsumeStyle(in, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    item.exStyle = in.ConsumeBool() ? 0 : in.ConsumeIntegral<DWORD>();
    item.x = ConsumeUnit(in);
    item.y = ConsumeUnit(in);
    item.cx = ConsumeUnit(in);
    item.cy = ConsumeUnit(in);
    t.items.push_back(item);
  }
  h.itemCount = static_cast<WORD>(t.items.size());
  h.items = t.items.empty() ? nullptr : t.items.data();
}

// The template's bytes as the resource holds them: an allocation of exactly their size, so a read
// past the end is caught. True when they are a strict prefix of a well-formed template.
bool ConsumeTemplateBytes(FuzzedDataProvider& in, std::vector<BYTE>& bytes) {
  Template t;
  ConsumeTemplate(in, t);
  const VpDialogTemplate binary(t.header);
  const auto* begin = reinterpret_cast<const BYTE*>(binary.Get());
  bytes.assign(begin, begin + binary.Size());
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      bytes.resize(in.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1));
      bytes.shrink_to_fit();
      return true;
    case 1:
      for (int i = in.ConsumeIntegralInRange<int>(1, 8); i > 0; --i)
        bytes[in.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1)] = in.ConsumeIntegral<BYTE>();
      return false;
    case 2: {
      const std::string raw = in.ConsumeRandomLengthString(2048);
      bytes.assign(raw.begin(), raw.end());
      bytes.shrink_to_fit();
      return false;
    }
    default:
      return false;
  }
}

// The dialog under test and what drives it.
struct Session {
  FuzzedDataProvider* in = nullptr;
  HWND dialog = nullptr;
  bool endInInit = false;
  INT_PTR endResult = 0;
  BOOL initResult = TRUE;
  int idleCalls = 0;
  int operations = 0;
};
Session g_session;

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      g_session.dialog = hwnd;
      if (g_session.endInInit) EndDialog(hwnd, g_session.endResult);
      return g_session.initResult;
    case WM_COMMAND:
      // A click on OK or Cancel (a control with the same id may send other notifications).
      if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void Key(BYTE vk) {
  VpInjectKey(vk, 0, TRUE);
  VpInjectKey(vk, 0, FALSE);
}

// One thing a user or the program does to the open dialog.
void Operate(FuzzedDataProvider& in, HWND dialog) {
  static const BYTE kKeys[] = {VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME,
                               VK_END, VK_BACK,   VK_DELETE, VK_PRIOR, VK_NEXT, VK_F4,    'A',   '1'};
  switch (in.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      Key(kKeys[in.ConsumeIntegralInRange<size_t>(0, sizeof kKeys - 1)]);
      break;
    case 1: {
      // A chord: Shift+Tab, Alt+F4, Ctrl+something.
      const BYTE modifier = in.PickValueInArray({VK_SHIFT, VK_CONTROL, VK_MENU});
      VpInjectKey(modifier, 0, TRUE);
      Key(in.ConsumeIntegral<uint8_t>());
      VpInjectKey(modifier, 0, FALSE);
      break;
    }
    case 2:
      VpInjectText(in.ConsumeRandomLengthString(32).c_str());
      break;
    case 3: {
      RECT r{};
      GetWindowRect(dialog, &r);
      const LONG w = r.right - r.left, h = r.bottom - r.top;
      VpInjectMouseMove(r.left + (w > 0 ? in.ConsumeIntegralInRange<LONG>(0, w) : 0),
                        r.top + (h > 0 ? in.ConsumeIntegralInRange<LONG>(0, h) : 0));
      VpInjectMouseButton(VK_LBUTTON, TRUE);
      VpInjectMouseButton(VK_LBUTTON, FALSE);
      break;
    }
    case 4:
      PostMessageA(dialog, in.ConsumeBool() ? WM_CLOSE : WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case 5:
      SendMessageA(dialog, DM_SETDEFID, in.ConsumeIntegral<WORD>(), 0);
      break;
    case 6: {
      // Messages a program sends its controls, with arguments that are numbers, never pointers.
      const int id = in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(1, 4) : in.ConsumeIntegral<WORD>();
      const UINT msg = in.PickValueInArray<UINT>({BM_CLICK, BM_SETCHECK, 0x00B1 /* EM_SETSEL */,
                                                  0x00C5 /* EM_LIMITTEXT */, 0x014E /* CB_SETCURSEL */,
                                                  0x0186 /* LB_SETCURSEL */, WM_ENABLE, WM_CLEAR, WM_CUT});
      SendDlgItemMessageA(dialog, id, msg, in.ConsumeIntegral<uint32_t>(), in.ConsumeIntegral<int32_t>());
      break;
    }
    case 7: {
      const std::string text = in.ConsumeRandomLengthString(64);
      SetDlgItemTextA(dialog, in.ConsumeIntegralInRange<int>(1, 4), text.c_str());
      break;
    }
    case 8:
      SendMessageA(dialog, WM_NEXTDLGCTL, in.ConsumeBool(), FALSE);
      break;
    default:
      VpAdvanceClock(in.ConsumeIntegralInRange<DWORD>(0, 5000));
      break;
  }
}

void Pump(int limit) {
  MSG msg;
  for (int i = 0; i < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (!g_session.dialog || !IsWindow(g_session.dialog) || !IsDialogMessageA(g_session.dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

// The modal loop's idle driver: the input's operations, then the dialog is ended.
BOOL CALLBACK DriveModal(void*) {
  if (++g_session.idleCalls > kMaxIdleCalls + kMaxOperations) fuzz::Fail(kTarget, "a modal dialog does not end");
  HWND dialog = g_session.dialog;
  if (!dialog) return FALSE;
  if (g_session.operations < kMaxOperations && g_session.in->remaining_bytes() > 0) {
    ++g_session.operations;
    Operate(*g_session.in, dialog);
  } else {
    EndDialog(dialog, 7);
  }
  return TRUE;
}

// The owner window stays for the whole run: it refuses to be closed (Alt+F4 may reach it).
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return msg == WM_CLOSE ? 0 : DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND Owner() {
  static HWND owner = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "DialogFuzzOwner";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
  }();
  return owner;
}

void RunModal(FuzzedDataProvider& in, HWND parent) {
  g_session.endInInit = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  g_session.endResult = in.ConsumeIntegralInRange<INT_PTR>(-2, 100);
  VpSetIdleDriver(&DriveModal, nullptr);
  const INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kTemplateId), parent, &DialogProc, 0);
  VpSetIdleDriver(nullptr, nullptr);
  if (!g_session.dialog && result != -1) fuzz::Fail(kTarget, "a dialog that was never made returned a result");
  if (g_session.dialog && IsWindow(g_session.dialog)) fuzz::Fail(kTarget, "a modal dialog outlived its loop");
  if (g_session.endInInit && g_session.dialog && result != g_session.endResult)
    fuzz::Fail(kTarget, "EndDialog in WM_INITDIALOG did not give the dialog's result");
  if (parent && !IsWindowEnabled(parent)) fuzz::Fail(kTarget, "a modal dialog left its owner disabled");
}

void RunModeless(FuzzedDataProvider& in, HWND parent, bool cutShort) {
  HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kTemplateId), parent, &DialogProc, 0);
  if (dialog && cutShort) fuzz::Fail(kTarget, "a template cut short made a dialog");
  if (!dialog) return;
  for (int op = 0; op < kMaxOperations && in.remaining_bytes() > 0 && IsWindow(dialog); ++op) {
    Operate(in, dialog);
    Pump(in.ConsumeIntegralInRange<int>(0, 64));
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    VpUseVirtualClock(0);
    VpSetInputThread(GetCurrentThreadId());
    Owner();
    fuzz::Drain(kTarget);
    return true;
  }();
  (void)ready;
  const fuzz::LiveCounts before = fuzz::LiveCounts::Now();
  {
    FuzzedDataProvider in(data, size);
    g_session = Session{};
    g_session.in = &in;
    g_session.initResult = in.ConsumeBool();
    const bool modal = in.ConsumeBool();
    HWND parent = in.ConsumeBool() ? Owner() : nullptr;
    std::vector<BYTE> bytes;
    const bool cutShort = ConsumeTemplateBytes(in, bytes);
    // An empty template still needs an address of its own; its size says there is nothing.
    static const BYTE kNothing = 0;
    VpAddResource(nullptr, RT_DIALOG, MAKEINTRESOURCEA(kTemplateId), bytes.empty() ? &kNothing : bytes.data(),
                  static_cast<DWORD>(bytes.size()));
    if (modal)
      RunModal(in, parent);
    else
      RunModeless(in, parent, cutShort);
    fuzz::Drain(kTarget);
    g_session = Session{};
  }
  before.ExpectSame(kTarget);
  return 0;
}
