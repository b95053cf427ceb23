// CxBitmap: its runtime class and size, Fill, Draw3dRect and the radial shade, by the pixels they
// leave; every operation leaves the bitmap free and releases what it made.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "controls/CxBitmap.h"
#include "controls/RadialShade.h"
#include "controls/picture.h"

namespace {

using picture::Canvas;

constexpr COLORREF kShade = 0x00E6EEF2;  // red 242, green 238, blue 230

// The shade as its definition reads: every pixel from (0, 0) over the clip box's width and
// height, the square sum in 32-bit signed arithmetic (wrapping), GetPixel and SetPixel.
void ReferenceShade(HDC dc, COLORREF clr, int x, int y, int nRadius) {
  const int cr = clr & 0xFF, cg = (clr >> 8) & 0xFF, cb = (clr >> 16) & 0xFF;
  const double r = nRadius;
  // Only the width and height of the clip box are used, while its left and top are dropped. The
  // loops therefore start at logical (0, 0) even when the clip lies elsewhere, and a pixel they
  // reach outside the clip region stays as it was, because SetPixel does nothing there.
  RECT clip{};
  GetClipBox(dc, &clip);
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  for (int px = 0; px < w; ++px) {
    for (int py = 0; py < h; ++py) {
      // Unsigned subtraction and multiplication wrap modulo 2^32 by definition, where signed
      // overflow would be undefined. The sum is turned into a signed value only at the end, so it
      // can come out negative.
      const uint32_t dx = static_cast<uint32_t>(x) - static_cast<uint32_t>(px);
      const uint32_t dy = static_cast<uint32_t>(y) - static_cast<uint32_t>(py);
      const int32_t s = static_cast<int32_t>(dx * dx + dy * dy);
      const double d = std::sqrt(static_cast<double>(s));
      // The test is written as a negated less-than so that NaN is skipped too: a negative square
      // sum has no real root, and each comparison with NaN is false. With a radius of 0 or less no
      // distance passes, so the division by r below is not reached.
      if (!(d - r < 0.0)) continue;
      const COLORREF p = GetPixel(dc, px, py);
      const double t = 1.0 - d / r;
      // The old channel is added before rounding down. Halfway out, t is 0.5, and a shade red of
      // 242 over black gives 121.
      int v[3] = {static_cast<int>(std::floor(cr * t + (p & 0xFF))),
                  static_cast<int>(std::floor(cg * t + ((p >> 8) & 0xFF))),
                  static_cast<int>(std::floor(cb * t + ((p >> 16) & 0xFF)))};
      // Only the upper end needs a clamp, since t lies above 0 and up to 1 here and both terms of
      // the sum are non-negative.
      for (int& c : v) c = c > 255 ? 255 : c;
      SetPixel(dc, px, py, static_cast<COLORREF>(v[0] | (v[1] << 8) | (v[2] << 16)));
    }
  }
}

// Owns one bitmap per test. A test calls Make first, then draws on bitmap_ and reads pixels back
// with At.
class CxBitmapTest : public ::testing::Test {
 protected:
  // The pixels are given row by row, so (x, y) is at index y * width + x. A failed ASSERT leaves
  // only this helper, not the test that called it.
  void Make(int width, int height, const std::vector<COLORREF>& pixels) {
    ASSERT_TRUE(bitmap_.Attach(picture::Create32(width, height)));
    picture::Write(bitmap_, pixels);
  }
  // TearDown runs before the fixture's members are destroyed, so bitmap_ still has its handle when
  // the picture is saved.
  void TearDown() override { picture::SaveIfFailed(bitmap_); }

  // The Canvas lasts for one call. A bitmap can be selected into just one DC at a time, so holding
  // it longer would get in the way of the next drawing operation.
  COLORREF At(int x, int y) {
    Canvas canvas(bitmap_);
    return GetPixel(canvas.dc(), x, y);
  }

