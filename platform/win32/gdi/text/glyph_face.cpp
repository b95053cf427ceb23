// VpGetGlyphFaceName: which installed face draws a character, for tests and diagnostics.
#include <cstring>

#include "gdi/text/font_instance.h"
#include "gdi/text/gbk_decode.h"
#include "vpplatform.h"

using namespace vp::gdi;

extern "C" {

BOOL WINAPI VpGetGlyphFaceName(HDC hdc, LPCSTR lpString, int c, LPSTR lpszFace, int cchFace) {
  // Rejecting c <= 0 here guarantees that DecodeGbk returns at least one character, which
  // chars.front() below relies on.
  if (!lpString || c <= 0 || !lpszFace || cchFace <= 0) return FALSE;
  // Held to the end, because it covers the font lookup as well as the static map behind DecodeGbk.
  std::lock_guard<std::recursive_mutex> lock(Lock());
  DcObject* dc = LookupDc(hdc);
  FontInstance* f = dc ? RealizeCurrent(*dc) : nullptr;
  if (!f) return FALSE;
  const std::vector<text::GbkChar> chars = text::DecodeGbk(lpString, static_cast<size_t>(c));
  const text::SizedFace* face = f->GlyphFor(chars.front().code).face;
  const char* name = face && face->face->family_name ? face->face->family_name : "";
  // The name is refused rather than cut: nine bytes need a cchFace of at least 10, for the NUL.
  if (std::strlen(name) >= static_cast<size_t>(cchFace)) return FALSE;
  std::strcpy(lpszFace, name);
  return TRUE;
}

}  // extern "C"
