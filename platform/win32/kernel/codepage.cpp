// MultiByteToWideChar and WideCharToMultiByte for the ANSI code page (936, GBK) and UTF-8,
// through iconv. WCHAR strings are UTF-16, as on Windows.
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "vpplatform.h"

namespace {

const char* CharsetOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case 936:
      return "CP936";
    case CP_UTF8:
      return "UTF-8";
    default:
      return nullptr;
  }
}

// One converter per direction and thread, reset before each use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts in whole; on an invalid or unmappable unit either fails (strict) or writes
  // `replacement` and skips `unit` input bytes. Returns false on failure.
  bool Run(const char* in, size_t inLen, std::string& out, bool strict, const std::string& replacement, size_t unit,
           bool* replaced) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.clear();
    char buffer[256];
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    while (left > 0) {
      char* dst = buffer;
      size_t room = sizeof buffer;
      const size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      if (strict) return false;
      // EILSEQ or EINVAL (a truncated sequence at the end): replace and skip.
      out += replacement;
      if (replaced) *replaced = true;
      const size_t skip = left < unit ? left : unit;
      src += skip;
      left -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter* ToUtf16(UINT codePage) {
  thread_local Converter gbk("UTF-16LE", "CP936");
  thread_local Converter utf8("UTF-16LE", "UTF-8");
  Converter* c = (codePage == CP_UTF8) ? &utf8 : &gbk;
  return c->ok() ? c : nullptr;
}

Converter* FromUtf16(UINT codePage) {
  thread_local Converter gbk("CP936", "UTF-16LE");
  thread_local Converter utf8("UTF-8", "UTF-16LE");
  Converter* c = (codePage == CP_UTF8) ? &utf8 : &gbk;
  return c->ok() ? c : nullptr;
}

int Deliver(const std::string& bytes, size_t unitSize, void* out, int capacity) {
  const size_t units = bytes.size() / unitSize;
  if (capacity == 0) return static_cast<int>(units);
  if (units > static_cast<size_t>(capacity)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, bytes.data(), units * unitSize);
  return static_cast<int>(units);
}

}  // namespace

extern "C" {

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  if (!CharsetOf(CodePage) || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Converter* c = ToUtf16(CodePage);
  if (!c) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  std::string utf16;
  static const std::string kReplacement("\xFD\xFF", 2);  // U+FFFD, little-endian
  if (!c->Run(lpMultiByteStr, length, utf16, (dwFlags & MB_ERR_INVALID_CHARS) != 0, kReplacement, 1, nullptr)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(utf16, 2, lpWideCharStr, cchWideChar);
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                               int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
  if (!CharsetOf(CodePage) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) || (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar))) {
    // UTF-8 has no default character: both of its parameters must be null.
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Converter* c = FromUtf16(CodePage);
  if (!c) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t units = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[units]) ++units;
    ++units;
  } else {
    units = static_cast<size_t>(cchWideChar);
  }
  const std::string replacement = (CodePage == CP_UTF8) ? "\xEF\xBF\xBD" : (lpDefaultChar ? lpDefaultChar : "?");
  bool replaced = false;
  std::string bytes;
  c->Run(reinterpret_cast<const char*>(lpWideCharStr), units * 2, bytes, false, replacement, 2, &replaced);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = replaced ? TRUE : FALSE;
  return Deliver(bytes, 1, lpMultiByteStr, cbMultiByte);
}

}  // extern "C"