  CxBitmap bitmap_;
};

TEST(CxBitmapClass, IsItsOwnRuntimeClassOverCBitmapWithNoMembers) {
  CxBitmap bitmap;
  const CRuntimeClass* cls = bitmap.GetRuntimeClass();
  EXPECT_STREQ(cls->m_lpszClassName, "CxBitmap");
  EXPECT_EQ(cls, RUNTIME_CLASS(CxBitmap));
  EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CBitmap));
  // A null creation function means the class supports run-time type checks but cannot be created
  // dynamically through its CRuntimeClass.
  EXPECT_EQ(cls->m_pfnCreateObject, nullptr);
  // Equal sizes show that the class adds no data to CBitmap; a new member that enlarges it makes
  // this fail.
  EXPECT_EQ(cls->m_nObjectSize, static_cast<int>(sizeof(CBitmap)));
  EXPECT_TRUE(bitmap.IsKindOf(RUNTIME_CLASS(CBitmap)));
  EXPECT_TRUE(bitmap.IsKindOf(RUNTIME_CLASS(CGdiObject)));
  EXPECT_TRUE(bitmap.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(bitmap.IsKindOf(RUNTIME_CLASS(CBrush)));
  EXPECT_FALSE(CBitmap().IsKindOf(RUNTIME_CLASS(CxBitmap)));
}

TEST(CxBitmapSize, IsTheAttachedBitmapsAndZeroWithoutOne) {
  const SIZE sizes[] = {{75, 23}, {1, 1}, {800, 600}, {3, 200}};
  for (const SIZE& size : sizes) {
    CxBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(picture::Create32(size.cx, size.cy)));
    EXPECT_EQ(bitmap.GetWidth(), size.cx);
    EXPECT_EQ(bitmap.GetHeight(), size.cy);
  }
  // With no handle attached both sizes must read as 0, so callers can ask without checking first.
  CxBitmap empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetHeight(), 0);
}

TEST(CxBitmapOwnership, DestroyingItDeletesTheAttachedBitmap) {
  // The count is compared with a starting value, not with 0, because bitmaps made elsewhere in the
  // process may still be alive. The inner block makes the destructor run before the last check.
  const LONG before = VpLiveGdiObjectCount(OBJ_BITMAP);
  {
    CxBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(picture::Create32(10, 10)));
    EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BITMAP), before + 1);
  }
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_BITMAP), before);
}

TEST_F(CxBitmapTest, ShadeAtTheCornerGivesTheWorkedPixels) {
  std::vector<COLORREF> pixels(20 * 20, RGB(0, 0, 0));
  // The corner starts off black to show addition and clamping together: at t = 1 red is 10 + 242 =
  // 252, while green 20 + 238 and blue 30 + 230 both pass 255 and stop there.
  pixels[0] = RGB(10, 20, 30);
  pixels[8 * 20 + 6] = RGB(1, 2, 3);  // (6, 8), on the rim
  Make(20, 20, pixels);
  bitmap_.DrawRadialShade(kShade, 0, 0, 10);
  EXPECT_EQ(At(3, 4), RGB(121, 119, 115));  // distance 5, t = 0.5
  EXPECT_EQ(At(6, 8), RGB(1, 2, 3));        // distance 10: neither read nor written
  EXPECT_EQ(At(0, 0), RGB(252, 255, 255));  // full strength, clamped
}

TEST_F(CxBitmapTest, ShadeThatCannotLightAnyPixelLeavesThePicture) {
  struct Case {
    const char* what;
    COLORREF clr;
    int x, y, radius;
  };
  // The two circles miss by distance: from (-30, -30) the nearest pixel (0, 0) is about 42 away
  // with radius 20, and from (10, 60) the nearest pixel (10, 19) is 41 away with radius 40. Colour
  // 0 does cover pixels, but adding 0 to a whole number and rounding down gives the same number.
  const Case cases[] = {
      {"radius 0", kShade, 10, 10, 0},
      {"negative radius", kShade, 10, 10, -7},
      {"circle beside the bitmap", kShade, -30, -30, 20},
      {"circle below the bitmap", kShade, 10, 60, 40},
      {"colour 0 rewrites the old values", RGB(0, 0, 0), 10, 10, 8},
  };
  const std::vector<COLORREF> noise = picture::Noise(20, 20, 7);
  Make(20, 20, noise);
  // The cases share one bitmap, which works because none may change it. After a failure the later
  // cases would start from a changed picture and fail as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bitmap_.DrawRadialShade(c.clr, c.x, c.y, c.radius);
    EXPECT_EQ(picture::Read(bitmap_), noise);
  }
}

