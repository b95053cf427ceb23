// Kernel objects: their handle table with CloseHandle, and mutexes with WaitForSingleObject and
// ReleaseMutex. Handles index the table, so a bad or closed handle is refused with
// ERROR_INVALID_HANDLE.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "internal.h"
#include "vpplatform.h"

namespace {

// Maps handle values to shared kernel objects and implements mutexes that one thread may take
// repeatedly. AddKernelObject issues a handle, FindKernelObject returns a shared reference to its
// object, and CloseHandle removes the entry. The table's lock covers only the table; a mutex's
// owner and recursion are guarded by its own lock, so a waiting thread does not block handle
// lookups.
struct MutexObject : vp::KernelObject {
  std::mutex lock;
  std::condition_variable released;
  DWORD owner = 0;  // thread id, 0 when free
  DWORD recursion = 0;
};

struct HandleTable {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<vp::KernelObject>> objects;
  uintptr_t next = 0x100;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

// Null both for an unknown handle and for an object that is not a mutex. The returned reference
// keeps the mutex alive during a wait even if another thread closes the handle.
std::shared_ptr<MutexObject> Lookup(HANDLE h) {
  return std::dynamic_pointer_cast<MutexObject>(vp::FindKernelObject(h));
}

}  // namespace

namespace vp {

HANDLE AddKernelObject(std::shared_ptr<KernelObject> object) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  const uintptr_t value = t.next;
  // Values run 0x100, 0x104, 0x108 and are not reused after a close. Being multiples of four, they
  // cannot equal a standard handle, which is fd * 4 + 3.
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

}  // namespace vp

extern "C" {

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  if (lpName) {
    // Named objects are shared between processes on Windows; this platform has one process.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<MutexObject>();
  // No lock is needed yet, as no other thread can reach the object before it has a handle.
  if (bInitialOwner) {
    object->owner = GetCurrentThreadId();
    object->recursion = 1;
  }
  HANDLE handle = vp::AddKernelObject(std::move(object));
  SetLastError(ERROR_SUCCESS);
  return handle;
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  std::shared_ptr<MutexObject> m = Lookup(hHandle);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  const DWORD self = GetCurrentThreadId();
  std::unique_lock<std::mutex> guard(m->lock);
  // The owner must be let through before the wait: it would otherwise wait for itself. Each such
  // success needs its own ReleaseMutex.
  if (m->owner == self) {
    ++m->recursion;
    return WAIT_OBJECT_0;
  }
  auto isFree = [&] { return m->owner == 0; };
  if (dwMilliseconds == INFINITE) {
    m->released.wait(guard, isFree);
  } else if (!m->released.wait_for(guard, std::chrono::milliseconds(dwMilliseconds), isFree)) {
    return WAIT_TIMEOUT;
  }
  // The wait returns with the lock held again, so no other thread can claim the mutex between the
  // test and this line.
  m->owner = self;
  m->recursion = 1;
  return WAIT_OBJECT_0;
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
  std::shared_ptr<MutexObject> m = Lookup(hMutex);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(m->lock);
  if (m->owner != GetCurrentThreadId()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // After two waits by one thread, the first release leaves recursion at 1 and the second frees
  // the mutex. Waking one waiter is enough, since only one can take it.
  if (--m->recursion == 0) {
    m->owner = 0;
    m->released.notify_one();
  }
  return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  std::shared_ptr<vp::KernelObject> object;  // released after the table's lock: a file closes then
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(hObject));
  if (it == t.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  object = std::move(it->second);
  t.objects.erase(it);
  return TRUE;
}

LONG WINAPI VpLiveKernelObjectCount(void) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  return static_cast<LONG>(t.objects.size());
}

}  // extern "C"

namespace vp {

// Recursive, so a thread already holding it can lock it again, and must unlock it as many times.
std::recursive_mutex& PlatformLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex;  // never destroyed: threads may outlive exit
  return *lock;
}

}  // namespace vp
