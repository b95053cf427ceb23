// GDI objects and DCs: handles, selection, stock objects, saved states, DIBs and leak counts.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "support/test_platform.h"

namespace {

// Checks the rules GDI handles live by: what dead or wrong handles return, who may select or
// delete an object and when it really goes, what a DC starts with, saves and restores, and in
// which order DIB pixels are stored. BitmapInfo reads a bitmap's properties for the tests; it uses
// EXPECT because ASSERT can't be used in a function that returns a value, and gives zeros if the
// read fails. Several tests compare the live-object count before and after, so they must delete
// all they create. Bitmaps are taken out of their DC, or the DC is deleted, before they are
// deleted.
BITMAP BitmapInfo(HGDIOBJ bitmap) {
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  return bm;
}

TEST(GdiObjectsTest, BadAndDeletedHandlesFailCleanly) {
  HBRUSH brush = CreateSolidBrush(0x123456);
  ASSERT_TRUE(DeleteObject(brush));
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(dc));
  // A made-up value stands beside handles that were once good, so both kinds of bad handle are
  // covered, and null as the third.
  const HGDIOBJ bogus = reinterpret_cast<HGDIOBJ>(0xDEADBEE0);
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(brush), bogus, static_cast<HGDIOBJ>(nullptr)}) {
    EXPECT_FALSE(DeleteObject(h));
    EXPECT_EQ(GetObjectType(h), 0u);
    // For a live object a null buffer asks for the size needed, which is not zero. A result of 0
    // therefore means that the handle was refused.
    EXPECT_EQ(GetObjectA(h, 0, nullptr), 0);
  }
  for (HDC d : {dc, static_cast<HDC>(bogus), static_cast<HDC>(nullptr)}) {
    EXPECT_FALSE(DeleteDC(d));
    EXPECT_EQ(SelectObject(d, GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(GetPixel(d, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(d, 0, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(d, 0), CLR_INVALID);
    // BLACKNESS needs no source, so the null source DC is allowed and the failure can only come
    // from the destination.
    EXPECT_FALSE(BitBlt(d, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(GetClipBox(d, &r), ERROR);
  }
  Canvas canvas(2, 2);
  EXPECT_EQ(SelectObject(canvas.dc(), brush), nullptr) << "a deleted brush";
  // Here the destination is good and the source is dead, the reverse of the loop above.
  EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, dc, 0, 0, SRCCOPY)) << "a deleted source DC";
}

TEST(GdiObjectsTest, FillRectFailsOnABadDc) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "FillRect returns nonzero for a DC that is not valid; \"If the function fails, the "
      "return value is zero\"");
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(dc));
  const RECT r{0, 0, 1, 1};
  // The rectangle and the brush are valid, which leaves the DC as the only reason for a zero
  // result.
  for (HDC d : {dc, reinterpret_cast<HDC>(0xDEADBEE0), static_cast<HDC>(nullptr)})
    EXPECT_EQ(FillRect(d, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
}

TEST(GdiObjectsTest, DeletedHandleStaysDeadWhileNewObjectsComeAndGo) {
  const LONG objects = test_platform::LiveGdiObjects();
  HBRUSH dead = CreateSolidBrush(0x010203);
  ASSERT_TRUE(DeleteObject(dead));
  for (int round = 0; round < 3; ++round) {
    HBRUSH fresh = CreateSolidBrush(0x0A0B0C + round);
    ASSERT_NE(fresh, nullptr);
    // Even if the new brush takes over the place of the deleted one, its handle value must differ,
    // or the old handle would come back to life and refer to a stranger's object.
    EXPECT_NE(fresh, dead);
    EXPECT_EQ(GetObjectType(dead), 0u);
    EXPECT_FALSE(DeleteObject(dead));
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(fresh, sizeof lb, &lb), static_cast<int>(sizeof lb));
    // The failed deletion of the dead handle must not have touched the new brush. Each round uses
    // another colour, so that data left from an earlier brush would be noticed.
    EXPECT_EQ(lb.lbColor, static_cast<COLORREF>(0x0A0B0C + round));
    ASSERT_TRUE(DeleteObject(fresh));
    EXPECT_FALSE(DeleteObject(fresh)) << "deleted twice";
  }
  EXPECT_EQ(test_platform::LiveGdiObjects(), objects);
}
TEST(GdiObjectsTest, MemoryDcStartsWithAOneByOneMonochromeBitmap) {
  HDC dc = CreateCompatibleDC(nullptr);
  const BITMAP initial = BitmapInfo(GetCurrentObject(dc, OBJ_BITMAP));
  EXPECT_EQ(initial.bmWidth, 1);
  EXPECT_EQ(initial.bmHeight, 1);
  EXPECT_EQ(initial.bmBitsPixel, 1);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
  EXPECT_EQ(GetTextColor(dc), 0u);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);

  // The classic trap: a bitmap compatible with a fresh memory DC is monochrome.
  HBITMAP mono = CreateCompatibleBitmap(dc, 8, 8);
  EXPECT_EQ(BitmapInfo(mono).bmBitsPixel, 1);
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(BitmapInfo(colour).bmBitsPixel, 32);
  // Eight pixels of four bytes each make 32 bytes per row; that it equals the bit depth is chance.
  EXPECT_EQ(BitmapInfo(colour).bmWidthBytes, 32);
  SelectObject(dc, colour);
  // The new bitmap follows the one now selected in the DC and no longer the initial monochrome
  // one, hence 32 bits.
  HBITMAP alike = CreateCompatibleBitmap(dc, 3, 2);
  EXPECT_EQ(BitmapInfo(alike).bmBitsPixel, 32);
  // A zero width or height yields a 1 x 1 monochrome bitmap instead of a failure, even though the
  // DC holds a colour bitmap.
  HBITMAP empty = CreateCompatibleBitmap(dc, 0, 5);
  EXPECT_EQ(BitmapInfo(empty).bmWidth, 1);
  EXPECT_EQ(BitmapInfo(empty).bmBitsPixel, 1);
  // The colour bitmap is still selected, so the DC goes first to release it before the bitmaps are
  // deleted.
  DeleteDC(dc);
  for (HBITMAP b : {mono, colour, alike, empty}) EXPECT_TRUE(DeleteObject(b));
}

