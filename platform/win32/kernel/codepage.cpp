// MultiByteToWideChar and WideCharToMultiByte for the ANSI code page (936, GBK) and UTF-8. WCHAR
// strings are UTF-16, as on Windows. Each character goes straight from the caller's buffer to the
// caller's buffer: a conversion keeps no copy of the text in any buffer or converter state of its
// own, so secrets such as passwords may pass through.
#include <climits>
#include <cstring>

#include "kernel/gbk_table.h"
#include "vpplatform.h"

namespace {

constexpr char16_t kReplacementChar = 0xFFFD;

bool Supported(UINT codePage) { return codePage == CP_ACP || codePage == 936 || codePage == CP_UTF8; }

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// One UTF-8 character at bytes[0..length): its code point and length in bytes; 0 for a byte
// that starts no well-formed character (overlong forms and surrogates included).
size_t DecodeUtf8(const unsigned char* bytes, size_t length, char32_t& code) {
  const unsigned char b = bytes[0];
  size_t n = 0;
  char32_t min = 0;
  if (b < 0x80) {
    code = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2, code = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, code = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, code = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (length < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if (!IsContinuation(bytes[i])) return 0;
    code = (code << 6) | (bytes[i] & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return n;
}

size_t EncodeUtf8(char32_t code, unsigned char* out) {
  if (code < 0x80) {
    out[0] = static_cast<unsigned char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
  return 4;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

// Where converted units go: counted only when the capacity is 0, else written while they fit.
template <typename Unit>
class Sink {
 public:
  Sink(Unit* out, int capacity) : out_(out), capacity_(static_cast<size_t>(capacity)) {}

  // False once the output no longer fits (or the count no longer fits an int).
  bool Put(const Unit* units, size_t n) {
    if (capacity_ == 0) {
      count_ += n;
      return count_ <= static_cast<size_t>(INT_MAX);
    }
    if (n > capacity_ - count_) return false;
    std::memcpy(out_ + count_, units, n * sizeof(Unit));
    count_ += n;
    return true;
  }
  int count() const { return static_cast<int>(count_); }

 private:
  Unit* out_;
  size_t capacity_;
  size_t count_ = 0;
};

int Overflow(size_t capacity) {
  SetLastError(capacity ? ERROR_INSUFFICIENT_BUFFER : ERROR_INVALID_PARAMETER);
  return 0;
}

}  // namespace

extern "C" {

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  if (!Supported(CodePage) || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* in = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
  const size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  const vp::GbkTable* gbk = CodePage == CP_UTF8 ? nullptr : &vp::GbkTable::Instance();
  Sink<WCHAR> sink(lpWideCharStr, cchWideChar);
  for (size_t at = 0; at < length;) {
    WCHAR units[2];
    size_t count = 1;
    size_t used = 0;
    if (gbk) {
      char16_t unit = 0;
      used = gbk->Decode(in + at, length - at, unit);
      units[0] = unit;
    } else {
      char32_t code = 0;
      used = DecodeUtf8(in + at, length - at, code);
      if (code >= 0x10000) {
        units[0] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
        units[1] = static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
        count = 2;
      } else {
        units[0] = static_cast<WCHAR>(code);
      }
    }
    if (used == 0) {
      if (strict) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      units[0] = kReplacementChar;  // a byte that starts no character stands for one
      count = used = 1;
    }
    at += used;
    if (!sink.Put(units, count)) return Overflow(static_cast<size_t>(cchWideChar));
  }
  return sink.count();
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                               int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (!Supported(CodePage) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) || (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar))) {
    // UTF-8 has no default character: both of its parameters must be null.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[length]) ++length;
    ++length;
  } else {
    length = static_cast<size_t>(cchWideChar);
  }
  const bool utf8 = CodePage == CP_UTF8;
  const vp::GbkTable* gbk = utf8 ? nullptr : &vp::GbkTable::Instance();
  const char* defaultChar = lpDefaultChar ? lpDefaultChar : "?";
  bool replaced = false;
  Sink<char> sink(lpMultiByteStr, cbMultiByte);
  for (size_t at = 0; at < length;) {
    const char16_t unit = lpWideCharStr[at++];
    unsigned char bytes[4];
    size_t count = 0;
    if (utf8) {
      char32_t code = unit;
      if (IsHighSurrogate(unit) && at < length && IsLowSurrogate(lpWideCharStr[at])) {
        code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (lpWideCharStr[at++] - 0xDC00);
      } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
        code = kReplacementChar;  // a lone surrogate is no character
      }
      count = EncodeUtf8(code, bytes);
    } else if (const uint16_t code = unit ? gbk->Encode(unit) : 0; code > 0xFF) {
      bytes[0] = static_cast<unsigned char>(code >> 8);
      bytes[1] = static_cast<unsigned char>(code & 0xFF);
      count = 2;
    } else if (code || !unit) {
      bytes[0] = static_cast<unsigned char>(code);
      count = 1;
    } else {
      replaced = true;
      if (!sink.Put(defaultChar, std::strlen(defaultChar))) return Overflow(static_cast<size_t>(cbMultiByte));
      continue;
    }
    if (!sink.Put(reinterpret_cast<const char*>(bytes), count)) return Overflow(static_cast<size_t>(cbMultiByte));
  }
  if (lpUsedDefaultChar) *lpUsedDefaultChar = replaced ? TRUE : FALSE;
  return sink.count();
}

}  // extern "C"
