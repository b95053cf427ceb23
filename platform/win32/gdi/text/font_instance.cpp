/*
 * Builds the realisation of a LOGFONT and renders its glyphs on demand. Realize reuses a live
 * instance with an equal LOGFONT or has Make find, size and measure a new one; GlyphFor then picks
 * a face per character and caches the coverage. FreeType faces are shared between instances, so
 * each instance has its own FT_Size, which must be active before glyphs are loaded. Font objects
 * and a short list of recent instances own the realisations, while the lookup map holds weak
 * references.
 */
#include "gdi/text/font_instance.h"

#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "gdi/text/font_faces.h"

namespace vp::gdi {
namespace text {

// The ranges are inclusive and stop within the basic plane. U+4E2D is inside; U+20000 is not, so
// GlyphFor tries the primary face first for it.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||  // radicals, CJK punctuation, kana, bopomofo, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF);    // half-width and full-width forms
}

// Releases the size but not the face, which other instances may be using. The size is null when
// Open failed early.
SizedFace::~SizedFace() {
  if (size) FT_Done_Size(size);
}

namespace {

constexpr int kDefaultCellHeight = 16;
constexpr LONG kMaxHeight = 1024;  // pixels: bounds the memory that one glyph can take

// Opens a face at an em size. The CJK face is drawn with FreeType's auto-hinter, which knows CJK
// scripts: its own hints leave small text blurred.
bool Open(const FaceFile& file, bool bold, bool italic, FT_F26Dot6 emWidth, FT_F26Dot6 emSize, bool autohint,
          SizedFace& out) {
  out.face = SharedFace(file);
  // The new size must be active before FT_Set_Char_Size, which changes the face's active size;
  // otherwise another instance's size would be altered.
  if (!out.face || FT_New_Size(out.face, &out.size) != 0 || FT_Activate_Size(out.size) != 0) return false;
  out.embolden = bold && !file.bold;
  out.oblique = italic && !file.italic;
  out.autohint = autohint;
  return FT_Set_Char_Size(out.face, emWidth, emSize, 72, 72) == 0;  // 72 dpi: points are pixels
}

// A LOGFONT's bytes with those after its face name's end cleared, as a key of the realisations.
using FontKey = std::array<char, sizeof(LOGFONTA)>;
// Bytes after the terminator may be leftovers, and would give equal fonts different keys. Letter
// case still counts, so two spellings of one name are realised separately.
FontKey KeyOf(const LOGFONTA& lf) {
  LOGFONTA copy = lf;
  const size_t n = strnlen(copy.lfFaceName, LF_FACESIZE);
  std::memset(copy.lfFaceName + n, 0, LF_FACESIZE - n);
  FontKey key;
  std::memcpy(key.data(), &copy, sizeof copy);
  return key;
}

// Needs the primary face sized and emSize, emWidth and the flags set beforehand, because measuring
// the x at the end goes through GlyphFor and may open the CJK face.
void SetMetrics(FontInstance& f, double emPixels, LONG cellHeight) {
  const FT_Face face = f.primary.face;
  const double units = face->units_per_EM ? face->units_per_EM : 2048;
  const double scale = emPixels / units;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const double winAscent = os2 ? os2->usWinAscent : face->ascender;
  // FreeType's descender is negative below the baseline, whereas usWinDescent is positive, hence
  // the sign change.
  const double winDescent = os2 ? os2->usWinDescent : -face->descender;
  f.ascent = static_cast<int>(std::lround(winAscent * scale));
  // Giving the descent what the ascent leaves makes height() equal the requested cell. Rounded
  // separately, 12.5 and 3.5 would become 13 and 4, one pixel over a cell of 16.
  f.descent = cellHeight > 0 ? cellHeight - f.ascent : static_cast<int>(std::lround(winDescent * scale));
  f.em = static_cast<int>(std::lround(emPixels));
  if (hhea) {
    // The line gap is reduced by whatever the Windows cell already adds to the hhea extent: a gap
    // of 100 with extents of 2384 and 2350 leaves 66 units.
    const double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
    f.externalLeading = std::max(0, static_cast<int>(std::lround(gap * scale)));
  }
  f.maxCharWidth = static_cast<int>(std::lround(face->max_advance_width * scale));
  f.underlineThickness = std::max(1, static_cast<int>(std::lround(face->underline_thickness * scale)));
  // FreeType gives the centre of the underline, negative below the baseline; flipping the sign and
  // taking off half the thickness gives its top edge.
  f.underlineOffset =
      std::max(0, static_cast<int>(std::lround(-face->underline_position * scale - f.underlineThickness / 2.0)));
  // Keeps the underline within the descent: with a descent of 3 and a thickness of 1 the offset is
  // at most 2. A descent thinner than the line gives 0.
  f.underlineOffset = std::max(0, std::min(f.underlineOffset, f.descent - f.underlineThickness));
  if (os2 && os2->yStrikeoutSize > 0) {
    f.strikeThickness = std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scale)));
    f.strikeOffset = static_cast<int>(std::lround(os2->yStrikeoutPosition * scale));
  } else {
    // No usable strike-out data: the thickness keeps its initial 1, and an em of 14 gives 14 * 3 /
    // 10 + 1 = 5.
    f.strikeOffset = f.em * 3 / 10 + f.strikeThickness;
  }
  f.fixedPitch = FT_IS_FIXED_WIDTH(face);
  f.aveCharWidth = f.GlyphFor('x').advance;
  if (f.aveCharWidth <= 0 && os2) f.aveCharWidth = static_cast<int>(std::lround(os2->xAvgCharWidth * scale));
}