TEST(GdiObjectsTest, BitmapIsSelectedIntoAtMostOneDc) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ original = SelectObject(a, bitmap);
  ASSERT_NE(original, nullptr);
  // The failed selection leaves b with the bitmap it had, and a keeps its own, as the next line
  // shows by getting it back.
  EXPECT_EQ(SelectObject(b, bitmap), nullptr);
  EXPECT_EQ(SelectObject(a, original), bitmap);
  EXPECT_NE(SelectObject(b, bitmap), nullptr) << "free again once deselected";
  DeleteDC(b);
  EXPECT_TRUE(DeleteObject(bitmap)) << "deleting the DC released it";
  DeleteDC(a);
}

TEST(GdiObjectsTest, SelectedBitmapCannotBeDeleted) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "DeleteObject of a bitmap selected into a DC succeeds and deletes it once deselected; "
      "\"If the specified handle ... is currently selected into a DC, the return value is "
      "zero\"");
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
  HGDIOBJ original = SelectObject(dc, bitmap);
  // The refusal must be complete: the bitmap may not be marked for a later deletion either, which
  // is why its type is checked again after it has been deselected.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  SelectObject(dc, original);
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "still there once deselected";
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteDC(dc);
}

TEST(GdiObjectsTest, SelectedBrushDeletedLaterGoesWhenDeselected) {
  const LONG objects = test_platform::LiveGdiObjects();
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(0x00FF00);
  HGDIOBJ previous = SelectObject(dc, brush);
  // Unlike a bitmap, a selected brush accepts the deletion, but it goes only when the DC lets go
  // of it. No second DeleteObject is needed for the count to come out even.
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH)) << "still in use";
  SelectObject(dc, previous);
  EXPECT_EQ(GetObjectType(brush), 0u);
  DeleteDC(dc);
  EXPECT_EQ(test_platform::LiveGdiObjects(), objects);
}

