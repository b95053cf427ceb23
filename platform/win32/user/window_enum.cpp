// Walking the window tree: EnumThreadWindows and EnumChildWindows. The handles are taken first,
// under the lock, and the callback runs without it, so it may create and destroy windows.
#include <vector>

#include "user/window_internal.h"

namespace vp::wm {
namespace {

void CollectDescendants(const Window* w, std::vector<HWND>& out) {
  for (const Window* c : w->children) {
    out.push_back(c->handle);
    CollectDescendants(c, out);
  }
}

// Calls lpfn for each handle still alive; false once it returns FALSE.
bool Visit(const std::vector<HWND>& handles, WNDENUMPROC lpfn, LPARAM lParam) {
  for (HWND h : handles) {
    if (!IsWindow(h)) continue;
    if (!lpfn(h, lParam)) return false;
  }
  return true;
}

}  // namespace
}  // namespace vp::wm

using namespace vp::wm;

extern "C" {

BOOL WINAPI EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  if (!lpfn) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> handles;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    for (const Window* t : TopLevels())
      if (t->threadId == dwThreadId) handles.push_back(t->handle);
  }
  if (handles.empty()) return FALSE;
  return Visit(handles, lpfn, lParam) ? TRUE : FALSE;
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<HWND> handles;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (!hWndParent) {  // the top-level windows, as EnumWindows
      for (const Window* t : TopLevels()) handles.push_back(t->handle);
    } else {
      const Window* p = Find(hWndParent);
      if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
      }
      CollectDescendants(p, handles);
    }
  }
  return Visit(handles, lpEnumFunc, lParam) ? TRUE : FALSE;
}

}  // extern "C"
