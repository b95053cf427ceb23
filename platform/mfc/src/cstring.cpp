/*
 * Implements CString on top of a std::string, m_str, working in bytes rather than characters.
 * Incoming C strings mostly pass through Safe, so null acts as empty text. Left and Right are
 * built on Mid, and the + operators on a copy followed by +=. GetBuffer hands out m_str's own
 * storage for direct writing, and ReleaseBuffer must follow to bring the length back in line with
 * the text.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "afxstr.h"

namespace {

LPCSTR Safe(LPCSTR lpsz) { return lpsz ? lpsz : ""; }

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// A GBK lead byte: the first byte of a double-byte character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

}  // namespace

CString& CString::operator=(LPCSTR lpsz) {
  m_str = Safe(lpsz);
  return *this;
}

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& string) {
  m_str += string.m_str;
  return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
  m_str += Safe(lpsz);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str += ch;
  return *this;
}

int CString::Compare(LPCSTR lpsz) const { return std::strcmp(m_str.c_str(), Safe(lpsz)); }

// Folds only ASCII letters and leaves GBK trail bytes alone, since these can fall in the letter
// range: 81 41 and 81 61 are different characters, so the result is -1, while "A" and "a" compare
// equal.
int CString::CompareNoCase(LPCSTR lpsz) const {
  const auto* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
  const auto* b = reinterpret_cast<const unsigned char*>(Safe(lpsz));
  bool trail = false;  // the byte after a lead byte is compared as it is
  for (;; ++a, ++b) {
    const unsigned char ca = trail ? *a : FoldAscii(*a);
    const unsigned char cb = trail ? *b : FoldAscii(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    // A byte just compared as a trail can't start a new pair, even if its value is in the lead
    // range.
    trail = !trail && IsLeadByte(ca);
  }
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

CString CString::Mid(int nFirst, int nCount) const {
  // A negative start moves to 0 without shortening nCount: Mid(-2, 3) of "abcd" gives "abc".
  if (nFirst < 0) nFirst = 0;
  // A start past the end must stop here, because substr would throw; a count that is too long is
  // simply cut by substr.
  if (nCount < 0 || nFirst >= GetLength()) return CString();
  CString result;
  result.m_str = m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount));
  return result;
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
  if (nCount >= GetLength()) return *this;
  // For "abcde", Right(2) becomes Mid(3), which gives "de".
  return nCount <= 0 ? CString() : Mid(GetLength() - nCount);
}

int CString::Find(char ch, int nStart) const {
  if (nStart < 0 || nStart > GetLength()) return -1;
  const size_t at = m_str.find(ch, static_cast<size_t>(nStart));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
  // A start equal to the length is allowed, so an empty lpszSub is found there.
  if (nStart < 0 || nStart > GetLength()) return -1;
  const size_t at = m_str.find(Safe(lpszSub), static_cast<size_t>(nStart));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// After growth, GetLength reports the enlarged size until ReleaseBuffer: "abc" with GetBuffer(10)
// has length 10, and text appended then would land after the padding.
LPSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength > GetLength()) {
    const size_t length = m_str.size();
    m_str.resize(static_cast<size_t>(nMinBufLength));
    m_str[length] = '\0';  // the text ends where it ended until the writer changes it
  }
  return m_str.data();
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
  GetBuffer(nNewLength);
  m_str.resize(static_cast<size_t>(nNewLength > 0 ? nNewLength : 0));
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative length means the text ends at its first zero byte.
  if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
  // A length beyond the buffer is ignored, leaving the string as it was.
  if (static_cast<size_t>(nNewLength) <= m_str.size()) m_str.resize(static_cast<size_t>(nNewLength));
}

void CString::Format(LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, Safe(lpszFormat), args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    m_str.clear();
    return;
  }
  // Formatting into a separate string keeps m_str intact until the swap, so an argument may point
  // into this string's own text.
  std::string text(static_cast<size_t>(length), '\0');
  std::vsnprintf(text.data(), text.size() + 1, Safe(lpszFormat), again);
  va_end(again);
  m_str.swap(text);
}

CString operator+(const CString& string1, const CString& string2) {
  CString result(string1);
  result += string2;
  return result;
}

CString operator+(const CString& string, LPCSTR lpsz) {
  CString result(string);
  result += lpsz;
  return result;
}

CString operator+(LPCSTR lpsz, const CString& string) {
  CString result(lpsz);
  result += string;
  return result;
}

CString operator+(const CString& string, char ch) {
  CString result(string);
  result += ch;
  return result;
}

CString operator+(char ch, const CString& string) {
  CString result(ch);
  result += string;
  return result;
}
