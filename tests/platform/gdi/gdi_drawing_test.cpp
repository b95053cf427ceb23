// Drawing by pixels: fills, frames, lines, raster operations, clipping, stretching, monochrome
// conversion, regions and frame controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "support/test_platform.h"

namespace {

// Draws into small canvases through GDI and compares single pixels, or the points of regions, with
// values the tests work out on their own from coordinates, truth tables or the system colours.
// Brush ties a solid brush to a scope, and FillBox uses one for a single fill. A DC keeps its
// selected objects, clip region, viewport origin and colours between calls, so tests put the old
// brush or pen back, or reset the clip and the origin, before later steps that depend on them. The
// random tests use fixed seeds and keep their own record of what was painted or combined, against
// which GDI's result is checked.
class Brush {
 public:
  explicit Brush(COLORREF c) : h_(CreateSolidBrush(c)) {}
  // A brush deleted while a DC still has it selected lives on until it is deselected, so tests
  // that select a Brush select the old object back before the Brush goes out of scope.
  ~Brush() { DeleteObject(h_); }
  // The implicit conversion lets a Brush be passed straight to FillRect, FrameRect, FillRgn and
  // SelectObject. The handle stays owned by the Brush and is good only as long as it lives.
  operator HBRUSH() const { return h_; }

 private:
  HBRUSH h_;
};

// The right and bottom edges are exclusive, and the coordinates are logical, so a viewport origin
// or a clip region set on the DC applies to the fill. The brush exists only for the call.
void FillBox(HDC dc, int l, int t, int r, int b, COLORREF c) {
  Brush brush(c);
  RECT rect{l, t, r, b};
  FillRect(dc, &rect, brush);
}

TEST(GdiDrawingTest, FillRectCoversLeftTopAndExcludesRightBottom) {
  Canvas canvas(6, 6);
  // A COLORREF is laid out as 0x00BBGGRR, so 0x0000FF is red and not blue.
  FillBox(canvas.dc(), 1, 2, 4, 5, 0x0000FF);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      // The expected box is half open: columns 1 to 3 and rows 2 to 4, nine pixels. Every pixel of
      // the canvas is checked, so a fill that is one too wide fails as surely as one too narrow.
      const bool inside = x >= 1 && x < 4 && y >= 2 && y < 5;
      EXPECT_TRUE(canvas.Is(x, y, inside ? 0x0000FF : 0xFFFFFF));
    }
  // A system colour index plus one stands for that colour's brush.
  RECT all{0, 0, 6, 6};
  // The one is added so that the colour with index 0 does not turn into a null brush handle.
  FillRect(canvas.dc(), &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_TRUE(canvas.Is(5, 5, GetSysColor(COLOR_BTNFACE)));
}

// Spans short and long, inside rows and over whole rows, end exactly where the rectangle does.
TEST(GdiDrawingTest, FillRectCoversSpansOfEveryLength) {
  constexpr int kWidth = 300, kHeight = 4;
  Canvas canvas(kWidth, kHeight);
  // The widths are 1, 9, 255, 257, 294 and the full 300 pixels, the last one twice: once over the
  // middle rows and once over the whole canvas.
  for (const RECT& r : {RECT{1, 1, 2, 3}, RECT{3, 0, 12, 4}, RECT{1, 1, 256, 2}, RECT{0, 1, 257, 3}, RECT{5, 2, 299, 3},
                        RECT{0, 1, kWidth, 3}, RECT{0, 0, kWidth, kHeight}}) {
    canvas.Fill(0xFFFFFF);
    FillBox(canvas.dc(), r.left, r.top, r.right, r.bottom, 0x123456);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        // ASSERT stops at the first wrong pixel; otherwise one bad fill could report up to 1200
        // failures.
        ASSERT_TRUE(canvas.Is(x, y, inside ? 0x123456 : 0xFFFFFF))
            << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
      }
  }
}