TEST_F(CxBitmapTest, CentreOutsideTheBitmapShadesTheDiscPartOnIt) {
  Make(20, 20, std::vector<COLORREF>(20 * 20, RGB(0, 0, 0)));
  bitmap_.DrawRadialShade(RGB(255, 255, 255), -5, 10, 12);
  int lit = 0;
  Canvas canvas(bitmap_);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The comparison is strict, as in the shade itself: a pixel exactly 12 away is outside. On
      // row 10 the disc reaches x = 6, where the distance is 11.
      const bool inside = (x + 5) * (x + 5) + (y - 10) * (y - 10) < 12 * 12;
      const COLORREF pixel = GetPixel(canvas.dc(), x, y);
      if (!inside) {
        EXPECT_EQ(pixel, RGB(0, 0, 0)) << x << ", " << y;
      }
      // Pixels inside are not checked one by one here; the test asks that some are lit and that
      // one of them has its exact value.
      if (pixel != RGB(0, 0, 0)) ++lit;
    }
  }
  EXPECT_GT(lit, 0);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 10), RGB(148, 148, 148));  // distance 5: floor(255 * 7 / 12)
}

// The ways a DC can reach the shade: the bitmap's own operation, or RadialShade on a memory DC with
// a clip box moved off the origin, a moved viewport, a clip region of two rectangles, or a
// monochrome bitmap.
enum class Through { Operation, ClipBox, Viewport, ClipAndViewport, ClipRegion, Monochrome };

// One row of the comparison. Fields that the chosen way does not use may stay zero: clip and
// origin are read by Prepare only for the ways that need them. The seed picks the noise that both
// bitmaps start from.
struct ShadeCase {
  Through through;
  int width, height;
  COLORREF clr;
  int x, y, radius;
  RECT clip;     // logical, for the clipping ways
  POINT origin;  // viewport origin, for the viewport ways
  uint32_t seed;
};

