// Resources: per-module tables that modules fill at start-up (this platform has no resource
// sections to read), from single resources or from compiled resource files, and the lookups that
// find them.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "internal.h"
#include "kernel/resource_file.h"
#include "vpplatform.h"

namespace {

using vp::res::Id;

// Keeps one process-wide table from module, type and name to a block of bytes, and answers the
// resource calls from it. VpAddResource and VpAddResourcesFromRes fill it, and DropModuleResources
// empties it for one module. FindResourceA hands out the address of a Resource as the HRSRC, which
// LoadResource and SizeofResource check against the table before they read through it. LoadBitmapA
// and LoadStringA are built on those three calls. The table's mutex guards each access and is not
// recursive, so no function here may call a locking one while holding it.
struct Resource {
  const void* data;
  DWORD size;
  std::shared_ptr<const std::vector<BYTE>> file;  // the copy of the .res that holds data, if any
};

// The key is module, type, name. Each Resource has its own allocation, so its address, which
// serves as the HRSRC, stays the same while other entries come and go.
struct Tables {
  std::mutex lock;
  std::map<std::tuple<HMODULE, Id, Id>, std::unique_ptr<Resource>> entries;
};

// Allocated once and not deleted, so the table can still be used while static objects are being
// destroyed at exit.
Tables& State() {
  static Tables* tables = new Tables;
  return *tables;
}

// The caller must hold the table's lock. The handle is compared as an address and not
// dereferenced, so a stale or made-up one is merely not found; the cost is a walk over all
// entries.
bool Known(HRSRC h) {
  for (const auto& entry : State().entries)
    if (reinterpret_cast<HRSRC>(entry.second.get()) == h) return true;
  return false;
}

constexpr size_t kBmpFileHeaderBytes = 14;

// A BMP file given as a bitmap resource is kept as a resource compiler keeps it: the packed DIB
// after its BITMAPFILEHEADER.
void StripBmpFileHeader(LPCSTR type, const void*& data, DWORD& size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  // Comparing ids rather than pointers lets a type given as "#n" text match too. The size test
  // comes before the two bytes are read. A 70-byte file becomes 56 bytes starting at offset 14.
  if (vp::res::IdFrom(type) == vp::res::IdFrom(RT_BITMAP) && size >= kBmpFileHeaderBytes && bytes[0] == 'B' &&
      bytes[1] == 'M') {
    data = bytes + kBmpFileHeaderBytes;
    size -= kBmpFileHeaderBytes;
  }
}

}  // namespace

namespace vp {

void DropModuleResources(HMODULE module) {
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  // Erasing the last entry that came from a .res file also frees the shared copy, so pointers from
  // LoadResource into it end here.
  std::erase_if(t.entries, [&](const auto& entry) { return std::get<0>(entry.first) == module; });
}

// Gives the bytes from p to the end of the resource holding it, or 0 when none does: p 40 bytes
// into a 100-byte resource gives 60.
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
  StripBmpFileHeader(lpType, pData, cbData);
  auto key =
      std::make_tuple(hModule ? hModule : GetModuleHandleA(nullptr), vp::res::IdFrom(lpType), vp::res::IdFrom(lpName));
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  // The bytes are not copied: pData must stay valid as long as the entry does. An earlier entry
  // with the same key is destroyed, and its HRSRC with it.
  t.entries[std::move(key)] = std::make_unique<Resource>(Resource{pData, cbData, nullptr});
  return TRUE;
}