TEST(GdiDrawingTest, FrameRectRectangleAndLines) {
  Canvas canvas(8, 8);
  HDC dc = canvas.dc();
  Brush black(0);
  RECT frame{1, 1, 5, 4};
  // The frame is one pixel wide and lies inside the rectangle: columns 1 and 4, rows 1 and 3. That
  // leaves only pixels (2, 2) and (3, 2) as its untouched interior, and column 5 is already
  // outside.
  FrameRect(dc, &frame, black);
  EXPECT_TRUE(canvas.Is(1, 1, 0));
  EXPECT_TRUE(canvas.Is(4, 3, 0));
  EXPECT_TRUE(canvas.Is(2, 2, 0xFFFFFF));
  EXPECT_TRUE(canvas.Is(5, 1, 0xFFFFFF));

  canvas.Fill(0xFFFFFF);
  Brush green(0x00FF00);
  HGDIOBJ oldBrush = SelectObject(dc, green);
  // The outline takes columns and rows 0 and 3, since right and bottom are exclusive here too, and
  // the selected brush fills what lies between.
  Rectangle(dc, 0, 0, 4, 4);  // black pen outline, green inside
  EXPECT_TRUE(canvas.Is(3, 3, 0));
  EXPECT_TRUE(canvas.Is(1, 1, 0x00FF00));
  EXPECT_TRUE(canvas.Is(4, 4, 0xFFFFFF));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  // With the null pen the fill reaches columns and rows 4 to 6, so (7, 7) keeps the white of the
  // canvas.
  Rectangle(dc, 4, 4, 8, 8);  // without a pen: one pixel smaller
  EXPECT_TRUE(canvas.Is(6, 6, 0x00FF00));
  EXPECT_TRUE(canvas.Is(7, 7, 0xFFFFFF));
  // The lines below need the black pen back, and the green brush must leave the DC before its
  // Brush object is destroyed.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);

  canvas.Fill(0xFFFFFF);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 4, 0);  // the end point is not drawn
  EXPECT_TRUE(canvas.Is(3, 0, 0));
  EXPECT_TRUE(canvas.Is(4, 0, 0xFFFFFF));
  // LineTo moves the current position to its end point although it leaves that pixel undrawn. This
  // second line therefore starts at (4, 0) and paints the pixel that the first one left white.
  LineTo(dc, 4, 4);
  EXPECT_TRUE(canvas.Is(4, 0, 0));
  EXPECT_TRUE(canvas.Is(4, 3, 0));
  EXPECT_TRUE(canvas.Is(4, 4, 0xFFFFFF));
}

TEST(GdiDrawingTest, RasterOperationsFollowTheirTruthTables) {
  // These values cover the whole truth table. In the top colour byte D is all ones while P (0xCC)
  // and S (0xF0) run through their four bit pairs; in the middle byte D is all zeros and P (0x33)
  // and S (0xF0) do so again. Together that makes all eight combinations of the three inputs.
  const COLORREF P = 0x00CC33AA, S = 0x00F0F00F, D = 0x00FF00AA;
  // A NOT also sets the unused top byte of a COLORREF, so results that can carry it are masked to
  // 24 bits. As an example, SRCINVERT gives 0xF0F00F ^ 0xFF00AA = 0x0FF0A5.
  const struct {
    DWORD rop;
    COLORREF expected;
  } cases[] = {
      {SRCCOPY, S},
      {SRCAND, S & D},
      {SRCPAINT, S | D},
      {SRCINVERT, S ^ D},
      {SRCERASE, S & ~D & 0xFFFFFF},
      {NOTSRCCOPY, ~S & 0xFFFFFF},
      {NOTSRCERASE, ~(S | D) & 0xFFFFFF},
      {MERGECOPY, P & S},
      {MERGEPAINT, (~S | D) & 0xFFFFFF},
      {PATCOPY, P},
      {PATINVERT, P ^ D},
      {PATPAINT, (P | ~S | D) & 0xFFFFFF},
      {DSTINVERT, ~D & 0xFFFFFF},
      {BLACKNESS, 0},
      {WHITENESS, 0xFFFFFF},
      {0x00E20746, ((P & S) | (~S & D)) & 0xFFFFFF},  // DSPDxax: the pattern where the source is set
  };
  // The operations work bit by bit, so a single pixel is enough to test each of them.
  Canvas source(1, 1, S);
  Brush pattern(P);
  for (const auto& c : cases) {
    Canvas canvas(1, 1, D);
    // The pattern operand of BitBlt is the brush selected in the destination DC. A source-only
    // operation ignores it, so it can stay selected for every case.
    HGDIOBJ old = SelectObject(canvas.dc(), pattern);
    EXPECT_TRUE(BitBlt(canvas.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
    EXPECT_TRUE(canvas.Is(0, 0, c.expected)) << std::hex << c.rop;
    SelectObject(canvas.dc(), old);
  }
  Canvas canvas(1, 1, D);
  HGDIOBJ old = SelectObject(canvas.dc(), pattern);
  EXPECT_TRUE(PatBlt(canvas.dc(), 0, 0, 1, 1, PATINVERT));
  EXPECT_TRUE(canvas.Is(0, 0, P ^ D));
  EXPECT_FALSE(PatBlt(canvas.dc(), 0, 0, 1, 1, SRCCOPY)) << "PatBlt takes no source";
  SelectObject(canvas.dc(), old);
}

// The source operations over whole rows of every length, at every offset of a row's start, so
// that the pixels combined several at a time and those of the row's end both meet each operation.
TEST(GdiDrawingTest, SourceOperationsCombineEveryPixelOfLongRows) {
  constexpr int kWidth = 40, kHeight = 2;
  const struct {
    DWORD rop;
    // Both arguments are 24-bit colours, and a function that uses NOT masks its result back to 24
    // bits, so that it can be compared with a pixel.
    COLORREF (*combine)(COLORREF s, COLORREF d);
  } operations[] = {
      {SRCCOPY, [](COLORREF s, COLORREF) { return s; }},
      {SRCAND, [](COLORREF s, COLORREF d) { return s & d; }},
      {SRCPAINT, [](COLORREF s, COLORREF d) { return s | d; }},
      {SRCINVERT, [](COLORREF s, COLORREF d) { return s ^ d; }},
      {SRCERASE, [](COLORREF s, COLORREF d) { return s & ~d & 0xFFFFFF; }},
      {NOTSRCCOPY, [](COLORREF s, COLORREF) { return ~s & 0xFFFFFF; }},
  };
  std::mt19937 random(7);
  // Paints every pixel in a random colour and records it row by row, so that pixel (x, y) is found
  // at y * kWidth + x. Clearing the vector first keeps that index right when it is used again in
  // the next round.
  auto paint = [&](Canvas& canvas, std::vector<COLORREF>& pixels) {
    pixels.clear();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The top byte is cut off because it is not part of a pixel's colour and would never read
        // back.
        pixels.push_back(random() & 0xFFFFFF);
        SetPixel(canvas.dc(), x, y, pixels.back());
      }
  };
  Canvas source(kWidth, kHeight);
  std::vector<COLORREF> from, to;
  for (const auto& operation : operations)
    for (const int length : {1, 3, 4, 7, 8, 9, 16, 17, 31})
      for (const int start : {0, 1, 2, 3, 5}) {
        // A new canvas and newly painted colours each round mean that no result of an earlier copy
        // can hide a pixel that this one missed.
        Canvas canvas(kWidth, kHeight);
        paint(source, from);
        paint(canvas, to);
        // The source offset usually differs from the destination's, so the two rows are not
        // aligned alike. The divisor is at least 4 (40 - 31 - 5), and offset plus length is at
        // most 34, which stays within the row. For length 31 and start 5 the offset is 15 % 4 = 3.
        const int sourceStart = (start * 3) % (kWidth - length - 5);
        ASSERT_TRUE(BitBlt(canvas.dc(), start, 0, length, kHeight, source.dc(), sourceStart, 0, operation.rop));
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x) {
            const COLORREF d = to[y * kWidth + x];
            const bool inside = x >= start && x < start + length;
            // Column x of the destination takes the source column equally far from its own start.
            // Pixels outside the span must keep what was painted before the copy.
            const COLORREF expected = inside ? operation.combine(from[y * kWidth + x - start + sourceStart], d) : d;
            ASSERT_TRUE(canvas.Is(x, y, expected))
                << std::hex << operation.rop << std::dec << ", " << length << " pixels from column " << start;
          }
      }
}

