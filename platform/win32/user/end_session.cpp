// Ending the session: the windows of the thread are asked, and told the answer.
#include <vector>

#include "user_internal.h"

namespace vp {

bool EndSession() {
  std::vector<HWND> windows;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM list) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  size_t asked = 0;
  bool ends = true;
  while (ends && asked < windows.size()) {
    const HWND hwnd = windows[asked++];
    if (IsWindow(hwnd)) ends = SendMessageA(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF) != FALSE;
  }
  for (size_t i = 0; i < asked; ++i)
    if (IsWindow(windows[i])) SendMessageA(windows[i], WM_ENDSESSION, ends ? TRUE : FALSE, ENDSESSION_LOGOFF);
  if (ends) PostQuitMessage(0);
  return ends;
}

}  // namespace vp
