// The clipboard, shared by the threads of the process: one opener at a time, one owner (the
// window that last emptied it) and one data handle per format. The data is GlobalAlloc memory
// that belongs to the clipboard once it is set, and is freed when it is replaced or emptied.
#include <map>
#include <mutex>

#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

struct Clipboard {
  std::mutex lock;
  bool open = false;
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> data;
};

Clipboard& TheClipboard() {
  static auto* clipboard = new Clipboard;
  return *clipboard;
}

bool OpenedByCaller(const Clipboard& c) { return c.open && c.openThread == GetCurrentThreadId(); }

}  // namespace
}  // namespace vp::wm

using namespace vp::wm;

extern "C" {

BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
  if (hWndNewOwner && !IsWindow(hWndNewOwner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.open && (c.openThread != GetCurrentThreadId() || c.openWindow != hWndNewOwner)) return FALSE;
  c.open = true;
  c.openThread = GetCurrentThreadId();
  c.openWindow = hWndNewOwner;
  return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  if (!OpenedByCaller(c)) return FALSE;
  c.open = false;
  c.openWindow = nullptr;
  return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  if (!OpenedByCaller(c)) return FALSE;
  for (auto& entry : c.data) GlobalFree(entry.second);
  c.data.clear();
  c.owner = c.openWindow;
  return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  // Delayed rendering (a null handle) is not offered: nothing would render the data later.
  if (!OpenedByCaller(c) || !hMem || uFormat == 0) return nullptr;
  HANDLE& slot = c.data[uFormat];
  if (slot && slot != hMem) GlobalFree(slot);
  slot = hMem;
  return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  if (!OpenedByCaller(c)) return nullptr;
  auto it = c.data.find(uFormat);
  return it == c.data.end() ? nullptr : it->second;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = TheClipboard();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.data.count(format) ? TRUE : FALSE;
}

HWND WINAPI GetClipboardOwner(void) {
  Clipboard& c = TheClipboard();
  HWND owner = nullptr;
  {
    std::lock_guard<std::mutex> guard(c.lock);
    owner = c.owner;
  }
  return owner && IsWindow(owner) ? owner : nullptr;  // the window manager's lock comes first
}

}  // extern "C"
