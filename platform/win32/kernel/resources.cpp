// Resources: per-module tables that modules fill at start-up (this platform has no resource
// sections to read), and the lookups that find them.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "internal.h"
#include "vpplatform.h"

namespace {

// A resource id: a number (MAKEINTRESOURCE) or a name.
std::string Key(LPCSTR id) {
  if (IS_INTRESOURCE(id)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(id));
  return id;
}

struct Resource {
  const void* data;
  DWORD size;
};

struct Tables {
  std::mutex lock;
  std::map<std::tuple<HMODULE, std::string, std::string>, std::unique_ptr<Resource>> entries;
};

Tables& State() {
  static Tables* tables = new Tables;
  return *tables;
}

bool Known(HRSRC h) {
  for (const auto& entry : State().entries)
    if (reinterpret_cast<HRSRC>(entry.second.get()) == h) return true;
  return false;
}

}  // namespace

namespace vp {

void DropModuleResources(HMODULE module) {
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  std::erase_if(t.entries, [&](const auto& entry) { return std::get<0>(entry.first) == module; });
}

size_t ResourceBytesFrom(const void* p) {
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  const auto at = reinterpret_cast<uintptr_t>(p);
  for (const auto& entry : t.entries) {
    const auto start = reinterpret_cast<uintptr_t>(entry.second->data);
    if (at >= start && at - start < entry.second->size) return entry.second->size - (at - start);
  }
  return 0;
}

}  // namespace vp

extern "C" {

BOOL WINAPI VpAddResource(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, const void* pData, DWORD cbData) {
  if (!lpType || !lpName || !pData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  const HMODULE module = hModule ? hModule : GetModuleHandleA(nullptr);
  t.entries[std::make_tuple(module, Key(lpType), Key(lpName))] = std::make_unique<Resource>(Resource{pData, cbData});
  return TRUE;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (!lpName || !lpType) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  const HMODULE module = hModule ? hModule : GetModuleHandleA(nullptr);
  auto it = t.entries.find(std::make_tuple(module, Key(lpType), Key(lpName)));
  if (it == t.entries.end()) {
    SetLastError(1814L);  // ERROR_RESOURCE_NAME_NOT_FOUND
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(it->second.get());
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  if (!Known(hResInfo)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<void*>(reinterpret_cast<const Resource*>(hResInfo)->data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  return Known(hResInfo) ? reinterpret_cast<const Resource*>(hResInfo)->size : 0;
}

BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  if (!hInstance) {
    SetLastError(1814L);  // the system's own bitmaps are not provided
    return nullptr;
  }
  HRSRC found = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
  if (!found) return nullptr;
  return VpCreateBitmapFromBmp(LoadResource(hInstance, found), SizeofResource(hInstance, found));
}

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  const long long product = static_cast<long long>(nNumber) * nNumerator;
  long long q = product / nDenominator;
  const long long rest = product % nDenominator;
  // Rounded half away from zero, as documented.
  if (2 * (rest < 0 ? -rest : rest) >= (nDenominator < 0 ? -static_cast<long long>(nDenominator) : nDenominator))
    q += ((product < 0) != (nDenominator < 0)) ? -1 : 1;
  if (q > 0x7FFFFFFFll || q < -0x80000000ll) return -1;
  return static_cast<int>(q);
}

}  // extern "C"
