// CxBitmap::DrawMaskedText: the picture becomes (picture AND text black on white) OR (text in its
// colour on black), so glyphs take the colour and everything around them keeps its pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/CxBitmap.h"
#include "controls/picture.h"

namespace {

// GBK texts.
constexpr char kQueDing[] = "\xC8\xB7\xB6\xA8";  // "OK": two Chinese characters
constexpr char kSongTi[] = "\xCB\xCE\xCC\xE5";   // the name of the usual Chinese system face

constexpr int kWidth = 120;
constexpr int kHeight = 40;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The negative height asks for a character height of 12 units, not a cell height. The face name
// and its terminator take 5 bytes, well within the field.
LOGFONT CaptionFont() {
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = GB2312_CHARSET;
  std::strcpy(lf.lfFaceName, kSongTi);
  return lf;
}

// The text drawn the plain way in fg on bg over a whole bitmap of the test's size.
std::vector<COLORREF> TextPicture(const char* text, RECT rect, const LOGFONT& lf, COLORREF fg, COLORREF bg,
                                  UINT format) {
  // Draws the reference independently of CxBitmap. The rectangle is a by-value parameter because
  // DrawTextA takes a pointer it may write through.
  HBITMAP bitmap = picture::Create32(kWidth, kHeight);
  {
    // The Canvas closes at the end of this block, before the pixels are read and the bitmap is
    // deleted.
    picture::Canvas canvas(bitmap);
    const RECT all{0, 0, kWidth, kHeight};
    HBRUSH brush = CreateSolidBrush(bg);
    FillRect(canvas.dc(), &all, brush);
    DeleteObject(brush);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(canvas.dc(), font);
    SetBkColor(canvas.dc(), bg);
    SetTextColor(canvas.dc(), fg);
    DrawTextA(canvas.dc(), text, static_cast<int>(std::strlen(text)), &rect, format);
    // The font has to be deselected first, as a GDI object should not be deleted while a DC still
    // uses it.
    SelectObject(canvas.dc(), previous);
    DeleteObject(font);
  }
  std::vector<COLORREF> pixels = picture::Read(bitmap);
  DeleteObject(bitmap);
  return pixels;
}

struct TextCase {
  const char* what;
  const char* text;
  RECT rect;
  COLORREF clr;
  UINT format;
};

// The two-line case leaves out DT_SINGLELINE so that the line feed breaks the line. DrawText
// centres vertically only in single-line mode, so this text starts at the top.
const TextCase kCases[] = {
    {"black caption: the AND pass alone",
     "OK",
     {0, 0, kWidth, kHeight},
     kBlack,
     DT_CENTER | DT_VCENTER | DT_SINGLELINE},
    {"white caption", "OK", {0, 0, kWidth, kHeight}, kWhite, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
    {"GBK caption in red", kQueDing, {0, 0, kWidth, kHeight}, RGB(255, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE},
    {"two centred lines", "Line one\nLine two", {0, 0, kWidth, kHeight}, RGB(0, 0, 255), DT_CENTER | DT_VCENTER},
    {"clipped to its rectangle", "A caption far too long for it", {10, 8, 50, 24}, kWhite, DT_LEFT | DT_SINGLELINE},
    {"empty text", "", {0, 0, kWidth, kHeight}, kWhite, DT_CENTER | DT_VCENTER | DT_SINGLELINE},
};

TEST(CxBitmapMaskedText, GlyphsTakeTheColourAndTheRestKeepsItsPixels) {
  const LOGFONT lf = CaptionFont();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const TextCase& c = kCases[i];
    SCOPED_TRACE(c.what);
    // Noise makes an unwanted change visible, and a seed per case gives each its own picture.
    const std::vector<COLORREF> old = picture::Noise(kWidth, kHeight, 17 + static_cast<uint32_t>(i));
    CxBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(picture::Create32(kWidth, kHeight)));
    picture::Write(bitmap, old);

    bitmap.DrawMaskedText(c.text, c.rect, lf, c.clr, c.format);

    const std::vector<COLORREF> mask = TextPicture(c.text, c.rect, lf, kBlack, kWhite, c.format);
    // Black text on black is an all-zero picture, and OR with zero changes nothing, so it need not
    // be drawn.
    const std::vector<COLORREF> colour = c.clr == kBlack ? std::vector<COLORREF>(mask.size(), kBlack)
                                                         : TextPicture(c.text, c.rect, lf, c.clr, kBlack, c.format);
    const std::vector<COLORREF> now = picture::Read(bitmap);
    std::vector<COLORREF> expected;
    int glyphPixels = 0, glyphsNotInColour = 0, changedOutside = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const size_t p = static_cast<size_t>(y) * kWidth + x;
        // Off the glyphs the mask is 0xFFFFFF and the colour picture 0, which leaves the old
        // pixel. On a glyph the mask is 0, so for red text the result is 0 | 0x0000FF whatever was
        // there before.
        expected.push_back((old[p] & mask[p]) | colour[p]);
        // Counts solid glyph pixels only. A blended edge pixel is not fully black in the mask and
        // is covered by the comparison with the expected picture.
        if (mask[p] == kBlack) {
          ++glyphPixels;
          if (now[p] != c.clr) ++glyphsNotInColour;
        }
        const POINT point{x, y};
        // PtInRect leaves out the right and bottom edges, so the clipped case allows changes in
        // columns 10 to 49 and rows 8 to 23.
        if (!PtInRect(&c.rect, point) && now[p] != old[p]) ++changedOutside;
      }
    }
    EXPECT_EQ(now, expected);
    EXPECT_EQ(glyphsNotInColour, 0);
    EXPECT_EQ(changedOutside, 0);
    // Without this check a font that drew nothing would pass, because the picture and its
    // reference would then both equal the noise.
    if (c.text[0]) {
      EXPECT_GT(glyphPixels, 0);
    } else {
      EXPECT_EQ(now, old);
    }
    picture::SaveIfFailed(bitmap, "case" + std::to_string(i));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