TEST(GdiDrawingTest, BitBltClipsAtEveryEdgeOfTheDestinationAndTheSource) {
  Canvas source(3, 3, 0x0000FF);
  // In each case only part of the 3 x 3 block survives. At x = -2 only source column 2 lands on
  // the canvas, in column 0. With srcX = 2 only destination column 1 has a source pixel, and with
  // srcY = -2 only destination row 3 has one.
  const struct {
    int x, y, srcX, srcY;
  } cases[] = {{-2, 1, 0, 0}, {4, 1, 0, 0}, {1, -2, 0, 0}, {1, 4, 0, 0}, {1, 1, 2, 0}, {1, 1, 0, -2}};
  for (const auto& c : cases) {
    Canvas canvas(6, 6);
    // A copy that is partly cut off still counts as a success.
    EXPECT_TRUE(BitBlt(canvas.dc(), c.x, c.y, 3, 3, source.dc(), c.srcX, c.srcY, SRCCOPY));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        // Maps the destination pixel back to its source pixel. It is copied only when it lies in
        // the destination block and that source pixel exists; otherwise the canvas stays white.
        const int sx = x - c.x + c.srcX, sy = y - c.y + c.srcY;
        const bool copied =
            x >= c.x && x < c.x + 3 && y >= c.y && y < c.y + 3 && sx >= 0 && sx < 3 && sy >= 0 && sy < 3;
        EXPECT_TRUE(canvas.Is(x, y, copied ? 0x0000FF : 0xFFFFFF)) << c.x << "," << c.y << " from " << c.srcX;
      }
  }
}

