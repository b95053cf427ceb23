/*
 * Turns a LOGFONT face name into an opened FreeType face in three steps: the name is converted
 * from GBK and looked up among the aliases, fontconfig picks a file for the resulting family and
 * style, and FreeType opens that file. Each lookup step keeps its results in a static map for the
 * life of the process, failures included, so a font installed later is not seen for a key already
 * asked for. The maps have no lock of their own and rely on the one the callers hold.
 */
#include "gdi/text/font_faces.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace vp::gdi::text {
namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr const char* kMonoFamily = "DejaVu Sans Mono";
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

// Touches ASCII letters alone and ignores the locale. The bytes of multi-byte UTF-8 characters are
// all 0x80 or above, so Chinese names pass through unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Windows face names (UTF-8, compared without regard to ASCII case) and the families that stand
// in for them.
struct Alias {
  // Must be written in lower case: FamilyForFaceName lowers the requested name and then compares
  // exactly, so an entry with an ASCII capital would not be found.
  const char* name;
  const char* family;
};
constexpr Alias kAliases[] = {
    // The Chinese system faces: SimSun, NSimSun, SimHei, Microsoft YaHei, KaiTi, FangSong.
    {"宋体", kCjkFamily},
    {"新宋体", kCjkFamily},
    {"黑体", kCjkFamily},
    {"微软雅黑", kCjkFamily},
    {"楷体", kCjkFamily},
    {"楷体_gb2312", kCjkFamily},
    {"仿宋", kCjkFamily},
    {"仿宋_gb2312", kCjkFamily},
    {"simsun", kCjkFamily},
    {"nsimsun", kCjkFamily},
    {"simhei", kCjkFamily},
    {"microsoft yahei", kCjkFamily},
    {"kaiti", kCjkFamily},
    {"kaiti_gb2312", kCjkFamily},
    {"fangsong", kCjkFamily},
    {"fangsong_gb2312", kCjkFamily},
    {"", kDefaultFamily},
    {"ms shell dlg", kDefaultFamily},
    {"ms shell dlg 2", kDefaultFamily},
    {"ms sans serif", kDefaultFamily},
    {"tahoma", kDefaultFamily},
    {"arial", kDefaultFamily},
    {"verdana", kDefaultFamily},
    {"system", kDefaultFamily},
    {"courier new", kMonoFamily},
    {"courier", kMonoFamily},
    {"fixedsys", kMonoFamily},
    {"terminal", kMonoFamily},
};

std::string GbkToUtf8(const char* bytes, int length) {
  if (length == 0) return {};
  // One wide character per input byte is enough, as a GBK character takes one or two bytes and
  // yields one UTF-16 unit. Each unit then needs at most three bytes of UTF-8, hence the size of
  // the second buffer: 4 GBK bytes become 2 units and up to 6 bytes.
  WCHAR wide[LF_FACESIZE];
  const int n = MultiByteToWideChar(936, 0, bytes, length, wide, LF_FACESIZE);
  if (n <= 0) return {};
  char utf8[LF_FACESIZE * 3];
  const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
  return std::string(utf8, m > 0 ? m : 0);
}

// A font can list several family names, for instance in different languages, so every one is tried
// until fontconfig has no more. The wanted name must already be in lower case.
bool HasFamily(FcPattern* font, const std::string& wanted) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (Lower(reinterpret_cast<const char*>(value)) == wanted) return true;
  return false;
}

// fontconfig's best match for the family and style; `exact` is set when it is of that family.
std::optional<FaceFile> Match(const std::string& family, bool bold, bool italic, bool* exact) {
  // fontconfig's state is released at exit, so that leak checkers see a clean process.
  static const bool ready = FcInit() && std::atexit([] { FcFini(); }) == 0;
  // The initialisation is tried once; after a failure every later call ends here too.
  if (!ready) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have been made: first the configuration's rules,
  // then defaults for properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Gives the nearest font even when the family is not installed, which is why the caller needs
  // the exact flag.
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!font) return std::nullopt;
  std::optional<FaceFile> face;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
    face.emplace();
    // The string belongs to the font pattern, so it is copied before the pattern is destroyed.
    face->path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &face->index);
    // These values stand when the font does not state the property, which makes it count as
    // regular and upright.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // Records the style found, not the one asked for. If bold was wanted and a regular file came
    // back, this stays false and Open synthesises the weight.
    face->bold = weight >= FC_WEIGHT_DEMIBOLD;
    face->italic = slant != FC_SLANT_ROMAN;
    *exact = HasFamily(font, Lower(family));
  }
  FcPatternDestroy(font);
  return face;
}

}  // namespace

std::string FamilyForFaceName(const CHAR (&faceName)[LF_FACESIZE]) {
  // A name may fill all LF_FACESIZE bytes without a terminator, so the length is bounded.
  const int length = static_cast<int>(strnlen(faceName, LF_FACESIZE));
  const std::string name = GbkToUtf8(faceName, length);
  const std::string key = Lower(name);
  for (const Alias& alias : kAliases)
    if (key == alias.name) return alias.family;
  return name;
}

std::optional<FaceFile> FindFace(const std::string& family, bool bold, bool italic) {
  static std::map<std::tuple<std::string, bool, bool>, std::optional<FaceFile>> cache;
  const auto key = std::make_tuple(family, bold, italic);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  bool exact = false;
  std::optional<FaceFile> face = Match(family, bold, italic, &exact);
  // A near match from some other family gives way to the default family, and is kept only if that
  // lookup yields nothing. The recursion ends after one level because the default family does not
  // enter this branch.
  if (!exact && family != kDefaultFamily) {
    if (std::optional<FaceFile> fallback = FindFace(kDefaultFamily, bold, italic)) face = fallback;
  }
  if (!face && family != kCjkFamily) face = FindCjkFace(bold, italic);
  cache.emplace(key, face);
  return face;
}

// Accepts fontconfig's nearest font without checking its family, so the result need not cover CJK;
// GlyphFor checks for each character before using it.
std::optional<FaceFile> FindCjkFace(bool bold, bool italic) {
  static std::map<std::pair<bool, bool>, std::optional<FaceFile>> cache;
  const auto key = std::make_pair(bold, italic);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  bool exact = false;
  std::optional<FaceFile> face = Match(kCjkFamily, bold, italic, &exact);
  cache.emplace(key, face);
  return face;
}

// The map keeps the face, so callers must not close it. A null is kept as well, and a file that
// failed to open is not tried again.
FT_Face SharedFace(const FaceFile& file) {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  const auto key = std::make_pair(file.path, file.index);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) face = nullptr;
  faces.emplace(key, face);
  return face;
}

}  // namespace vp::gdi::text
