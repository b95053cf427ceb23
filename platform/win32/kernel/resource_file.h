// Resource ids, and the reader of compiled resource files (the 32-bit .res format that resource
// compilers write): a sequence of records, each a RESOURCEHEADER and its data.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <vector>

#include "windows.h"

namespace vp::res {

// A resource type or name: an ordinal, or (ordinal 0) a name, kept in upper case as resource
// compilers store names and as FindResource compares them.
struct Id {
  WORD ordinal = 0;
  std::u16string name;
  auto operator<=>(const Id&) const = default;
};

// The id an LPCSTR stands for: MAKEINTRESOURCE(n) and "#n" are ordinal n, anything else a GBK name.
Id IdFrom(LPCSTR id);

// One resource of a file: its data is size bytes at offset from the start of the file.
struct Record {
  Id type;
  Id name;
  WORD language = 0;
  size_t offset = 0;
  size_t size = 0;
};

// Reads every record of a .res file after its leading empty record. False, with out unchanged,
// for a file that is truncated or malformed anywhere, or that holds one type, name and language
// twice.
bool ReadResFile(const BYTE* data, size_t size, std::vector<Record>& out);

}  // namespace vp::res