TEST(GdiDrawingTest, ClipRegionViewportAndClipBox) {
  Canvas canvas(8, 8);
  HDC dc = canvas.dc();
  RECT box;
  // Without a clip region of its own the DC is limited by its bitmap, so the box is the whole 8 x
  // 8 canvas.
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 8);
  EXPECT_EQ(IntersectClipRect(dc, 2, 2, 6, 6), SIMPLEREGION);
  // Taking pixel (3, 3) out of the 2 to 6 square leaves a hole, which one rectangle can't
  // describe; hence COMPLEXREGION.
  EXPECT_EQ(ExcludeClipRect(dc, 3, 3, 4, 4), COMPLEXREGION);
  FillBox(dc, 0, 0, 8, 8, 0);
  // The clip region has to go before the checks, because pixels outside it may not be readable
  // through the DC.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_TRUE(canvas.Is(1, 1, 0xFFFFFF));
  EXPECT_TRUE(canvas.Is(2, 2, 0));
  EXPECT_TRUE(canvas.Is(3, 3, 0xFFFFFF));
  EXPECT_TRUE(canvas.Is(6, 6, 0xFFFFFF));

  canvas.Fill(0xFFFFFF);
  // Logical (0, 0) now falls on device pixel (3, 2). The canvas reads through the same DC, so the
  // origin has to be set back to zero before the pixel can be found at its device position.
  SetViewportOrgEx(dc, 3, 2, nullptr);
  FillBox(dc, 0, 0, 1, 1, 0);
  EXPECT_TRUE(canvas.Is(0, 0, 0)) << "read through the same origin";
  SetViewportOrgEx(dc, 0, 0, nullptr);
  EXPECT_TRUE(canvas.Is(3, 2, 0));
  // The clip box is reported in logical coordinates: the device range 0 to 8, less the origin of
  // 4, becomes -4 to 4.
  OffsetViewportOrgEx(dc, 4, 4, nullptr);
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, -4);
  EXPECT_EQ(box.bottom, 4);

  HRGN region = CreateRectRgn(0, 0, 2, 2);  // device coordinates, whatever the origin
  EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
  DeleteObject(region);  // the DC keeps a copy
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, -4);
  // The region's device edges 0 and 2 come back as -4 and -2 with the origin still at 4. Had the
  // region been taken as logical, the box would have run from 0 to 2.
  EXPECT_EQ(box.right, -2);
}

TEST(GdiDrawingTest, PixelsOutsideTheClipRegionAreInvalid) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "GetPixel and SetPixel outside the clip region return the colour; \"If the pixel is "
      "outside of the current clipping region, the return value is CLR_INVALID\" (GetPixel) "
      "and -1 (SetPixel)");
  Canvas canvas(4, 4, 0x0000FF);
  HDC dc = canvas.dc();
  EXPECT_EQ(IntersectClipRect(dc, 1, 1, 3, 3), SIMPLEREGION);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  // The documented failure value -1 becomes 0xFFFFFFFF as a COLORREF, the same value as
  // CLR_INVALID.
  EXPECT_EQ(SetPixel(dc, 3, 3, 0x00FF00), static_cast<COLORREF>(-1));
  EXPECT_EQ(GetPixel(dc, 1, 1), 0x0000FFu) << "inside";
  EXPECT_EQ(SetPixel(dc, 2, 2, 0x00FF00), 0x00FF00u);
  // With the clip region still set, reading (3, 3) would itself fail, whatever its colour.
  SelectClipRgn(dc, nullptr);
  EXPECT_TRUE(canvas.Is(3, 3, 0x0000FF)) << "SetPixel outside the clip region drew nothing";
}

TEST(GdiDrawingTest, RegionsCombine) {
  // The two squares overlap in the square from 2 to 4. CombineRgn replaces the contents of an
  // existing region and creates none, so out has to be made beforehand.
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), out = CreateRectRgn(0, 0, 0, 0);
  const struct {
    int mode;
    int type;
    // Each point stands for one part: (1, 1) is only in a, (3, 3) is in both and (5, 5) is only in
    // b.
    bool at11, at33, at55;
  } cases[] = {
      {RGN_AND, SIMPLEREGION, false, true, false}, {RGN_OR, COMPLEXREGION, true, true, true},
      {RGN_XOR, COMPLEXREGION, true, false, true}, {RGN_DIFF, COMPLEXREGION, true, false, false},
      {RGN_COPY, SIMPLEREGION, true, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.type) << c.mode;
    EXPECT_EQ(PtInRegion(out, 1, 1), c.at11) << c.mode;
    EXPECT_EQ(PtInRegion(out, 3, 3), c.at33) << c.mode;
    EXPECT_EQ(PtInRegion(out, 5, 5), c.at55) << c.mode;
  }
  CombineRgn(out, a, b, RGN_AND);
  RECT box;
  EXPECT_EQ(GetRgnBox(out, &box), SIMPLEREGION);
  // The vector merely gives the expected rectangle an address that lasts until the end of the
  // statement.
  EXPECT_TRUE(EqualRect(&box, std::vector<RECT>{{2, 2, 4, 4}}.data()));
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_AND), ERROR);
  HRGN c = CreateRectRgn(0, 0, 4, 4);
  EXPECT_TRUE(EqualRgn(a, c));
  // The shape keeps its size and only moves, so equality must take the position into account.
  OffsetRgn(c, 1, 0);
  EXPECT_FALSE(EqualRgn(a, c));

  Canvas canvas(6, 6);
  Brush red(0x0000FF);
  // XOR leaves out the shared middle square, so filling the region must leave (3, 3) white between
  // the two painted parts.
  CombineRgn(out, a, b, RGN_XOR);
  FillRgn(canvas.dc(), out, red);
  EXPECT_TRUE(canvas.Is(1, 1, 0x0000FF));
  EXPECT_TRUE(canvas.Is(3, 3, 0xFFFFFF));
  EXPECT_TRUE(canvas.Is(5, 5, 0x0000FF));
  for (HRGN r : {a, b, c, out}) DeleteObject(r);
}

