// CreateFontIndirectA, CreateFontA, GetTextMetricsA and GetTextExtentPoint32A.
#include <cstring>

#include "gdi/text/font_instance.h"
#include "gdi/text/gbk_decode.h"

using namespace vp::gdi;

extern "C" {

// Stores a copy of the LOGFONT and opens no font file; that waits until RealizeCurrent first needs
// the font. A face name that matches nothing therefore does not fail here.
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  auto font = std::make_unique<FontObject>();
  font->logfont = *lplf;
  return static_cast<HFONT>(Insert(std::move(font)));
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                         DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                         DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  LOGFONTA lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  lf.lfItalic = static_cast<BYTE>(bItalic);
  lf.lfUnderline = static_cast<BYTE>(bUnderline);
  lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // Copies at most 31 bytes, and strncpy adds no terminator to a name that long. The zeroed lf
  // supplies it, so lf must stay value-initialised.
  if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  if (!lptm) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  DcObject* dc = LookupDc(hdc);
  FontInstance* f = dc ? RealizeCurrent(*dc) : nullptr;
  if (!f) return FALSE;
  const LOGFONTA& lf = f->logfont;
  // Filled locally and copied out at the end, so a failed call leaves the caller's structure as it
  // was.
  TEXTMETRICA tm{};
  tm.tmHeight = f->height();
  tm.tmAscent = f->ascent;
  tm.tmDescent = f->descent;
  // What the cell has beyond the em: a height of 16 with an em of 14 gives 2.
  tm.tmInternalLeading = f->height() - f->em;
  tm.tmExternalLeading = f->externalLeading;
  tm.tmAveCharWidth = f->aveCharWidth;
  tm.tmMaxCharWidth = f->maxCharWidth;
  tm.tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  BYTE family = lf.lfPitchAndFamily & 0xF0;
  if (family == FF_DONTCARE) family = f->fixedPitch ? FF_MODERN : FF_SWISS;
  // TMPF_FIXED_PITCH has the reverse of its name's sense in Win32: the bit is set for
  // variable-pitch fonts.
  tm.tmPitchAndFamily = family | TMPF_VECTOR | TMPF_TRUETYPE | (f->fixedPitch ? 0 : TMPF_FIXED_PITCH);
  tm.tmCharSet = lf.lfCharSet;
  *lptm = tm;
  return TRUE;
}

int WINAPI GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
  if (lpName && c <= 0) return 0;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  DcObject* dc = LookupDc(hdc);
  // Reads the stored LOGFONT without realising the font, so the name is available even when no
  // face can be opened.
  FontObject* font = dc ? LookupAs<FontObject>(dc->state.font, Kind::Font) : nullptr;
  if (!font) return 0;
  // A font created without a face name gets the system's default face, the GBK name of the usual
  // Chinese system face, as the stock GUI font has.
  const char* face = font->logfont.lfFaceName[0] ? font->logfont.lfFaceName : "\xCB\xCE\xCC\xE5";
  const size_t length = strnlen(face, LF_FACESIZE - 1);
  // The size query counts the terminator and ignores c, while the copying path returns the length
  // without it: a 4-byte name gives 5 here and 4 there.
  if (!lpName) return static_cast<int>(length + 1);
  // c is at least 1 here, so c - 1 cannot wrap. With c = 4 and a 6-byte name, 3 bytes and the
  // terminator are written and 3 is returned.
  const size_t copied = length < static_cast<size_t>(c) - 1 ? length : static_cast<size_t>(c) - 1;
  std::memcpy(lpName, face, copied);
  lpName[copied] = '\0';
  return static_cast<int>(copied);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  if (!psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(Lock());
  DcObject* dc = LookupDc(hdc);
  FontInstance* f = dc ? RealizeCurrent(*dc) : nullptr;
  if (!f) return FALSE;
  LONG width = 0;
  // The width is the plain sum of rounded advances, with no kerning. c counts bytes, so a two-byte
  // character adds one advance. Measuring also renders and caches glyphs not met before.
  for (const text::GbkChar& ch : text::DecodeGbk(lpString, static_cast<size_t>(c)))
    width += f->GlyphFor(ch.code).advance;
  psizl->cx = width;
  psizl->cy = f->height();
  return TRUE;
}

}  // extern "C"
