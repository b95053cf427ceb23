// Raw input: injection into the input thread's queue, the messages it becomes when retrieved,
// the keyboard state that follows delivered input (GetKeyState) and the asynchronous state that
// follows injected input (GetAsyncKeyState, GetCursorPos).
#include <atomic>
#include <cstring>

#include "user/window_internal.h"
#include "user_internal.h"
#include "vpplatform.h"

namespace vp {
namespace {

// Turns injected keys, characters and mouse events into RawInput records on one thread's queue,
// and later into the MSG values that retrieval hands out. Two keyboard tables are kept:
// g_asyncKeys changes at the moment of injection, under g_asyncLock, while a queue's keyState
// follows in ApplyDeliveredInput, when the event is removed. InputToMessage has to see an event
// before ApplyDeliveredInput does, because it reads keyState as it was before that event.
std::atomic<DWORD> g_inputThread{0};
std::mutex g_asyncLock;
BYTE g_asyncKeys[256] = {};
POINT g_cursor{0, 0};

// Zero means that no thread was chosen, so input goes to the main thread.
DWORD InputThread() {
  const DWORD t = g_inputThread.load(std::memory_order_acquire);
  return t ? t : MainThreadId();
}

bool IsDown(const BYTE* state, int vk) { return (state[vk & 0xFF] & 0x80) != 0; }

// Left and right variants also drive the generic key, as on Windows.
int GenericKey(int vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

// Takes the raw key, not the generic one: right Ctrl and right Alt share their scan codes with the
// left keys, and only bit 24 of lParam tells them apart.
bool IsExtendedKey(int vk) {
  switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_SNAPSHOT:
      return true;
    default:
      return false;
  }
}

// Bit 0x80 is "held", bit 0x01 the toggle. From 0x00, a press gives 0x81, its release 0x01, the
// next press 0x80 and its release 0x00. A repeated press of a held key leaves the toggle alone.
void SetKey(BYTE* state, int vk, bool down) {
  BYTE& s = state[vk & 0xFF];
  if (down && !(s & 0x80)) s ^= 0x01;  // the toggle flips on each press
  s = static_cast<BYTE>(down ? (s | 0x80) : (s & ~0x80));
}

UINT MouseKeyFlags(const BYTE* state) {
  UINT flags = 0;
  if (IsDown(state, VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsDown(state, VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsDown(state, VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsDown(state, VK_SHIFT)) flags |= MK_SHIFT;
  if (IsDown(state, VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

// Updates the asynchronous state first, then queues the event. g_asyncLock is released before the
// queue lock is taken, so the two are not nested here.
void Inject(RawInput in) {
  in.time = GetTickCount();
  {
    std::lock_guard<std::mutex> guard(g_asyncLock);
    // A move to the same point does not redraw the screen, but it is still queued below.
    if (in.kind == RawInput::kMouseMove && (in.pt.x != g_cursor.x || in.pt.y != g_cursor.y)) {
      g_cursor = in.pt;
      if (!wm::CursorHidden()) wm::MarkScreenDirty();  // the screen's cursor follows
    }
    // Keys, characters and buttons arrive without a point; they get the cursor position at the
    // time of injection.
    in.pt = g_cursor;
    if (in.kind == RawInput::kKey || in.kind == RawInput::kMouseButton) {
      SetKey(g_asyncKeys, in.vk, in.down);
      if (GenericKey(in.vk) != in.vk) SetKey(g_asyncKeys, GenericKey(in.vk), in.down);
    }
  }
  // Injected on the input thread itself (a backend's event loop, a test), its queue is at hand.
  const DWORD thread = InputThread();
  // The shared pointer keeps the queue alive if its thread exits meanwhile. Creating it on demand
  // keeps input that comes before the thread first uses its queue.
  std::shared_ptr<ThreadQueue> other = thread == GetCurrentThreadId() ? nullptr : QueueOf(thread, true);
  ThreadQueue& q = other ? *other : CurrentQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  q.input.push_back(in);
  // Has to happen under q.lock: it raises the generation that a waiting thread compares to decide
  // whether something arrived.
  Signal(q);
}

// The scan codes of the US keyboard, set 1, by virtual key.
WORD ScanCodeOf(UINT vk) {
  static const char kLetters[] =
      "\x1e\x30\x2e\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1f\x14\x16\x2f\x11\x2d\x15\x2c";
  static const char kDigits[] = "\x0b\x02\x03\x04\x05\x06\x07\x08\x09\x0a";
  if (vk >= 'A' && vk <= 'Z') return static_cast<BYTE>(kLetters[vk - 'A']);
  if (vk >= '0' && vk <= '9') return static_cast<BYTE>(kDigits[vk - '0']);
  // F1 to F10 are consecutive: VK_F3 gives 0x3B + 2 = 0x3D. F11 and F12 do not continue the run
  // and have their own cases below.
  if (vk >= VK_F1 && vk <= VK_F10) return static_cast<WORD>(0x3B + (vk - VK_F1));
  switch (vk) {
    case VK_ESCAPE:
      return 0x01;
    case VK_BACK:
      return 0x0E;
    case VK_TAB:
      return 0x0F;
    case VK_RETURN:
      return 0x1C;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
      return 0x1D;
    case VK_SHIFT:
    case VK_LSHIFT:
      return 0x2A;
    case VK_RSHIFT:
      return 0x36;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
      return 0x38;
    case VK_SPACE:
      return 0x39;
    case VK_CAPITAL:
      return 0x3A;
    case VK_NUMLOCK:
      return 0x45;
    case VK_SCROLL:
      return 0x46;
    case VK_HOME:
      return 0x47;
    case VK_UP:
      return 0x48;
    case VK_PRIOR:
      return 0x49;
    case VK_LEFT:
      return 0x4B;
    case VK_RIGHT:
      return 0x4D;
    case VK_END:
      return 0x4F;
    case VK_DOWN:
      return 0x50;
    case VK_NEXT:
      return 0x51;
    case VK_INSERT:
      return 0x52;
    case VK_DELETE:
      return 0x53;
    case 0x7A:
      return 0x57;  // F11
    case VK_F12:
      return 0x58;
    case VK_OEM_MINUS:
      return 0x0C;
    case VK_OEM_PLUS:
      return 0x0D;
    case VK_OEM_4:
      return 0x1A;
    case VK_OEM_6:
      return 0x1B;
    case VK_OEM_1:
      return 0x27;
    case VK_OEM_7:
      return 0x28;
    case VK_OEM_3:
      return 0x29;
    case VK_OEM_5:
      return 0x2B;
    case VK_OEM_COMMA:
      return 0x33;
    case VK_OEM_PERIOD:
      return 0x34;
    case VK_OEM_2:
      return 0x35;
    default:
      return 0;
  }
}

}  // namespace

// Changes nothing in the queue, so it can be called just to test an event against a filter. hwnd
// stays null; RouteInput fills it in.
MSG InputToMessage(const ThreadQueue& q, const RawInput& in) {
  MSG msg{};
  msg.time = in.time;
  msg.pt = in.pt;
  if (in.kind == RawInput::kChar) {
    msg.message = WM_CHAR;
    msg.wParam = in.vk;
    msg.lParam = 1;
    return msg;
  }
  if (in.kind == RawInput::kKey) {
    // wParam carries the generic key, while the scan code and the extended bit below come from the
    // left or right key itself.
    const int vk = GenericKey(in.vk);
    // The press of Alt itself is not in keyState yet, hence the second test. On its release
    // keyState still shows it down, so that becomes WM_SYSKEYUP.
    const bool alt = IsDown(q.keyState, VK_MENU) || vk == VK_MENU;
    const bool ctrl = IsDown(q.keyState, VK_CONTROL);
    const bool system = (alt && !ctrl) || vk == VK_F10;
    msg.message = in.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    msg.wParam = static_cast<WPARAM>(vk);
    const WORD scan = in.scan ? in.scan : ScanCodeOf(in.vk);
    // Repeat count 1 in the low word, scan code in bits 16 to 23. A first press of Space gives
    // 0x00390001, its release 0xC0390001.
    DWORD flags = 1u | (static_cast<DWORD>(scan & 0xFF) << 16);
    if (IsExtendedKey(in.vk)) flags |= 1u << 24;
    if (system && alt) flags |= 1u << 29;  // context code: Alt is down
    // Bit 30 is the key's previous state: set on each release, and on a press when keyState
    // already has the key down, which is a repeat.
    if (!in.down || IsDown(q.keyState, vk)) flags |= 1u << 30;
    if (!in.down) flags |= 1u << 31;
    // Going through LONG extends the sign of bit 31 where LPARAM is wider than 32 bits, so a
    // release gives a negative lParam.
    msg.lParam = static_cast<LPARAM>(static_cast<LONG>(flags));
    return msg;
  }
  // The flags must include the button's own change: WM_LBUTTONDOWN has MK_LBUTTON, WM_LBUTTONUP
  // does not. It is applied to a copy because the event may only be peeked at.
  BYTE state[256];
  std::memcpy(state, q.keyState, sizeof state);
  if (in.kind == RawInput::kMouseButton) SetKey(state, in.vk, in.down);
  msg.wParam = MouseKeyFlags(state);
  // Still screen coordinates; RouteInput replaces them with client ones for a capture window or a
  // client-area hit.
  msg.lParam = MAKELPARAM(in.pt.x, in.pt.y);
  if (in.kind == RawInput::kMouseMove) {
    msg.message = WM_MOUSEMOVE;
  } else if (in.vk == VK_LBUTTON) {
    msg.message = in.down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  } else if (in.vk == VK_RBUTTON) {
    msg.message = in.down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  } else {
    msg.message = in.down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
  return msg;
}

// TakeInput calls this with the queue lock held, and only when it removes the event, so peeking
// leaves GetKeyState unchanged.
void ApplyDeliveredInput(ThreadQueue& q, const RawInput& in) {
  if (in.kind == RawInput::kMouseMove || in.kind == RawInput::kChar) return;
  SetKey(q.keyState, in.vk, in.down);
  if (GenericKey(in.vk) != in.vk) SetKey(q.keyState, GenericKey(in.vk), in.down);
}

}  // namespace vp

extern "C" {

// Affects later injections only; events already queued stay with the thread they were given to.
void WINAPI VpSetInputThread(DWORD dwThreadId) { vp::g_inputThread.store(dwThreadId, std::memory_order_release); }

void WINAPI VpInjectKey(BYTE bVirtualKey, WORD wScanCode, BOOL bDown) {
  if (bVirtualKey == 0 || bVirtualKey == 0xFF) return;
  vp::RawInput in;
  in.kind = vp::RawInput::kKey;
  in.vk = bVirtualKey;
  in.scan = wScanCode;
  in.down = bDown != FALSE;
  vp::Inject(in);
}

// Queues one event per byte and touches neither key table. A null or empty string injects nothing.
void WINAPI VpInjectText(LPCSTR lpszText) {
  for (const char* p = lpszText; p && *p; ++p) {
    vp::RawInput in;
    in.kind = vp::RawInput::kChar;
    in.vk = static_cast<BYTE>(*p);
    vp::Inject(in);
  }
}

void WINAPI VpInjectMouseMove(LONG x, LONG y) {
  vp::RawInput in;
  in.kind = vp::RawInput::kMouseMove;
  in.pt = POINT{x, y};
  vp::Inject(in);
}

void WINAPI VpInjectMouseButton(int nButton, BOOL bDown) {
  if (nButton != VK_LBUTTON && nButton != VK_RBUTTON && nButton != VK_MBUTTON) return;
  vp::RawInput in;
  in.kind = vp::RawInput::kMouseButton;
  in.vk = static_cast<BYTE>(nButton);
  in.down = bDown != FALSE;
  vp::Inject(in);
}

SHORT WINAPI GetKeyState(int nVirtKey) {
  const BYTE s = vp::CurrentQueue().keyState[nVirtKey & 0xFF];
  // A key that is held and toggled (0x81) gives 0x8001, negative as a SHORT.
  return static_cast<SHORT>(((s & 0x80) ? 0x8000 : 0) | (s & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vKey) {
  std::lock_guard<std::mutex> guard(vp::g_asyncLock);
  // Only the held bit is reported; the low bit of the result stays 0.
  return static_cast<SHORT>((vp::g_asyncKeys[vKey & 0xFF] & 0x80) ? 0x8000 : 0);
}

BOOL WINAPI GetKeyboardState(BYTE* lpKeyState) {
  if (!lpKeyState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(lpKeyState, vp::CurrentQueue().keyState, 256);
  return TRUE;
}

// The calling thread's own table only: what GetKeyState and GetKeyboardState read next.
BOOL WINAPI SetKeyboardState(BYTE* lpKeyState) {
  if (!lpKeyState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(vp::CurrentQueue().keyState, lpKeyState, 256);
  return TRUE;
}

UINT WINAPI MapVirtualKeyA(UINT uCode, UINT uMapType) {
  switch (uMapType) {
    case MAPVK_VK_TO_VSC:
      return vp::ScanCodeOf(uCode);
    case MAPVK_VSC_TO_VK:
      // The lowest matching key wins, and left or right variants are passed over: scan code 0x1D
      // gives VK_CONTROL, not VK_LCONTROL.
      for (UINT vk = 1; vk < 0xFF; ++vk)
        if (vp::GenericKey(static_cast<int>(vk)) == static_cast<int>(vk) && vp::ScanCodeOf(vk) == uCode) return vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      static const BYTE kNoModifiers[256] = {};
      const UINT ch = vp::CharacterOfKey(uCode, kNoModifiers);
      // Without Shift or Caps Lock a letter key yields lower case, so it is raised here: 'a'
      // becomes 'A'.
      return (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
    }
    default:
      return 0;
  }
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Keeps x and y from the same move while another thread injects.
  std::lock_guard<std::mutex> guard(vp::g_asyncLock);
  *lpPoint = vp::g_cursor;
  return TRUE;
}

}  // extern "C"