// Sets up the DC for a case. It is called with the same arguments for the tested and the reference
// bitmap, so both shades see equal conditions; Operation and Monochrome pass through unchanged.
void Prepare(HDC dc, const ShadeCase& c) {
  if (c.through == Through::Viewport || c.through == Through::ClipAndViewport) {
    // The origin must be moved before the clip is set, because IntersectClipRect takes logical
    // coordinates and converts them with the origin in force at that moment.
    SetViewportOrgEx(dc, c.origin.x, c.origin.y, nullptr);
  }
  if (c.through == Through::ClipBox || c.through == Through::ClipAndViewport) {
    IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
  }
  if (c.through == Through::ClipRegion) {
    HRGN region = CreateRectRgn(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    // The second rectangle starts at (0, 0), so the bounding box of the union does too, although
    // parts of that box may belong to neither rectangle. A shade that trusts the box alone would
    // differ from the reference there.
    HRGN second = CreateRectRgn(0, 0, c.width / 3 + 1, c.height / 2 + 1);
    CombineRgn(region, region, second, RGN_OR);
    // SelectClipRgn works with a copy of the region, so both handles can be deleted at once.
    SelectClipRgn(dc, region);
    DeleteObject(second);
    DeleteObject(region);
  }
}

// Both bitmaps of a case come from here and so have the same format. In the one-bit format colours
// are reduced to the two the bitmap can hold, both when noise is written and when the shade is.
HBITMAP CreateFor(const ShadeCase& c) {
  return c.through == Through::Monochrome ? CreateBitmap(c.width, c.height, 1, 1, nullptr)
                                          : picture::Create32(c.width, c.height);
}

std::vector<ShadeCase> ShadeCases() {
  std::vector<ShadeCase> cases;
  // A fixed seed repeats the same sequence on each run. The distributions may differ between
  // standard libraries, so a case number identifies a case only within one of them.
  std::mt19937 random(20240611);
  auto in = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const Through ways[] = {Through::Operation,       Through::ClipBox,    Through::Viewport,
                          Through::ClipAndViewport, Through::ClipRegion, Through::Monochrome};
  for (int i = 0; i < 240; ++i) {
    ShadeCase c{};
    // 240 cases over six ways give 40 random cases to each way.
    c.through = ways[i % 6];
    c.width = in(1, 90);
    c.height = in(1, 60);
    c.clr = random() & 0xFFFFFFu;
    // The centre may lie beyond any side of the bitmap, which is at most 90 x 60, and the radius
    // range includes zero and negative values.
    c.x = in(-50, 140);
    c.y = in(-50, 110);
    c.radius = in(-2, 120);
    // Left and top stop one short of the size, and right and bottom start one past them, so the
    // clip rectangle holds at least one pixel and stays within the bitmap.
    const int left = in(0, c.width - 1), top = in(0, c.height - 1);
    c.clip = RECT{left, top, in(left + 1, c.width), in(top + 1, c.height)};
    c.origin = POINT{in(-10, 10), in(-10, 10)};
    c.seed = random();
    cases.push_back(c);
  }
  // Square sums beyond 32 bits wrap: a centre 65536 pixels off lights a disc as if it were near.
  cases.push_back({Through::Operation, 40, 30, kShade, 65541, 5, 10, {}, {}, 1});
  // At column 6 the horizontal difference is -65530 - 6 = -65536, whose square is 2^32 and wraps
  // to 0. Only the vertical distance to row 12 counts in that column. Column 5 gives a negative
  // sum and column 7 gives 131073, far outside radius 9.
  cases.push_back({Through::Operation, 40, 30, kShade, -65530, 12, 9, {}, {}, 2});
  // Around 46341 pixels away the square sum turns negative: no light there, light just short of it.
  cases.push_back({Through::Operation, 40, 30, kShade, 46360, 15, 46400, {}, {}, 3});
  // The same wrap on the vertical axis: row 14 is 65536 away from the centre, so its square counts
  // as 0. The clip box is 35 x 27, which still includes that row.
  cases.push_back({Through::ClipBox, 40, 30, kShade, 20, 65550, 20, {5, 3, 40, 30}, {}, 4});
  // A disc much larger than the bitmap, and one exactly as large.
  cases.push_back({Through::Operation, 75, 23, kShade, 37, -109, 132, {}, {}, 5});
  // The left and top sides lie on the rim and stay dark: (0, 32) is exactly 32 away, while (1, 32)
  // and (63, 32) are 31 away and are shaded.
  cases.push_back({Through::Operation, 64, 64, kShade, 32, 32, 32, {}, {}, 6});
  // The shades of buttons in their three looks: 75 x 23, 200 x 60 and two odd sizes, in the
  // button's colour, in white and in colours with an empty channel.
  struct Button {
    int width, height;
  };
  const Button buttons[] = {{75, 23}, {200, 60}, {77, 25}, {33, 17}};
  const COLORREF colours[] = {kShade, RGB(255, 255, 255), RGB(128, 0, 255), RGB(0, 201, 0)};
  uint32_t seed = 100;
  for (const Button& b : buttons) {
    const int hw = b.width / 2;
    // The radius is three times the rounded distance from the middle of one horizontal edge to a
    // corner on the other. For 75 x 23, hw is 37, the root of 23 * 23 + 37 * 37 is about 43.6,
    // which rounds to 44, and the radius is 132.
    const int radius = 3 * static_cast<int>(std::floor(std::sqrt(double(b.height * b.height + hw * hw)) + 0.5));
    // The centre is placed so that the circle's lowest point falls at the given height. For 75 x
    // 23 the values 23, 34 and 46 put the centre at y = -109, -98 and -86.
    for (const int lowest : {b.height, (3 * b.height) / 2, 2 * b.height}) {
      for (COLORREF clr : colours) {
        cases.push_back({Through::Operation, b.width, b.height, clr, hw, lowest - radius, radius, {}, {}, seed++});
      }
    }
  }
  // Radii so large that one whole step of the light spans many square sums, with the centre off
  // the bitmap and on it; the last is beyond 46341, where every 32-bit square sum lies inside.
  cases.push_back({Through::Operation, 90, 40, kShade, 45, -4960, 5000, {}, {}, seed++});
  // With radius 30000 a channel of 255 loses one level in about 118 pixels of distance, while the
  // farthest corner here is only about 45 pixels from the centre.
  cases.push_back({Through::Operation, 80, 40, RGB(255, 255, 255), 40, 20, 30000, {}, {}, seed++});
  cases.push_back({Through::Operation, 80, 40, kShade, 40, 20, 60000, {}, {}, seed++});
  return cases;
}

TEST(RadialShade, EqualsTheDefinitionPixelForPixel) {
  const std::vector<ShadeCase> cases = ShadeCases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const ShadeCase& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i) + ": " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                 " centre " + std::to_string(c.x) + ", " + std::to_string(c.y) + " radius " + std::to_string(c.radius));
    // Both bitmaps get the same noise, so any later difference comes from the shading.
    const std::vector<COLORREF> noise = picture::Noise(c.width, c.height, c.seed);
    CxBitmap shaded;
    CBitmap expected;
    ASSERT_TRUE(shaded.Attach(CreateFor(c)));
    ASSERT_TRUE(expected.Attach(CreateFor(c)));
    picture::Write(shaded, noise);
    picture::Write(expected, noise);
    if (c.through == Through::Operation) {
      shaded.DrawRadialShade(c.clr, c.x, c.y, c.radius);
    } else {
      // The Canvas is confined to this branch, so the bitmap is released before it is read back
      // below.
      Canvas canvas(shaded);
      Prepare(canvas.dc(), c);
      CDC dc;
      dc.Attach(canvas.dc());
      RadialShade(&dc, c.clr, c.x, c.y, c.radius);
      // The handle belongs to the Canvas. Without Detach the CDC destructor would delete it first,
      // leaving the Canvas with a dead DC.
      dc.Detach();
    }
    {
      Canvas canvas(expected);
      Prepare(canvas.dc(), c);
      ReferenceShade(canvas.dc(), c.clr, c.x, c.y, c.radius);
    }
    EXPECT_EQ(picture::Read(shaded), picture::Read(expected));
    // HasFailure stays true for the rest of the test once something has failed, so the loop stops
    // at the first bad case and saves the result beside the expected picture.
    if (::testing::Test::HasFailure()) {
      picture::SaveIfFailed(shaded, "case" + std::to_string(i));
      picture::SaveIfFailed(expected, "case" + std::to_string(i) + ".expected");
      break;
    }
  }
}