TEST(GdiDrawingTest, StretchBltReplicatesAndShrinksByTheStretchMode) {
  Canvas source(2, 2);
  SetPixel(source.dc(), 0, 0, 0x0000FF);
  SetPixel(source.dc(), 1, 1, 0x000000);
  Canvas big(4, 4, 0x00FF00);
  // Doubling the size turns each source pixel into a 2 x 2 block, so x / 2 and y / 2 give the
  // source pixel to expect. The green start colour appears nowhere in the source and would give
  // away a pixel left undrawn.
  EXPECT_TRUE(StretchBlt(big.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(big.Is(x, y, source.At(x / 2, y / 2)));

  // Shrinking 4 x 1 to 2 x 1: BLACKONWHITE keeps black (AND), WHITEONBLACK keeps white (OR),
  // COLORONCOLOR drops pixels (which of a pair it keeps is the implementation's choice).
  Canvas strip(4, 1);
  SetPixel(strip.dc(), 1, 0, 0);  // white, black, white, white
  const struct {
    int mode;
    // The left result comes from a white and black pair: AND gives black, OR gives white, and
    // dropping a pixel may give either. orLeft is the second accepted colour and repeats left
    // where only one is right.
    COLORREF left, orLeft, right;
  } cases[] = {{BLACKONWHITE, 0, 0, 0xFFFFFF},
               {WHITEONBLACK, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
               {COLORONCOLOR, 0xFFFFFF, 0, 0xFFFFFF}};
  for (const auto& c : cases) {
    Canvas small(2, 1, 0x00FF00);
    // The call returns the previous mode. It is BLACKONWHITE each time because every round has a
    // new canvas with a new DC.
    EXPECT_EQ(SetStretchBltMode(small.dc(), c.mode), BLACKONWHITE);
    EXPECT_TRUE(StretchBlt(small.dc(), 0, 0, 2, 1, strip.dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_TRUE(small.At(0, 0) == c.orLeft || small.Is(0, 0, c.left)) << c.mode;
    EXPECT_TRUE(small.Is(1, 0, c.right)) << c.mode;
  }

  // A negative width mirrors.
  Canvas mirrored(2, 2);
  // Starting at x = 1 with width -2 covers columns 1 and 0 in that order, so source column 0 lands
  // in column 1.
  EXPECT_TRUE(StretchBlt(mirrored.dc(), 1, 0, -2, 2, source.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_TRUE(mirrored.Is(1, 0, 0x0000FF));
  EXPECT_TRUE(mirrored.Is(0, 1, 0x000000));
}

TEST(GdiDrawingTest, MonochromeConversionUsesTheDcColours) {
  Canvas colour(2, 1);
  SetPixel(colour.dc(), 0, 0, 0x123456);
  SetBkColor(colour.dc(), 0x123456);  // the source background becomes white
  Canvas mono(2, 1, 0, 1);
  EXPECT_TRUE(BitBlt(mono.dc(), 0, 0, 2, 1, colour.dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(mono.Is(0, 0, 0xFFFFFF));
  // The second source pixel is white and still turns black: the conversion asks only whether a
  // pixel equals the source DC's background colour, not how bright it is.
  EXPECT_TRUE(mono.Is(1, 0, 0x000000));

  Canvas target(2, 1);
  SetTextColor(target.dc(), 0x0000FF);  // black bits
  SetBkColor(target.dc(), 0x00FF00);    // white bits
  // Going from monochrome to colour, the colours come from the destination DC: 0 bits take its
  // text colour and 1 bits its background colour. The white and black pixels of mono thus become
  // green and red.
  EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCCOPY));
  EXPECT_TRUE(target.Is(0, 0, 0x00FF00));
  EXPECT_TRUE(target.Is(1, 0, 0x0000FF));
  // SetPixel returns the colour that was really stored, which on this bitmap can only be black or
  // white.
  EXPECT_EQ(SetPixel(mono.dc(), 0, 0, 0x303030), 0u) << "a dark colour on monochrome is black";
}

TEST(GdiDrawingTest, FrameControlsInTheClassicLook) {
  // The expected colours are asked from the system, so the checks hold for another colour scheme
  // as long as the edges are built from these same roles.
  const COLORREF highlight = GetSysColor(COLOR_3DHILIGHT), light = GetSysColor(COLOR_3DLIGHT),
                 shadow = GetSysColor(COLOR_3DSHADOW), darkShadow = GetSysColor(COLOR_3DDKSHADOW),
                 face = GetSysColor(COLOR_BTNFACE), window = GetSysColor(COLOR_WINDOW);
  Canvas canvas(20, 20);
  RECT button{0, 0, 20, 20};
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &button, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_TRUE(canvas.Is(0, 0, highlight));     // outer top-left
  EXPECT_TRUE(canvas.Is(19, 19, darkShadow));  // outer bottom-right
  EXPECT_TRUE(canvas.Is(19, 0, darkShadow));   // the top-right corner goes to the bottom-right
  EXPECT_TRUE(canvas.Is(18, 18, shadow));      // inner bottom-right
  EXPECT_TRUE(canvas.Is(1, 1, light));         // inner top-left
  EXPECT_TRUE(canvas.Is(10, 10, face));
  // Pushed, the edge is sunken: both shadows at the top left, the highlight at the bottom right.
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &button, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
  const COLORREF outer = canvas.At(0, 0), inner = canvas.At(1, 1);
  // The two shadow colours may come in either order, so both arrangements are accepted.
  EXPECT_TRUE((outer == shadow && inner == darkShadow) || (outer == darkShadow && inner == shadow))
      << std::hex << outer << " " << inner;
  EXPECT_TRUE(canvas.Is(19, 19, highlight));

  RECT box{0, 0, 13, 13};
  canvas.Fill(0x00FF00);
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK));
  EXPECT_TRUE(canvas.Is(6, 6, window));
  EXPECT_TRUE(canvas.Is(0, 0, shadow));
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE));
  int marked = 0;
  // Only the inner 9 x 9 pixels are counted. The box's edge, two pixels wide, also uses the shadow
  // colour and would otherwise pass for part of the mark.
  for (int y = 2; y < 11; ++y)
    for (int x = 2; x < 11; ++x) marked += canvas.At(x, y) == shadow;
  EXPECT_GT(marked, 10) << "a grey check mark on the button face";
  EXPECT_TRUE(canvas.Is(2, 2, face));

  canvas.Fill(0x00FF00);
  RECT radio{0, 0, 12, 12};
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED));
  // The corner keeps the green painted beforehand, which shows that the control leaves pixels
  // outside its circle alone.
  EXPECT_TRUE(canvas.Is(0, 0, 0x00FF00)) << "outside the circle";
  EXPECT_TRUE(canvas.Is(6, 6, GetSysColor(COLOR_WINDOWTEXT))) << "the dot";
  // This pixel lies between the dot and the ring and shows the button's window-coloured inside.
  EXPECT_TRUE(canvas.Is(6, 3, window));
  EXPECT_FALSE(DrawFrameControl(canvas.dc(), &radio, 99, 0)) << "no such type";
}

// The sum of the three channels, from 0 to 765, orders colours by lightness without needing their
// exact values; 0x808080 gives 384.
int Brightness(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); }