TEST(GdiObjectsTest, StockObjectsAreSharedAndSurviveDeletion) {
  const LONG objects = test_platform::LiveGdiObjects();
  const struct {
    int index;
    DWORD type;
  } cases[] = {{WHITE_BRUSH, OBJ_BRUSH}, {NULL_BRUSH, OBJ_BRUSH}, {BLACK_PEN, OBJ_PEN},
               {NULL_PEN, OBJ_PEN},      {SYSTEM_FONT, OBJ_FONT}, {DEFAULT_GUI_FONT, OBJ_FONT}};
  for (const auto& c : cases) {
    HGDIOBJ h = GetStockObject(c.index);
    ASSERT_NE(h, nullptr) << c.index;
    EXPECT_EQ(GetStockObject(c.index), h);
    EXPECT_EQ(GetObjectType(h), c.type);
    // Deleting a stock object reports success and does nothing, so code that deletes whatever it
    // was given can't harm the shared objects.
    EXPECT_TRUE(DeleteObject(h));
    EXPECT_EQ(GetObjectType(h), c.type);
  }
  // No stock object has the index 9, which lies in a gap between NULL_PEN and the first font.
  EXPECT_EQ(GetStockObject(9), nullptr);
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  // A negative height gives the size of the characters themselves; a positive one would be that of
  // the whole line cell.
  EXPECT_LT(lf.lfHeight, 0);
  EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(test_platform::LiveGdiObjects(), objects) << "stock objects are not the process's own";
}

TEST(GdiObjectsTest, SaveDcRestoresObjectsColoursAndClip) {
  Canvas canvas(4, 4);
  HDC dc = canvas.dc();
  HBRUSH red = CreateSolidBrush(0x0000FF);
  SetTextColor(dc, 0x111111);
  // Level 1 holds the white brush, text colour 0x111111 and the full clip. Level 2, saved further
  // down, holds the red brush, 0x222222 and the one-pixel clip.
  const int level = SaveDC(dc);
  EXPECT_EQ(level, 1);
  SelectObject(dc, red);
  SetTextColor(dc, 0x222222);
  IntersectClipRect(dc, 0, 0, 1, 1);
  EXPECT_EQ(SaveDC(dc), 2);
  SetBkMode(dc, TRANSPARENT);
  // A negative number counts back from the newest state, so -1 takes off level 2 only. The red
  // brush was already selected when that level was saved and therefore stays.
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), red);
  // A positive number names the level itself, and restoring it removes it from the stack, which is
  // why the later attempt at level 1 fails.
  EXPECT_TRUE(RestoreDC(dc, level));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetTextColor(dc), 0x111111u);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 4);
  EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing left to restore";
  EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiObjectsTest, CreatingAndDeletingLeavesTheCountsAsTheyWere) {
  const LONG before = test_platform::LiveGdiObjects();
  for (int i = 0; i < 1000; ++i) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    SelectClipRgn(dc, region);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // The state is saved while the bitmap, the pen and the clip region are in use, so it still
    // refers to them after the DC has gone back to its old objects.
    SaveDC(dc);
    SelectObject(dc, oldPen);
    SelectObject(dc, old);
    // Deleting the DC has to drop the saved state's hold on the pen and the bitmap, or the
    // deletions below would be put off or refused and the count would grow by some each round.
    DeleteDC(dc);  // with a saved state still on it
    DeleteObject(pen);
    DeleteObject(region);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(test_platform::LiveGdiObjects(), before);
}

