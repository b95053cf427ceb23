// The ANSI code page and the string functions of KERNEL32 and USER32 that work on it: GetACP,
// GetOEMCP, IsDBCSLeadByte(Ex), CharNextA, CharPrevA and the lstr family. The ANSI and OEM code
// pages are both 936 (GBK): a lead byte is 0x81 to 0xFE, and the byte after it is its trail byte.
#include <cstring>

#include "windows.h"

namespace {

constexpr UINT kAnsiCodePage = 936;

bool IsGbkLead(BYTE b) { return b >= 0x81 && b <= 0xFE; }

// Characters in the order lstrcmpA sorts them: letters without regard to case first, then the
// lower-case letter before the upper-case one, as the user locale's word sort does; every other
// byte by its value.
int FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

int Compare(LPCSTR a, LPCSTR b, bool ignoreCase) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  int tie = 0;  // the first difference in case alone
  for (;; ++p, ++q) {
    const int x = FoldAscii(*p), y = FoldAscii(*q);
    if (x != y) return x < y ? -1 : 1;
    if (!*p) break;
    if (!tie && *p != *q) tie = *p > *q ? -1 : 1;  // 'a' (0x61) sorts before 'A' (0x41)
  }
  return ignoreCase ? 0 : tie;
}

}  // namespace

extern "C" {

UINT WINAPI GetACP(void) { return kAnsiCodePage; }
UINT WINAPI GetOEMCP(void) { return kAnsiCodePage; }

BOOL WINAPI IsDBCSLeadByte(BYTE TestChar) { return IsGbkLead(TestChar); }

BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  switch (CodePage) {
    case CP_ACP:
    case CP_OEMCP:
    case 936:
      return IsGbkLead(TestChar);
    case CP_UTF8:
    case 1252:
    case 437:
      return FALSE;  // single-byte code pages, and UTF-8, have no lead bytes
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

LPSTR WINAPI CharNextA(LPCSTR lpsz) {
  if (!lpsz) return nullptr;
  if (!*lpsz) return const_cast<LPSTR>(lpsz);
  if (IsGbkLead(static_cast<BYTE>(lpsz[0])) && lpsz[1]) return const_cast<LPSTR>(lpsz + 2);
  return const_cast<LPSTR>(lpsz + 1);
}

LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
  if (!lpszStart || !lpszCurrent || lpszCurrent <= lpszStart) return const_cast<LPSTR>(lpszStart);
  // Lead bytes can also be trail bytes, so the character boundaries are found from the start.
  LPCSTR p = lpszStart;
  for (;;) {
    LPCSTR next = CharNextA(p);
    if (next >= lpszCurrent || next == p) return const_cast<LPSTR>(p);
    p = next;
  }
}

int WINAPI lstrlenA(LPCSTR lpString) { return lpString ? static_cast<int>(std::strlen(lpString)) : 0; }

LPSTR WINAPI lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  return std::strcpy(lpString1, lpString2);
}

LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (!lpString1 || !lpString2) return nullptr;
  if (iMaxLength <= 0) return lpString1;
  int i = 0;
  for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = '\0';
  return lpString1;
}

LPSTR WINAPI lstrcatA(LPSTR lpString1, LPCSTR lpString2) {
  if (!lpString1 || !lpString2) return nullptr;
  return std::strcat(lpString1, lpString2);
}

int WINAPI lstrcmpA(LPCSTR lpString1, LPCSTR lpString2) { return Compare(lpString1, lpString2, false); }
int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2) { return Compare(lpString1, lpString2, true); }
}