// Caption, scroll bar and menu frame controls: each draws inside its rectangle only. Caption and
// scroll buttons are push buttons (lit at the top left, or sunken there when pushed) with a glyph
// in the button text colour, greyed when inactive; a size grip is ridges of highlight and shadow; a
// menu mark is ink on a background.
TEST(GdiDrawingTest, GlyphFrameControlsDrawInTheirRectangle) {
  // The look decides which group of checks applies to a case after the pixels have been counted.
  enum Look { kButton, kGrip, kMark };
  const struct {
    UINT type, state;
    Look look;
  } cases[] = {
      {DFC_CAPTION, DFCS_CAPTIONCLOSE, kButton}, {DFC_CAPTION, DFCS_CAPTIONMIN, kButton},
      {DFC_CAPTION, DFCS_CAPTIONMAX, kButton},   {DFC_CAPTION, DFCS_CAPTIONRESTORE, kButton},
      {DFC_CAPTION, DFCS_CAPTIONHELP, kButton},  {DFC_SCROLL, DFCS_SCROLLUP, kButton},
      {DFC_SCROLL, DFCS_SCROLLDOWN, kButton},    {DFC_SCROLL, DFCS_SCROLLLEFT, kButton},
      {DFC_SCROLL, DFCS_SCROLLRIGHT, kButton},   {DFC_SCROLL, DFCS_SCROLLCOMBOBOX, kButton},
      {DFC_SCROLL, DFCS_SCROLLSIZEGRIP, kGrip},  {DFC_MENU, DFCS_MENUARROW, kMark},
      {DFC_MENU, DFCS_MENUCHECK, kMark},         {DFC_MENU, DFCS_MENUBULLET, kMark},
  };
  const COLORREF outside = 0x00FF00, highlight = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW);
  const RECT r{2, 3, 20, 19};
  // For this r the inner rectangle is {4, 5, 18, 17}. Ink and dark pixels are counted only there,
  // so that the edge is not taken for a glyph.
  const RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};  // within the button's edge
  for (const auto& c : cases) {
    for (const UINT extra : {0u, static_cast<UINT>(DFCS_PUSHED), static_cast<UINT>(DFCS_INACTIVE)}) {
      // The pushed and inactive states are tried on the buttons alone; grips and marks are drawn
      // once.
      if (c.look != kButton && extra) continue;
      SCOPED_TRACE("type " + std::to_string(c.type) + " state " + std::to_string(c.state | extra));
      Canvas canvas(24, 24, outside);
      // DrawFrameControl takes a rectangle that it could change, so it gets a copy, and r stays
      // the measure for the checks.
      RECT rect = r;
      ASSERT_TRUE(DrawFrameControl(canvas.dc(), &rect, c.type, c.state | extra));
      // The first pixel inside the edge serves as the background colour, which relies on the glyph
      // not reaching into that corner.
      const COLORREF background = canvas.At(inner.left, inner.top);
      int ink = 0, dark = 0, highlights = 0, shadows = 0;
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
          const COLORREF p = canvas.At(x, y);
          if (!PtInRect(&r, POINT{x, y})) {
            EXPECT_TRUE(canvas.Is(x, y, outside));
            continue;
          }
          highlights += p == highlight;
          shadows += p == shadow;
          if (!PtInRect(&inner, POINT{x, y})) continue;
          ink += p != background;
          // The comparison is strict, so a greyed glyph drawn in the shadow and highlight colours
          // adds nothing here, while the ordinary text colour does.
          dark += Brightness(p) < Brightness(shadow);  // the text colour, or towards it where smoothed
        }
      if (c.look == kButton) {
        // A raised edge is lit at the top left and dark at the bottom right, and a sunken one the
        // other way round. Comparing the two corners tells them apart without fixing the colours.
        const int topLeft = Brightness(canvas.At(r.left, r.top)),
                  bottomRight = Brightness(canvas.At(r.right - 1, r.bottom - 1));
        if (extra == DFCS_PUSHED)
          EXPECT_LT(topLeft, bottomRight) << "sunken";
        else
          EXPECT_GT(topLeft, bottomRight) << "raised";
        EXPECT_GT(ink, 3) << "a glyph";
        if (extra == DFCS_INACTIVE)
          EXPECT_EQ(dark, 0) << "greyed";
        else
          EXPECT_GT(dark, 3) << "in the button text colour, darker than the shadow";
      } else if (c.look == kGrip) {
        EXPECT_GT(highlights, 3);
        EXPECT_GT(shadows, 3);
      } else {
        EXPECT_GT(ink, 3) << "a mark";
      }
    }
  }
}

