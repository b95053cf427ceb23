// VirtualAlloc, VirtualFree, VirtualLock and VirtualUnlock over mmap, mlock and madvise. Locked
// pages stay out of the swap and, as the platform's own addition, out of core dumps, which is
// what a caller locks them for: secrets. The process's dumpable flag is here too, for the same.
// Locking goes to the system call itself: sanitizer run-times turn mlock(3) into nothing, since
// locking all their shadow memory would not do, and a locked range of ours is small.
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "vpplatform.h"

namespace {

struct Regions {
  std::mutex lock;
  std::unordered_map<void*, size_t> sizes;  // by base address
};

Regions& State() {
  static Regions* regions = new Regions;  // lives as long as the process; modules free late
  return *regions;
}

size_t PageSize() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// The whole pages that hold [address, address + size).
bool PageRange(LPVOID address, SIZE_T size, void*& start, size_t& length) {
  if (!address || size == 0) return false;
  const uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~(PageSize() - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(address) + size;
  if (end < reinterpret_cast<uintptr_t>(address)) return false;
  start = reinterpret_cast<void*>(first);
  length = end - first;
  return true;
}

int ProtectionOf(DWORD protect) {
  switch (protect) {
    case PAGE_NOACCESS:
      return PROT_NONE;
    case PAGE_READONLY:
      return PROT_READ;
    case PAGE_READWRITE:
      return PROT_READ | PROT_WRITE;
    default:
      return -1;
  }
}

}  // namespace

extern "C" {

LPVOID WINAPI VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect) {
  const int protection = ProtectionOf(flProtect);
  if (lpAddress || dwSize == 0 || !(flAllocationType & MEM_COMMIT) ||
      (flAllocationType & ~(MEM_COMMIT | MEM_RESERVE)) || protection < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* base = mmap(nullptr, dwSize, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Regions& r = State();
  std::lock_guard<std::mutex> guard(r.lock);
  r.sizes[base] = dwSize;
  return base;
}

BOOL WINAPI VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType) {
  if (dwFreeType != MEM_RELEASE || dwSize != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);  // a region is released whole, with size 0
    return FALSE;
  }
  Regions& r = State();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.sizes.find(lpAddress);
  if (it == r.sizes.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  munmap(it->first, it->second);
  r.sizes.erase(it);
  return TRUE;
}

BOOL WINAPI VirtualLock(LPVOID lpAddress, SIZE_T dwSize) {
  void* start = nullptr;
  size_t length = 0;
  if (!PageRange(lpAddress, dwSize, start, length)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Left out of core dumps first: that needs no quota, and fails only for pages not mapped.
  if (madvise(start, length, MADV_DONTDUMP) != 0) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  if (syscall(SYS_mlock, start, length) != 0) {
    SetLastError(errno == EINVAL ? ERROR_INVALID_PARAMETER : ERROR_WORKING_SET_QUOTA);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI VirtualUnlock(LPVOID lpAddress, SIZE_T dwSize) {
  void* start = nullptr;
  size_t length = 0;
  if (!PageRange(lpAddress, dwSize, start, length)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (syscall(SYS_munlock, start, length) != 0) {
    SetLastError(errno == ENOMEM ? ERROR_INVALID_ADDRESS : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

LONG WINAPI VpVirtualAllocLiveCount(void) {
  Regions& r = State();
  std::lock_guard<std::mutex> guard(r.lock);
  return static_cast<LONG>(r.sizes.size());
}

BOOL WINAPI VpSetProcessDumpable(BOOL bDumpable) {
  return prctl(PR_SET_DUMPABLE, bDumpable ? 1 : 0, 0, 0, 0) == 0 ? TRUE : FALSE;
}

}  // extern "C"