// A button paints the same shade again and again, over what its picture holds then: each time
// the shade equals the definition, whatever other shades came between.
TEST(RadialShade, RepeatedOnNewPicturesEqualsTheDefinition) {
  const ShadeCase shades[] = {{Through::Operation, 75, 23, kShade, 37, -109, 132, {}, {}, 0},
                              {Through::Operation, 75, 23, RGB(255, 255, 255), 37, -98, 132, {}, {}, 0},
                              {Through::Operation, 40, 30, kShade, 20, 10, 25, {}, {}, 0}};
  // The shades alternate within a round, so each is drawn again after two others with new noise
  // beneath. Anything remembered from an earlier call must still match its own centre, radius and
  // colour. The seed in the table is not used here.
  for (uint32_t round = 0; round < 3; ++round) {
    for (const ShadeCase& c : shades) {
      const std::vector<COLORREF> noise = picture::Noise(c.width, c.height, 40 + round);
      CxBitmap shaded;
      CBitmap expected;
      ASSERT_TRUE(shaded.Attach(CreateFor(c)));
      ASSERT_TRUE(expected.Attach(CreateFor(c)));
      picture::Write(shaded, noise);
      picture::Write(expected, noise);
      shaded.DrawRadialShade(c.clr, c.x, c.y, c.radius);
      {
        Canvas canvas(expected);
        ReferenceShade(canvas.dc(), c.clr, c.x, c.y, c.radius);
      }
      ASSERT_EQ(picture::Read(shaded), picture::Read(expected)) << "round " << round << ", radius " << c.radius;
    }
  }
}

TEST_F(CxBitmapTest, FillSetsEveryPixelAndKeepsTheSize) {
  // The last two colours have unequal red and blue values, so swapped channels would show. The
  // grey and the noise before it also make sure that old pixels do not pass for filled ones.
  const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), 0x00C8D0D4, 0x00123456};
  Make(37, 19, picture::Noise(37, 19, 3));
  for (COLORREF clr : colours) {
    bitmap_.Fill(clr);
    EXPECT_EQ(picture::Read(bitmap_), std::vector<COLORREF>(37 * 19, clr)) << std::hex << clr;
    EXPECT_EQ(bitmap_.GetWidth(), 37);
    EXPECT_EQ(bitmap_.GetHeight(), 19);
  }
}

// A screen-sized picture's rows lie end to end and are filled as one: every pixel, none beyond.
TEST_F(CxBitmapTest, FillOfALargePictureSetsEveryPixel) {
  Make(640, 48, picture::Noise(640, 48, 4));
  for (COLORREF clr : {RGB(0, 0, 0), COLORREF{0x00C8D0D4}}) {
    bitmap_.Fill(clr);
    EXPECT_EQ(picture::Read(bitmap_), std::vector<COLORREF>(640 * 48, clr)) << std::hex << clr;
  }
}