// The mirrored glyphs of right-to-left windows: the size grip of the lower-left corner, and the
// submenu arrow that points left.
TEST(GdiDrawingTest, MirroredGlyphsForRightToLeftWindows) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "DrawFrameControl fails for DFCS_SCROLLSIZEGRIPRIGHT (documented: the size grip in the lower-left corner, "
      "for right-to-left windows) and DFCS_MENUARROWRIGHT (documented: the submenu arrow pointing left)");
  const COLORREF highlight = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW);
  Canvas canvas(16, 16, 0x00FF00);
  RECT r{0, 0, 16, 16};
  ASSERT_TRUE(DrawFrameControl(canvas.dc(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIPRIGHT));
  int left = 0, right = 0;  // ridge pixels in the bottom half, by side
  for (int y = 8; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const COLORREF p = canvas.At(x, y);
      // The conditional picks which of the two counters is incremented: columns 0 to 7 count as
      // left and 8 to 15 as right.
      if (p == highlight || p == shadow) ++(x < 8 ? left : right);
    }
  EXPECT_GT(left, right) << "the ridges in the lower-left corner";

  // An arrow's tallest column of ink is its base: the rightmost column for a left-pointing arrow.
  for (const UINT arrow : {DFCS_MENUARROW, DFCS_MENUARROWRIGHT}) {
    SCOPED_TRACE(arrow);
    // Both arrows go into the same canvas, so the second call must repaint the whole rectangle;
    // what was left of the first arrow would count as ink.
    ASSERT_TRUE(DrawFrameControl(canvas.dc(), &r, DFC_MENU, arrow));
    const COLORREF background = canvas.At(0, 0);
    int first = -1, last = -1, tallest = -1, tallestHeight = 0;
    for (int x = 0; x < 16; ++x) {
      int height = 0;
      for (int y = 0; y < 16; ++y) height += canvas.At(x, y) != background;
      if (!height) continue;
      if (first < 0) first = x;
      last = x;
      // The strict comparison keeps the leftmost of equally tall columns. For the left-pointing
      // arrow the base must therefore be a single column to match last.
      if (height > tallestHeight) tallest = x, tallestHeight = height;
    }
    ASSERT_GE(first, 0) << "an arrow";
    EXPECT_LT(first, last);
    EXPECT_EQ(tallest, arrow == DFCS_MENUARROW ? first : last);
  }
}

TEST(GdiDrawingTest, PopupMenuMarks) {
  SKIP_KNOWN_WINE_DIFFERENCE("DrawFrameControl fails for DFC_POPUPMENU, documented as a popup menu item");
  for (const UINT mark : {DFCS_MENUARROW, DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROWRIGHT}) {
    SCOPED_TRACE(mark);
    Canvas canvas(16, 16, 0x00FF00);
    // The rectangle is set two pixels in from each side, so that drawing beyond it would show on
    // the green border.
    RECT r{2, 2, 14, 14};
    ASSERT_TRUE(DrawFrameControl(canvas.dc(), &r, DFC_POPUPMENU, mark));
    const COLORREF background = canvas.At(2, 2);
    int ink = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const POINT p{x, y};
        if (!PtInRect(&r, p))
          EXPECT_TRUE(canvas.Is(x, y, 0x00FF00));
        else
          ink += canvas.At(x, y) != background;
      }
    EXPECT_GT(ink, 3);
  }
}