std::shared_ptr<FontInstance> Make(const LOGFONTA& lf) {
  const bool bold = lf.lfWeight >= FW_SEMIBOLD;
  const bool italic = lf.lfItalic != 0;
  const std::optional<text::FaceFile> file = text::FindFace(text::FamilyForFaceName(lf.lfFaceName), bold, italic);
  if (!file) return nullptr;
  auto f = std::make_shared<FontInstance>();
  f->logfont = lf;
  f->monochrome = lf.lfQuality == NONANTIALIASED_QUALITY;
  const std::optional<text::FaceFile> cjk = text::FindCjkFace(bold, italic);
  // When both lookups give the same file and index, GlyphFor takes CJK characters from the primary
  // face and no second one is opened.
  f->primaryIsCjk = cjk && cjk->path == file->path && cjk->index == file->index;
  // Size the face to learn its design metrics, then to the em size that the LOGFONT asks for.
  if (!Open(*file, bold, italic, 0, 64 * 64, f->primaryIsCjk, f->primary)) return nullptr;
  const FT_Face face = f->primary.face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double cellUnits = os2 ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
  const LONG height = std::clamp(lf.lfHeight, -kMaxHeight, kMaxHeight);
  // A positive lfHeight is a cell height and a negative one an em height. For the latter cell
  // stays 0, which tells SetMetrics to round the descent by itself.
  const LONG cell = height > 0 ? height : (height == 0 ? kDefaultCellHeight : 0);
  // With 2048 units per em and a cell of 2384 units, a height of 16 gives an em of about 13.74
  // pixels, stored as 880 in 26.6 format. A height of -13 gives an em of 13 directly.
  const double em = cell > 0 ? cell * face->units_per_EM / std::max(1.0, cellUnits) : -static_cast<double>(height);
  f->emSize = f->emWidth = std::max<FT_F26Dot6>(64, std::lround(em * 64));
  if (FT_Set_Char_Size(face, 0, f->emSize, 72, 72) != 0) return nullptr;
  SetMetrics(*f, f->emSize / 64.0, cell);
  // A width asks for that average character width: the glyphs are stretched or narrowed to it.
  const LONG width = std::min(lf.lfWidth, kMaxHeight);
  if (width > 0 && f->aveCharWidth > 0 && width != f->aveCharWidth) {
    // Scales by the average width SetMetrics has just measured: for an emSize of 880, an average
    // of 8 and a width of 12, emWidth becomes 1320. The vertical size is unchanged.
    f->emWidth = std::max<FT_F26Dot6>(64, f->emSize * width / f->aveCharWidth);
    if (FT_Set_Char_Size(face, f->emWidth, f->emSize, 72, 72) != 0) return nullptr;
    // Measuring the x cached it at the old width, so the cache is emptied before the x is measured
    // again.
    f->glyphs.clear();
    f->maxCharWidth = static_cast<int>(std::lround(f->maxCharWidth * f->emWidth / static_cast<double>(f->emSize)));
    f->aveCharWidth = f->GlyphFor('x').advance;
  }
  return f;
}

}  // namespace
}  // namespace text