BOOL WINAPI VpAddResourcesFromRes(HMODULE hModule, const void* pData, DWORD cbData) {
  if (!pData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<vp::res::Record> records;
  // The whole file is parsed before the table is touched, so a malformed one adds nothing.
  if (!vp::res::ReadResFile(static_cast<const BYTE*>(pData), cbData, records)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  const auto* bytes = static_cast<const BYTE*>(pData);
  // Every entry made below shares this copy, so the caller may free pData after the call.
  auto file = std::make_shared<const std::vector<BYTE>>(bytes, bytes + cbData);
  // One resource in several languages: the first one in the file is the one found.
  std::map<std::tuple<HMODULE, Id, Id>, std::unique_ptr<Resource>> added;
  const HMODULE module = hModule ? hModule : GetModuleHandleA(nullptr);
  for (vp::res::Record& r : records) {
    auto key = std::make_tuple(module, std::move(r.type), std::move(r.name));
    if (added.count(key)) continue;
    added[std::move(key)] =
        std::make_unique<Resource>(Resource{file->data() + r.offset, static_cast<DWORD>(r.size), file});
  }
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  // Entries already in the table under the same key are replaced, unlike duplicates within the
  // file, where the first wins.
  for (auto& entry : added) t.entries[entry.first] = std::move(entry.second);
  return TRUE;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (!lpName || !lpType) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The key takes type before name, the reverse of the parameter order. A null module means the
  // main program, as it does when adding.
  const auto key =
      std::make_tuple(hModule ? hModule : GetModuleHandleA(nullptr), vp::res::IdFrom(lpType), vp::res::IdFrom(lpName));
  Tables& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.entries.find(key);
  if (it == t.entries.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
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

// There is nothing to release, since LoadResource returns the table's own pointer; FALSE is this
// function's success value.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  if (!hInstance) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // the system's own bitmaps are not provided
    return nullptr;
  }
  HRSRC found = FindResourceA(hInstance, lpBitmapName, RT_BITMAP);
  if (!found) return nullptr;
  return vp::BitmapFromPackedDib(LoadResource(hInstance, found), SizeofResource(hInstance, found));
}

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lpBuffer[0] = '\0';
  if (uID > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Sixteen strings a block, block n + 1 holding ids 16n to 16n + 15, each a WORD count of UTF-16
  // units and the units.
  HRSRC found = FindResourceA(hInstance, MAKEINTRESOURCEA((uID >> 4) + 1), RT_STRING);
  if (!found) return 0;
  const auto* block = static_cast<const BYTE*>(LoadResource(hInstance, found));
  const size_t size = SizeofResource(hInstance, found);
  size_t at = 0;
  WORD count = 0;
  for (UINT i = 0;; ++i) {
    // Both checks keep at no larger than size, so the unsigned subtraction cannot wrap; a block
    // cut short yields 0 and the empty string already in the buffer.
    if (!block || size - at < sizeof count) return 0;
    std::memcpy(&count, block + at, sizeof count);
    at += sizeof count;
    if (size - at < count * sizeof(WCHAR)) return 0;
    if (i == (uID & 15)) break;
    at += count * sizeof(WCHAR);
  }
  if (count == 0) return 0;
  std::u16string text(count, u'\0');
  std::memcpy(text.data(), block + at, count * sizeof(WCHAR));
  const int bytes =
      WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), count, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.data()), count, ansi.data(), bytes, nullptr, nullptr);
  // Cut to the buffer, never between the two bytes of a character.
  size_t copied = 0;
  while (copied < ansi.size()) {
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(ansi[copied])) && copied + 1 < ansi.size() ? 2 : 1;
    // One byte is reserved for the NUL. With a buffer of 4 and two double-byte characters, the
    // first fits in the 3 usable bytes and the second would need 4, so 2 bytes are copied.
    if (copied + step > static_cast<size_t>(cchBufferMax - 1)) break;
    copied += step;
  }
  std::memcpy(lpBuffer, ansi.data(), copied);
  lpBuffer[copied] = '\0';
  return static_cast<int>(copied);
}

// The 64-bit product cannot overflow. For 5 * 1 / 2, q is 2 and rest 1; twice the rest reaches the
// divisor, so the result is 3, and -5 gives -3. A zero divisor or a result outside int returns -1,
// which is also a possible true result.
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
