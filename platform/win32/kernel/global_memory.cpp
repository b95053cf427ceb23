// GlobalAlloc and GlobalFree, and LocalAlloc and LocalFree over them. Blocks are fixed (the
// handle is the address); a handle that this allocator did not hand out, or has already freed, is
// refused instead of being touched.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "vpplatform.h"

namespace {

struct Allocations {
  std::mutex lock;
  std::unordered_map<void*, SIZE_T> sizes;
  int skip = 0;
  int fail = 0;
};

Allocations& State() {
  static Allocations* state = new Allocations;  // lives as long as the process; modules free late
  return *state;
}

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  Allocations& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.fail > 0) {
    if (s.skip > 0) {
      --s.skip;
    } else {
      --s.fail;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  void* block = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, dwBytes ? dwBytes : 1) : std::malloc(dwBytes ? dwBytes : 1);
  if (!block) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  s.sizes.emplace(block, dwBytes);
  return block;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  Allocations& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.sizes.find(hMem);
  if (it == s.sizes.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return hMem;  // failure: the handle comes back
  }
  s.sizes.erase(it);
  std::free(hMem);
  return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
  Allocations& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  auto it = s.sizes.find(hMem);
  if (it == s.sizes.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
  Allocations& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.sizes.count(hMem)) return hMem;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL WINAPI GlobalUnlock(HGLOBAL) {
  SetLastError(ERROR_SUCCESS);  // fixed blocks have no lock count: always unlocked afterwards
  return FALSE;
}

// The local heap is the global one, as in Win32: the same blocks, the same checks.
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) { return GlobalAlloc(uFlags, uBytes); }

HLOCAL WINAPI LocalFree(HLOCAL hMem) { return GlobalFree(hMem); }

void WINAPI VpFailGlobalAlloc(int nSkip, int nFail) {
  Allocations& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.skip = nSkip > 0 ? nSkip : 0;
  s.fail = nFail > 0 ? nFail : 0;
}

LONG WINAPI VpGlobalAllocLiveCount(void) {
  Allocations& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return static_cast<LONG>(s.sizes.size());
}

}  // extern "C"