text::SizedFace* FontInstance::CjkFace() {
  if (!cjkOpened && !primaryIsCjk) {
    // Set before the attempt, so that a face that cannot be opened is not looked for again at each
    // missing character.
    cjkOpened = true;
    const bool bold = logfont.lfWeight >= FW_SEMIBOLD;
    const std::optional<text::FaceFile> file = text::FindCjkFace(bold, logfont.lfItalic);
    auto opened = std::make_unique<text::SizedFace>();
    if (file && text::Open(*file, bold, logfont.lfItalic, emWidth, emSize, true, *opened)) cjk = std::move(opened);
  }
  return cjk.get();
}

// The returned reference stays valid while further glyphs are added, since unordered_map does not
// move its elements; clearing the cache ends it.
const text::Glyph& FontInstance::GlyphFor(char32_t code) {
  if (auto it = glyphs.find(code); it != glyphs.end()) return it->second;
  text::SizedFace* face = &primary;
  FT_UInt index = 0;  // the default glyph unless a face has the character
  if (code != text::kDefaultGlyph) {
    // CJK characters skip the primary face even if it has them, so that they share one design. For
    // other characters the CJK face is asked when the primary returns index 0.
    if (primaryIsCjk || !text::IsCjk(code)) index = FT_Get_Char_Index(primary.face, code);
    if (text::SizedFace* fallback = index == 0 ? CjkFace() : nullptr) {
      if (const FT_UInt i = FT_Get_Char_Index(fallback->face, code)) {
        face = fallback;
        index = i;
      }
    }
  }
  // The entry is made before loading, so a failure is cached too: a glyph that does not load keeps
  // a zero advance and no coverage, and one that does not render keeps its advance.
  text::Glyph& g = glyphs[code];
  g.face = face;
  FT_Activate_Size(face->size);
  // FT_LOAD_NO_BITMAP keeps embedded bitmaps out, because the slant, the emboldening and the
  // rendering below work on an outline.
  const FT_Int32 load = FT_LOAD_NO_BITMAP | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL) |
                        (face->autohint ? FT_LOAD_FORCE_AUTOHINT : 0);
  if (FT_Load_Glyph(face->face, index, load) != 0) return g;
  const FT_GlyphSlot slot = face->face->glyph;
  if (face->oblique) FT_GlyphSlot_Oblique(slot);
  if (face->embolden) FT_GlyphSlot_Embolden(slot);
  // Read after emboldening, which can widen the advance. Adding 32 rounds 26.6 units to the
  // nearest pixel: 500 gives 532 >> 6 = 8.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    // Rows are located by pitch, which can differ from the width because of padding or packed
    // pixels; the coverage is stored without gaps.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    BYTE* out = g.coverage.data() + static_cast<size_t>(y) * g.width;
    // Monochrome rows hold eight pixels per byte, leftmost in the high bit: x = 10 tests byte 1
    // with mask 0x20. Both formats end up as one byte per pixel.
    for (int x = 0; x < g.width; ++x)
      out[x] = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0) : row[x];
  }
  return g;
}

FontInstance* Realize(FontObject& font) {
  if (font.instance) return font.instance.get();
  static std::map<text::FontKey, std::weak_ptr<FontInstance>> realised;
  // The last few realisations outlive their fonts: a font is often made for one paint and deleted.
  static std::vector<std::shared_ptr<FontInstance>> recent;
  constexpr size_t kRecent = 16;
  const text::FontKey key = text::KeyOf(font.logfont);
  // The weak reference may have expired, in which case lock() gives null and the instance is made
  // anew.
  if (auto it = realised.find(key); it != realised.end()) font.instance = it->second.lock();
  if (!font.instance) {
    // Drops the keys of dead instances, so the map does not grow with every LOGFONT ever used.
    std::erase_if(realised, [](const auto& entry) { return entry.second.expired(); });
    font.instance = text::Make(font.logfont);
    if (!font.instance) return nullptr;
    realised[key] = font.instance;
  }
  if (recent.empty() || recent.back() != font.instance) {  // the latest stays where it is
    std::erase(recent, font.instance);
    // The oldest is at the front. Erasing it gives up the list's share alone; a font object that
    // still holds the instance keeps it alive.
    if (recent.size() == kRecent) recent.erase(recent.begin());
    recent.push_back(font.instance);
  }
  // The font object shares ownership of the instance, so callers must not delete the pointer.
  return font.instance.get();
}

FontInstance* RealizeCurrent(DcObject& dc) {
  FontObject* font = CurrentFont(dc);
  return font ? Realize(*font) : nullptr;
}

}  // namespace vp::gdi
