/*
 * Converts texts between the GBK of the bus and the encodings outside it. The two directions
 * differ in strictness: DisplayText shows what it can and escapes the rest, so it has no failure
 * to report, while GbkOfText refuses a text and says why.
 */
#include "host/display_text.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace host {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
// The terminator fails this test, so a lead byte at the end of a text is escaped alone and the
// scan does not run past the end. A backslash (0x5C) passes: as the second half of a pair it
// belongs to the character and is not doubled.
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace

std::string DisplayText(const char* gbk) {
  std::string out;
  if (!gbk) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(gbk);
  while (*p) {
    // A backslash is doubled so that an escape written here cannot be confused with the same
    // characters in the module's text.
    if (*p < 0x20 || *p == 0x7F || *p == '\\') {
      if (*p == '\\') {
        out += "\\\\";
      } else {
        AppendEscaped(out, *p);
      }
      ++p;
    } else if (*p < 0x80) {
      out += static_cast<char>(*p++);
    } else if (IsLeadByte(p[0]) && IsTrailByte(p[1])) {
      WCHAR wide[2];
      char utf8[8];
      const int n = MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(p), 2, wide, 2);
      const int m = n > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr) : 0;
      if (m > 0) {
        out.append(utf8, static_cast<size_t>(m));
      } else {
        AppendEscaped(out, p[0]);
        AppendEscaped(out, p[1]);
      }
      p += 2;
    } else {
      AppendEscaped(out, *p++);
    }
  }
  return out;
}

bool GbkOfText(const std::string& text, UINT codePage, std::string& gbk, std::string& error) {
  const char* what = codePage == CP_UTF8 ? "UTF-8" : "in the system's code page";
  // The length of -1 makes the counts include the terminator. For one ASCII letter and one Chinese
  // character, wide is 3 and bytes is 4, and the last resize leaves 3 bytes.
  const int wide = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
  if (wide <= 0) {
    error = std::string("is not ") + what;
    return false;
  }
  std::vector<WCHAR> units(static_cast<size_t>(wide));
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.c_str(), -1, units.data(), wide);
  BOOL lossy = FALSE;
  const int bytes = WideCharToMultiByte(936, 0, units.data(), -1, nullptr, 0, nullptr, &lossy);
  if (bytes <= 0 || lossy) {
    error = "has a character that GBK lacks";
    return false;
  }
  gbk.assign(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(936, 0, units.data(), -1, gbk.data(), bytes, nullptr, nullptr);
  gbk.resize(static_cast<size_t>(bytes - 1));
  return true;
}

}  // namespace host