// Regions made of random rectangles, combined every way: each result holds exactly the points the
// operation gives, it is one rectangle exactly when those points are, and results that hold the
// same points are equal however they were built.
TEST(GdiRegionTest, CombinedRegionsHoldTheirPointsAndCompareByThem) {
  constexpr int kSize = 24;
  std::mt19937 random(20240612);
  auto in = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  struct Shape {
    // The region is a plain handle that a Shape does not free, so the test deletes both regions at
    // the end of each round. It starts out empty, in step with the grid of false points.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    std::vector<bool> points = std::vector<bool>(kSize * kSize);
  };
  // Applies the same steps to the region and to the grid of points: each rectangle is added,
  // except that the fourth (i = 3) is cut out. A count of 0 gives an empty shape.
  auto makeShape = [&](int count) {
    Shape shape;
    for (int i = 0; i < count; ++i) {
      const int left = in(0, kSize - 1), top = in(0, kSize - 1);
      // Right and bottom are at least one past left and top, so no rectangle is empty, and they
      // may reach kSize, so shapes can touch the far edges.
      const RECT r{left, top, in(left + 1, kSize), in(top + 1, kSize)};
      HRGN rect = CreateRectRgnIndirect(&r);
      CombineRgn(shape.region, shape.region, rect, i % 4 == 3 ? RGN_DIFF : RGN_OR);
      DeleteObject(rect);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) shape.points[y * kSize + x] = i % 4 != 3;
    }
    return shape;
  };
  // Uses set identities: AND is a - (a - b), XOR is (a - b) | (b - a), and the default, DIFF, is a
  // ^ (a & b). OR only swaps its operands. The caller owns the returned region and has to delete
  // it.
  auto rebuilt = [](HRGN a, HRGN b, int mode) {  // the same points by other operations
    HRGN out = CreateRectRgn(0, 0, 0, 0), part = CreateRectRgn(0, 0, 0, 0);
    switch (mode) {
      case RGN_AND:
        CombineRgn(part, a, b, RGN_DIFF), CombineRgn(out, a, part, RGN_DIFF);
        break;
      case RGN_OR:
        CombineRgn(out, b, a, RGN_OR);
        break;
      case RGN_XOR:
        CombineRgn(part, b, a, RGN_DIFF), CombineRgn(out, a, b, RGN_DIFF), CombineRgn(out, out, part, RGN_OR);
        break;
      default:
        CombineRgn(part, a, b, RGN_AND), CombineRgn(out, a, part, RGN_XOR);
        break;
    }
    DeleteObject(part);
    return out;
  };
  const LONG objectsBefore = test_platform::LiveGdiObjects();
  for (int round = 0; round < 150; ++round) {
    const Shape a = makeShape(in(0, 6)), b = makeShape(in(0, 6));
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
      SCOPED_TRACE("round " + std::to_string(round) + " mode " + std::to_string(mode));
      HRGN out = CreateRectRgn(0, 0, 0, 0);
      const int type = CombineRgn(out, a.region, b.region, mode);
      // The box starts inside out, so the first point found sets all four sides. A single point
      // (3, 5) gives {3, 5, 4, 6}, since right and bottom are exclusive.
      RECT box{kSize, kSize, 0, 0};
      int count = 0;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          const bool pa = a.points[y * kSize + x], pb = b.points[y * kSize + x];
          const bool expected = mode == RGN_AND   ? pa && pb
                                : mode == RGN_OR  ? pa || pb
                                : mode == RGN_XOR ? pa != pb
                                                  : pa && !pb;
          ASSERT_EQ(PtInRegion(out, x, y) != FALSE, expected) << x << ", " << y;
          if (!expected) continue;
          ++count;
          box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                     std::max<LONG>(box.bottom, y + 1)};
        }
      }
      const int area = count ? (box.right - box.left) * (box.bottom - box.top) : 0;
      // Points that fill their bounding box exactly form one rectangle. The union of the squares 0
      // to 4 and 2 to 6 has 28 points in a box of 36, so it would be COMPLEXREGION.
      EXPECT_EQ(type, count == 0 ? NULLREGION : count == area ? SIMPLEREGION : COMPLEXREGION);
      RECT got{};
      GetRgnBox(out, &got);
      // For an empty result the box is still inside out and can't be compared.
      if (count) {
        EXPECT_TRUE(EqualRect(&got, &box));
      }
      HRGN other = rebuilt(a.region, b.region, mode);
      EXPECT_TRUE(EqualRgn(out, other));
      DeleteObject(other);
      DeleteObject(out);
    }
    DeleteObject(a.region);
    DeleteObject(b.region);
  }
  // Every region made in the rounds, the helper ones included, must be gone by now; a missed
  // DeleteObject would show up here.
  EXPECT_EQ(test_platform::LiveGdiObjects(), objectsBefore);
}

}  // namespace
