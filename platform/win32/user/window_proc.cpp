// Sending messages, window procedures and subclassing, window data, properties and text.
#include <cstring>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {

// Delivers messages to window procedures and gives access to the data kept in a window's record.
// Send copies the procedure under the lock and calls it after release, or passes the message to
// the window's own thread. The window-long functions meet in GetValue and SetValue, which share
// WindowValue for everything but style changes. Text takes the message route, so a procedure can
// answer for itself; DefaultText supplies the default from the stored string. Properties are read
// and written directly under the lock.
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  DWORD thread = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    Window* w = Find(hwnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // A procedure replaced while this message is being handled takes effect from the next message
    // on.
    proc = w->proc;
    thread = w->threadId;
  }
  if (thread != GetCurrentThreadId()) return SendToThread(thread, hwnd, msg, wParam, lParam);
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

}  // namespace vp::wm

using namespace vp::wm;

namespace {

bool CopyText(const std::string& text, LPSTR out, int size, int& copied) {
  // Refusing sizes below 1 also protects the subtraction below, which would wrap around for 0.
  if (!out || size <= 0) return false;
  // One byte is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and a count of 3.
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  copied = static_cast<int>(n);
  return true;
}

// Reads or writes a window value; the extra bytes are addressed by offsets from 0.
bool WindowValue(Window* w, int index, size_t width, LONG_PTR* read, const LONG_PTR* write) {
  // The old value is read even for a write, so the caller can return it, and the range check in
  // the first switch covers the write in the second.
  LONG_PTR value = 0;
  switch (index) {
    case GWL_WNDPROC:
      value = reinterpret_cast<LONG_PTR>(w->proc);
      break;
    case GWL_HINSTANCE:
      value = reinterpret_cast<LONG_PTR>(w->instance);
      break;
    case GWL_HWNDPARENT:
      value = reinterpret_cast<LONG_PTR>(w->owner ? w->owner->handle : nullptr);
      break;
    case GWL_ID:
      value = static_cast<LONG_PTR>(w->id);
      break;
    case GWL_STYLE:
      // Passing through LONG extends the sign: a style with the top bit set, such as WS_POPUP,
      // comes back negative.
      value = static_cast<LONG>(w->style);
      break;
    case GWL_EXSTYLE:
      value = static_cast<LONG>(w->exStyle);
      break;
    case GWL_USERDATA:
      value = w->userData;
      break;
    default:
      // The whole value must fit. With 8 extra bytes, offset 4 is valid for a width of 4 but not
      // for 8. The negative test comes first because the cast would turn such an index into a huge
      // number.
      if (index < 0 || static_cast<size_t>(index) + width > w->extra.size()) return false;
      // The offset need not be aligned, so the bytes are copied instead of read through a pointer.
      std::memcpy(&value, w->extra.data() + index, width);
      // Four copied bytes leave the upper half zero; this restores the sign, so a stored -1 reads
      // as -1 and not 4294967295.
      if (width == 4) value = static_cast<LONG>(value);
  }
  if (read) *read = value;
  if (!write) return true;
  const LONG_PTR v = *write;
  switch (index) {
    case GWL_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(v);
      break;
    case GWL_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(v);
      break;
    case GWL_HWNDPARENT:
      // Find gives null for a null or dead handle, which leaves the window without an owner.
      w->owner = Find(reinterpret_cast<HWND>(v));
      break;
    case GWL_ID:
      w->id = static_cast<UINT_PTR>(v);
      break;
    case GWL_USERDATA:
      w->userData = v;
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE:
      break;  // through the style messages, by the caller
    default:
      // With a width of 4 only the low half of the value is stored, and the bytes after it stay as
      // they were.
      std::memcpy(w->extra.data() + index, &v, width);
  }
  return true;
}

LONG_PTR SetValue(HWND hWnd, int nIndex, LONG_PTR value, size_t width) {
  // Style changes are announced to the window first, so they cannot use the plain read and write
  // below.
  if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) {
    Window* w = nullptr;
    STYLESTRUCT change{};
    {
      std::lock_guard<std::recursive_mutex> guard(Lock());
      w = Find(hWnd);
      if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
      change.styleOld = nIndex == GWL_STYLE ? w->style : w->exStyle;
    }
    change.styleNew = static_cast<DWORD>(value);
    // The procedure may alter styleNew, and the value stored afterwards is the one it leaves
    // there.
    Send(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
    std::lock_guard<std::recursive_mutex> guard(Lock());
    // The handler may have destroyed the window, so the earlier pointer is not reused.
    if ((w = Find(hWnd)) == nullptr) return 0;
    (nIndex == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
    MarkScreenDirty();  // a top-level window may have been shown, hidden or moved between bands
    Send(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(change.styleOld);
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  LONG_PTR previous = 0;
  if (!w || !WindowValue(w, nIndex, width, &previous, &value)) {
    // A window that was found means the index was at fault; otherwise the handle was.
    SetLastError(w ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Zero can be a genuine previous value, so a cleared error code lets the caller tell it from a
  // failure.
  SetLastError(ERROR_SUCCESS);
  return previous;
}

LONG_PTR GetValue(HWND hWnd, int nIndex, size_t width) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  LONG_PTR value = 0;
  if (!w || !WindowValue(w, nIndex, width, &value, nullptr)) {
    // Same rule as in SetValue: the error tells a bad index from a bad handle.
    SetLastError(w ? ERROR_INVALID_INDEX : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return value;
}

// Pointer-sized values do not fit a LONG on this platform, as on 64-bit Windows.
bool PointerIndex(int index) { return index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT; }

std::string PropKey(LPCSTR name) {
  // A name may be an atom number in place of a pointer. Atom 5 becomes the key "#5", and reading
  // it as text would follow an invalid address.
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

}  // namespace

extern "C" {

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return Send(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
  if (PointerIndex(nIndex)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Asks for 4 bytes, so a LONG can sit in the last 4 extra bytes, where a pointer-sized read
  // would be refused.
  return static_cast<LONG>(GetValue(hWnd, nIndex, 4));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  if (PointerIndex(nIndex)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // The LONG widens with its sign, so -1 stays -1 on the way into the record.
  return static_cast<LONG>(SetValue(hWnd, nIndex, dwNewLong, 4));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) { return GetValue(hWnd, nIndex, sizeof(LONG_PTR)); }

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return SetValue(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

BOOL WINAPI SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpString) return FALSE;
  // Setting a name again replaces the handle. The old one is neither returned nor freed.
  w->props[PropKey(lpString)] = hData;
  return TRUE;
}

HANDLE WINAPI GetPropA(HWND hWnd, LPCSTR lpString) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpString) return nullptr;
  auto it = w->props.find(PropKey(lpString));
  // A missing property and one stored as null give the same answer.
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropA(HWND hWnd, LPCSTR lpString) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpString) return nullptr;
  auto it = w->props.find(PropKey(lpString));
  if (it == w->props.end()) return nullptr;
  // Copied out first, since erasing the entry ends the iterator. The handle goes back to the
  // caller and is not released here.
  HANDLE data = it->second;
  w->props.erase(it);
  return data;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!Find(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A null string is sent as empty text, so handlers get a valid pointer from this route.
  return Send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  // The buffer holds a valid empty string even if the window is gone or its procedure writes
  // nothing.
  lpString[0] = '\0';
  return static_cast<int>(Send(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

// The default answer leaves out the terminator, so a buffer for the text needs one byte more.
int WINAPI GetWindowTextLengthA(HWND hWnd) { return static_cast<int>(Send(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

}  // extern "C"

namespace vp::wm {

// The text part of the default window procedure.
LRESULT DefaultText(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_SETTEXT:
      // The record takes its own copy, so the sender's buffer need not last beyond the message.
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      // The caption shows the text, so the frame has to be painted again.
      if (w->style & WS_CAPTION) w->frameDirty = true;
      MarkScreenDirty();
      return TRUE;
    case WM_GETTEXT: {
      int copied = 0;
      // wParam is the buffer size with the terminator, while the result counts only the characters
      // copied. A missing or empty buffer gives 0.
      return CopyText(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam), copied) ? copied : 0;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    default:
      return 0;
  }
}

}  // namespace vp::wm
