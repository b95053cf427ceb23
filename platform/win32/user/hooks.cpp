// Thread hooks (WH_KEYBOARD, WH_MOUSE). The newest hook of a chain runs first; CallNextHookEx
// passes on to the next one from where the calling thread is in the chain, so a hook that is
// removed while the chain runs is skipped, never called after removal.
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "user_internal.h"
#include "vpplatform.h"

namespace vp {
namespace {

struct Hook {
  uintptr_t handle;
  int type;
  HOOKPROC proc;
  DWORD threadId;  // 0: every thread (needs a module)
};

struct Hooks {
  std::mutex lock;
  std::vector<Hook> list;  // newest first
  uintptr_t nextHandle = 0x10001;
};

Hooks& State() {
  static Hooks* hooks = new Hooks;
  return *hooks;
}

// Where the calling thread is in a running chain: the snapshot taken when the chain started and
// the index of the hook that runs now.
struct ChainPosition {
  const std::vector<Hook>* chain;
  size_t index;
  int type;
};

thread_local std::vector<ChainPosition> t_positions;

// The snapshots of the chains this thread runs, one per nesting depth, kept with their room so
// that running a chain does no heap work; a deque keeps each in place while deeper ones are added.
thread_local std::deque<std::vector<Hook>> t_chains;
thread_local size_t t_chainDepth = 0;

bool Applies(const Hook& h, int type, DWORD threadId) {
  return h.type == type && (h.threadId == threadId || h.threadId == 0);
}

bool StillInstalled(uintptr_t handle) {
  Hooks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return std::any_of(s.list.begin(), s.list.end(), [&](const Hook& h) { return h.handle == handle; });
}

// Runs the hook at index, which is installed.
LRESULT Run(const std::vector<Hook>& chain, size_t index, int type, int code, WPARAM wParam, LPARAM lParam) {
  t_positions.push_back(ChainPosition{&chain, index, type});
  struct Pop {
    ~Pop() { t_positions.pop_back(); }
  } pop;
  return chain[index].proc(code, wParam, lParam);
}

// Runs the first hook from index on that is still installed.
LRESULT RunFrom(const std::vector<Hook>& chain, size_t index, int type, int code, WPARAM wParam, LPARAM lParam) {
  while (index < chain.size() && !StillInstalled(chain[index].handle)) ++index;
  return index < chain.size() ? Run(chain, index, type, code, wParam, lParam) : 0;
}

bool ThreadExists(DWORD threadId) {
  const std::string path = "/proc/self/task/" + std::to_string(threadId);
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace

bool HasHooks(int type, DWORD threadId) {
  Hooks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return std::any_of(s.list.begin(), s.list.end(), [&](const Hook& h) { return Applies(h, type, threadId); });
}

LRESULT CallHookChain(int type, int code, WPARAM wParam, LPARAM lParam) {
  const DWORD self = GetCurrentThreadId();
  if (t_chains.size() == t_chainDepth) t_chains.emplace_back();
  std::vector<Hook>& chain = t_chains[t_chainDepth];
  chain.clear();
  {
    Hooks& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // Thread hooks run before hooks for every thread.
    for (const Hook& h : s.list)
      if (h.type == type && h.threadId == self) chain.push_back(h);
    for (const Hook& h : s.list)
      if (h.type == type && h.threadId == 0) chain.push_back(h);
  }
  if (chain.empty()) return 0;
  ++t_chainDepth;
  struct Leave {
    ~Leave() { --t_chainDepth; }
  } leave;
  // The snapshot was taken just now: its first hook is installed.
  return Run(chain, 0, type, code, wParam, lParam);
}

void RemoveThreadHooks(DWORD threadId) {
  Hooks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  std::erase_if(s.list, [&](const Hook& h) { return h.threadId == threadId; });
}

}  // namespace vp

extern "C" {

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId) {
  if (idHook != WH_KEYBOARD && idHook != WH_MOUSE && idHook != WH_CBT) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!lpfn) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  if (dwThreadId == 0 ? hmod == nullptr : !vp::ThreadExists(dwThreadId)) {
    SetLastError(dwThreadId == 0 ? 1428L /* ERROR_HOOK_NEEDS_HMOD */ : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  vp::Hooks& s = vp::State();
  std::lock_guard<std::mutex> guard(s.lock);
  const uintptr_t handle = s.nextHandle++;
  s.list.insert(s.list.begin(), vp::Hook{handle, idHook, lpfn, dwThreadId});
  return reinterpret_cast<HHOOK>(handle);
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk) {
  vp::Hooks& s = vp::State();
  std::lock_guard<std::mutex> guard(s.lock);
  const uintptr_t handle = reinterpret_cast<uintptr_t>(hhk);
  if (std::erase_if(s.list, [&](const vp::Hook& h) { return h.handle == handle; }) == 0) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK, int nCode, WPARAM wParam, LPARAM lParam) {
  // As on Windows, the handle is not needed: the thread's place in the running chain decides.
  if (vp::t_positions.empty()) return 0;
  const vp::ChainPosition at = vp::t_positions.back();
  return vp::RunFrom(*at.chain, at.index + 1, at.type, nCode, wParam, lParam);
}

LONG WINAPI VpLiveHookCount(void) {
  vp::Hooks& s = vp::State();
  std::lock_guard<std::mutex> guard(s.lock);
  return static_cast<LONG>(s.list.size());
}

}  // extern "C"
