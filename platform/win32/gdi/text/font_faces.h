// Finding font files for LOGFONT face names through fontconfig, and opening them with FreeType.
// Callers hold the GDI lock.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <string>

#include "windows.h"

namespace vp::gdi::text {

// A face in a font file, with the style it really has (bold or italic may have to be synthesised).
struct FaceFile {
  std::string path;
  int index = 0;
  bool bold = false;
  bool italic = false;
};

// The family that a LOGFONT face name (GBK bytes, up to LF_FACESIZE) maps to: the well-known
// Windows names go to the installed families that stand in for them.
std::string FamilyForFaceName(const CHAR (&faceName)[LF_FACESIZE]);

// The installed face of that family closest to the style, or the default face when the family is
// not installed; empty only when no font at all is installed.
std::optional<FaceFile> FindFace(const std::string& family, bool bold, bool italic);
// The face that draws CJK characters and whatever the chosen face lacks.
std::optional<FaceFile> FindCjkFace(bool bold, bool italic);

// The face in a font file, opened once for the process, so that every size of it shares its
// glyph data and its hinting analysis; null when the file cannot be opened.
FT_Face SharedFace(const FaceFile& file);

}  // namespace vp::gdi::text
