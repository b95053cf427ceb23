// Our platform's own GDI services: bitmaps from BMP bytes, PNG pictures of bitmaps and DCs, the
// live-object counts by type, and the classic colour scheme.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "canvas.h"
#include "support/test_output.h"

namespace {

TEST(GdiExtensionsTest, LiveObjectsAreCountedByType) {
  EXPECT_EQ(VpLiveGdiObjectCount(0), 0) << "stock objects are not counted";
  const struct {
    DWORD type;
    HGDIOBJ (*make)();
  } cases[] = {
      {OBJ_BRUSH, [] { return static_cast<HGDIOBJ>(CreateSolidBrush(0x102030)); }},
      {OBJ_PEN, [] { return static_cast<HGDIOBJ>(CreatePen(PS_SOLID, 1, 0)); }},
      {OBJ_REGION, [] { return static_cast<HGDIOBJ>(CreateRectRgn(0, 0, 2, 2)); }},
      {OBJ_BITMAP, [] { return static_cast<HGDIOBJ>(CreateBitmap(2, 2, 1, 1, nullptr)); }},
      {OBJ_MEMDC, [] { return static_cast<HGDIOBJ>(CreateCompatibleDC(nullptr)); }},
  };
  for (const auto& c : cases) {
    HGDIOBJ object = c.make();
    EXPECT_EQ(VpLiveGdiObjectCount(c.type), 1) << c.type;
    EXPECT_EQ(VpLiveGdiObjectCount(0), 1) << c.type;
    if (c.type == OBJ_MEMDC)
      DeleteDC(static_cast<HDC>(object));
    else
      DeleteObject(object);
    EXPECT_EQ(VpLiveGdiObjectCount(c.type), 0) << c.type;
  }
}

TEST(GdiExtensionsTest, TheSystemColoursAreTheClassicScheme) {
  const struct {
    int index;
    COLORREF color;
  } cases[] = {{COLOR_BTNFACE, 0xC8D0D4},  {COLOR_3DLIGHT, 0xC8D0D4},    {COLOR_3DHILIGHT, 0xFFFFFF},
               {COLOR_3DSHADOW, 0x808080}, {COLOR_3DDKSHADOW, 0x404040}, {COLOR_WINDOW, 0xFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
}

// Where the API leaves a case open, our platform's choice: a null DC stands for the screen, a
// negative size is refused, and a pushed frame control is the classic sunken edge.
TEST(GdiExtensionsTest, OurChoicesWhereTheApiIsSilent) {
  HBITMAP screen = CreateCompatibleBitmap(nullptr, 8, 8);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(screen, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_TRUE(DeleteObject(screen));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, -1, 5), nullptr);
  // The unused byte of a 32-bit pixel reads back as zero.
  HBITMAP bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  const uint32_t in = 0xFF102030;
  uint32_t out = 0;
  EXPECT_EQ(SetDIBits(dc, bitmap, 0, 1, &in, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, 1, &out, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(out, 0x00102030u);
  DeleteObject(bitmap);
  DeleteDC(dc);

  Canvas canvas(20, 20);
  RECT button{0, 0, 20, 20};
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &button, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
  EXPECT_TRUE(canvas.Is(0, 0, GetSysColor(COLOR_3DSHADOW)));
  EXPECT_TRUE(canvas.Is(1, 1, GetSysColor(COLOR_3DDKSHADOW)));
}

TEST(GdiExtensionsTest, BitmapFromBmpBytes) {
  // A 2 x 2, 24-bit, bottom-up BMP: rows padded to 8 bytes.
  const unsigned char bmp[] = {
      'B',  'M',  70,   0,    0,    0,    0,    0,    0, 0, 54, 0, 0, 0,  // file header
      40,   0,    0,    0,    2,    0,    0,    0,    2, 0, 0,  0, 1, 0,
      24,   0,    0,    0,    0,    0,    16,   0,    0, 0,  // info header
      0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0,  0, 0, 0,
      0,    0,    0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,  // bottom row: red, green (blue, green, red order)
      0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0,    0,           // top row: blue, white
  };
  HBITMAP bitmap = VpCreateBitmapFromBmp(bmp, sizeof bmp);
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(VpCreateBitmapFromBmp(bmp, 60), nullptr) << "truncated pixel data";
  EXPECT_EQ(VpCreateBitmapFromBmp(bmp, 10), nullptr);
  EXPECT_EQ(VpCreateBitmapFromBmp(nullptr, 100), nullptr);
}

TEST(GdiExtensionsTest, PngOfABitmap) {
  Canvas canvas(3, 2, 0x00FF8040);
  const std::string path = testing_support::TestOutputPath("png");
  ASSERT_TRUE(VpWriteDcPng(canvas.dc(), path.c_str()));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_FALSE(VpWriteBitmapPng(nullptr, path.c_str()));
}

}  // namespace