TEST_F(CxBitmapTest, Draw3dRectFramesTheInsideOfTheRectangle) {
  // The rectangles include a 2 x 2 one that is all edge, one a single pixel wide, where left and
  // right edge coincide, and one that starts outside the bitmap.
  const RECT rects[] = {{0, 0, 30, 20}, {3, 2, 17, 11}, {5, 5, 7, 7}, {4, 4, 5, 9}, {-2, -3, 8, 8}, {3, 3, 27, 17}};
  // Two different colours show which edge wins at the corners where they meet.
  const COLORREF topLeft = 0x00808080, bottomRight = 0x00102030;
  for (const RECT& rect : rects) {
    SCOPED_TRACE(std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
                 ", " + std::to_string(rect.bottom));
    CxBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(picture::Create32(30, 20)));
    const std::vector<COLORREF> noise = picture::Noise(30, 20, 11);
    picture::Write(bitmap, noise);
    bitmap.Draw3dRect(&rect, topLeft, bottomRight);
    std::vector<COLORREF> expected;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 30; ++x) {
        expected.push_back(picture::After3dRect(rect, topLeft, bottomRight, x, y, noise[y * 30 + x]));
      }
    }
    EXPECT_EQ(picture::Read(bitmap), expected);
    picture::SaveIfFailed(bitmap, std::to_string(rect.left) + "_" + std::to_string(rect.top));
  }
}

// Every operation, once, on a 75 x 23 bitmap: what a button paint does.
const std::vector<std::pair<const char*, std::function<void(CxBitmap&)>>>& Operations() {
  // The list is static, so the returned reference stays valid and the table is built once. Black
  // and coloured text are separate entries because coloured text needs a second pass.
  static const std::vector<std::pair<const char*, std::function<void(CxBitmap&)>>> operations = {
      {"Fill", [](CxBitmap& b) { b.Fill(0x00C8D0D4); }},
      {"DrawRadialShade", [](CxBitmap& b) { b.DrawRadialShade(kShade, 37, -109, 132); }},
      {"Draw3dRect",
       [](CxBitmap& b) {
         const RECT rect{0, 0, 75, 23};
         b.Draw3dRect(&rect, 0x00808080, RGB(0, 0, 0));
       }},
      {"DrawMaskedText black",
       [](CxBitmap& b) {
         LOGFONT lf{};
         lf.lfHeight = -12;
         b.DrawMaskedText("OK", RECT{0, 0, 75, 23}, lf, RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
       }},
      {"DrawMaskedText coloured",
       [](CxBitmap& b) {
         LOGFONT lf{};
         lf.lfHeight = -12;
         b.DrawMaskedText("OK", RECT{0, 0, 75, 23}, lf, RGB(255, 255, 255), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
       }},
  };
  return operations;
}

TEST(CxBitmapOperations, LeaveTheBitmapSelectableAtOnce) {
  for (const auto& [name, operation] : Operations()) {
    SCOPED_TRACE(name);
    CxBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(picture::Create32(75, 23)));
    operation(bitmap);
    HDC dc = CreateCompatibleDC(nullptr);
    // SelectObject returns null for a bitmap that is still selected into another DC, so a non-null
    // result shows that the operation let go of it.
    HGDIOBJ previous = SelectObject(dc, bitmap.m_hObject);
    EXPECT_NE(previous, nullptr);
    // The old bitmap goes back in before the DC is deleted, which frees this one for deletion by
    // the CxBitmap destructor.
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
}

TEST(CxBitmapOperations, TenThousandLeaveEveryLiveObjectCount) {
  const DWORD types[] = {0, OBJ_BITMAP, OBJ_BRUSH, OBJ_DC, OBJ_MEMDC, OBJ_FONT, OBJ_PEN, OBJ_REGION};
  std::vector<LONG> before;
  for (DWORD type : types) before.push_back(VpLiveGdiObjectCount(type));
  const auto& operations = Operations();
  // The inner loop advances i, so the outer one has no step of its own. Each bitmap takes 100
  // operations, which makes 100 bitmaps and 2000 runs of each of the five operations.
  for (int i = 0; i < 10000;) {
    CxBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(picture::Create32(75, 23)));
    for (int n = 0; n < 100; ++n, ++i) operations[i % operations.size()].second(bitmap);
  }
  // The last CxBitmap has already gone out of scope, so equal counts cover the bitmaps themselves
  // as well as what the operations made.
  for (size_t t = 0; t < std::size(types); ++t) {
    EXPECT_EQ(VpLiveGdiObjectCount(types[t]), before[t]) << "object type " << types[t];
  }
}

}  // namespace