TEST(GdiObjectsTest, DibSectionsAndDibitsShareTheDibRowOrder) {
  // A negative height means that the rows are stored from the top down, a positive one from the
  // bottom up.
  for (LONG height : {-2, 2}) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The pixel memory belongs to the bitmap, so the pointer is good only until the bitmap is
    // deleted at the end of the round.
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    auto* pixels = static_cast<uint32_t*>(bits);
    pixels[0] = 0x00112233;  // first row in memory: the top row when top-down
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    // Stored bottom-up, the first row in memory is y = 1. A pixel in memory is 0x00RRGGBB while a
    // COLORREF has red lowest, so the expected value goes through RGB.
    EXPECT_EQ(GetPixel(dc, 0, height < 0 ? 0 : 1), RGB(0x11, 0x22, 0x33)) << height;
    SetPixel(dc, 1, 0, RGB(0xAA, 0xBB, 0xCC));
    // GetDIBits and SetDIBits require that the bitmap is not selected into a DC.
    SelectObject(dc, old);
    uint32_t out[4] = {};
    EXPECT_EQ(GetDIBits(dc, dib, 0, 2, out, &info, DIB_RGB_COLORS), 2);
    // Pixel (1, 0) is in the top row: index 1 when the rows run top-down, and 1 * 2 + 1 = 3 when
    // the top row comes last.
    EXPECT_EQ(out[height < 0 ? 1 : 3], 0x00AABBCCu) << height;
    out[0] = 0x00010203;
    EXPECT_EQ(SetDIBits(dc, dib, 0, 2, out, &info, DIB_RGB_COLORS), 2);
    // SetDIBits must write into the very memory that the section shares, so the change shows
    // through the pointer without another read.
    EXPECT_EQ(pixels[0], 0x00010203u);
    DeleteDC(dc);
    DeleteObject(dib);
  }
}

TEST(GdiObjectsTest, SetDIBitsStoresWhatTheBitmapCanHold) {
  // An odd width, so that the last pixel of each row stands alone; a monochrome bitmap keeps the
  // nearest of black and white. The fourth byte of a 32-bit pixel is not used.
  const uint32_t in[] = {0xFF102030, 0x00405060, 0x7F708090, 0x00FFFFFF, 0x00101010, 0x00E0E0E0};
  // On the monochrome bitmap 0x405060, with a channel average of 80, turns black, and 0x708090,
  // whose average of 128 is just past the middle, turns white.
  const struct {
    UINT bits;
    uint32_t expected[6];
  } cases[] = {
      {32, {0x00102030, 0x00405060, 0x00708090, 0x00FFFFFF, 0x00101010, 0x00E0E0E0}},
      {1, {0x00000000, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x00000000, 0x00FFFFFF}},
  };
  for (const auto& c : cases) {
    HBITMAP bitmap = CreateBitmap(3, 2, 1, c.bits, nullptr);
    ASSERT_NE(bitmap, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    // The negative height puts the first array element at the top left, for writing and reading
    // alike, since both calls use the same header.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetDIBits(dc, bitmap, 0, 2, in, &info, DIB_RGB_COLORS), 2);
    uint32_t out[6] = {};
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, out, &info, DIB_RGB_COLORS), 2);
    // The fourth byte is masked off because only the colour is compared here.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i] & 0xFFFFFF, c.expected[i]) << c.bits << " bpp, pixel " << i;
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

// Rows of many lengths, so that pixels stored several at a time and those of the row's end both
// keep their colour and lose the unused fourth byte.
TEST(GdiObjectsTest, SetDIBitsStoresEveryPixelOfLongRows) {
  for (const int width : {1, 4, 7, 8, 9, 17, 33}) {
    std::vector<uint32_t> in(static_cast<size_t>(width) * 2);
    // The product is cut to 32 bits, and the odd factor keeps all values different, so a pixel
    // stored in the wrong place is noticed. Counting from 1 keeps the first from being zero.
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint32_t>(0x9E3779B9u * (i + 1));
    HBITMAP bitmap = CreateBitmap(width, 2, 1, 32, nullptr);
    ASSERT_NE(bitmap, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetDIBits(dc, bitmap, 0, 2, in.data(), &info, DIB_RGB_COLORS), 2);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p = in[static_cast<size_t>(y) * width + x];
        // The first value, 0x9E3779B9, has to read back as RGB(0x37, 0x79, 0xB9), with the 0x9E of
        // the fourth byte gone.
        EXPECT_EQ(GetPixel(dc, x, y), RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF))
            << width << " wide, (" << x << ", " << y << ")";
      }
    // Deselecting first leaves the bitmap free to be deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
}

}  // namespace
