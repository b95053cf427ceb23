#include "kernel/resource_file.h"

#include <cstring>
#include <set>
#include <tuple>

namespace vp::res {
namespace {

constexpr size_t kFixedHeaderTail = 16;  // DataVersion, MemoryFlags, LanguageId, Version, Characteristics

size_t AlignDword(size_t n) { return (n + 3) & ~size_t{3}; }

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Reads a WORD at `at` if it lies before `end`.
bool ReadWord(const BYTE* data, size_t end, size_t at, WORD& out) {
  if (at > end || end - at < sizeof out) return false;
  std::memcpy(&out, data + at, sizeof out);
  return true;
}

bool ReadDword(const BYTE* data, size_t end, size_t at, DWORD& out) {
  if (at > end || end - at < sizeof out) return false;
  std::memcpy(&out, data + at, sizeof out);
  return true;
}

// A TYPE or NAME field at `at`, which must end before `end`: 0xFFFF and an ordinal, or a
// NUL-terminated UTF-16 string. Moves `at` past it.
bool ReadId(const BYTE* data, size_t end, size_t& at, Id& out) {
  WORD first = 0;
  if (!ReadWord(data, end, at, first)) return false;
  if (first == 0xFFFF) {
    if (!ReadWord(data, end, at + 2, out.ordinal)) return false;
    at += 4;
    return true;
  }
  out.ordinal = 0;
  for (size_t p = at;; p += 2) {
    WORD c = 0;
    if (!ReadWord(data, end, p, c)) return false;
    if (c == 0) {
      at = p + 2;
      return !out.name.empty();
    }
    out.name.push_back(Upper(static_cast<char16_t>(c)));
  }
}

bool Usable(const Id& id) { return id.ordinal != 0 || !id.name.empty(); }

// The record at `at`; `next` is where the following one starts.
bool ReadRecord(const BYTE* data, size_t size, size_t at, Record& out, size_t& next) {
  DWORD dataSize = 0, headerSize = 0;
  if (!ReadDword(data, size, at, dataSize) || !ReadDword(data, size, at + 4, headerSize)) return false;
  if (headerSize % 4 != 0 || headerSize > size - at) return false;
  const size_t headerEnd = at + headerSize;
  size_t p = at + 8;
  if (!ReadId(data, headerEnd, p, out.type) || !ReadId(data, headerEnd, p, out.name)) return false;
  p = AlignDword(p);
  if (p > headerEnd || headerEnd - p < kFixedHeaderTail) return false;
  if (!ReadWord(data, headerEnd, p + 6, out.language)) return false;
  if (dataSize > size - headerEnd) return false;
  out.offset = headerEnd;
  out.size = dataSize;
  // The data is padded to a DWORD boundary; the last record of a file may end without the padding.
  const size_t dataEnd = headerEnd + dataSize;
  next = AlignDword(dataEnd) <= size ? AlignDword(dataEnd) : dataEnd;
  return true;
}

}  // namespace

Id IdFrom(LPCSTR id) {
  Id out;
  if (IS_INTRESOURCE(id)) {
    out.ordinal = static_cast<WORD>(reinterpret_cast<uintptr_t>(id));
    return out;
  }
  if (id[0] == '#' && id[1] != '\0') {
    unsigned long n = 0;
    const char* p = id + 1;
    while (*p >= '0' && *p <= '9' && n <= 0xFFFF) n = n * 10 + static_cast<unsigned long>(*p++ - '0');
    if (*p == '\0' && n > 0 && n <= 0xFFFF) {
      out.ordinal = static_cast<WORD>(n);
      return out;
    }
  }
  const int n = MultiByteToWideChar(CP_ACP, 0, id, -1, nullptr, 0);
  if (n > 1) {
    out.name.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, id, -1, reinterpret_cast<LPWSTR>(out.name.data()), n);
    out.name.pop_back();  // the NUL
    for (char16_t& c : out.name) c = Upper(c);
  }
  return out;
}

bool ReadResFile(const BYTE* data, size_t size, std::vector<Record>& out) {
  // The leading record marks the 32-bit format: no data, a 32-byte header, type and name 0.
  Record first;
  size_t at = 0;
  if (!data || !ReadRecord(data, size, 0, first, at) || first.size != 0 || first.offset != 32 ||
      first.type.ordinal != 0 || !first.type.name.empty() || first.name.ordinal != 0 || !first.name.name.empty())
    return false;
  std::vector<Record> records;
  std::set<std::tuple<Id, Id, WORD>> seen;
  while (at < size) {
    Record r;
    if (!ReadRecord(data, size, at, r, at) || !Usable(r.type) || !Usable(r.name)) return false;
    if (!seen.insert(std::make_tuple(r.type, r.name, r.language)).second) return false;
    records.push_back(std::move(r));
  }
  out = std::move(records);
  return true;
}

}  // namespace vp::res
