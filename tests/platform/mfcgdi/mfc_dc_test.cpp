// CDC: solid fills and 3-D frames by their pixels, the objects that SelectObject hands back, and
// the DC's own lifetime.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <afxwin.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/picture.h"

namespace {

// Paints on small memory bitmaps and compares every pixel with an expected picture, then checks
// how CDC selects objects and frees its DC. PictureDC starts from noise, so a stray pixel outside
// the expected shape shows up as a difference. One template runs the same selection steps for
// bitmaps, brushes, pens and fonts. Counts of live objects before and after show that nothing is
// left over once the wrappers are gone.
constexpr int kWidth = 30;
constexpr int kHeight = 20;

// A CDC with a 32-bit bitmap of noise selected; the picture is saved if the test fails.
class PictureDC {
 public:
  PictureDC() {
    EXPECT_TRUE(bitmap_.CreateBitmap(kWidth, kHeight, 1, 32, nullptr));
    picture::Write(bitmap_, picture::Noise(kWidth, kHeight, 5));
    // Read back from the bitmap before any drawing, so the expected pictures start from the
    // colours that the bitmap really holds.
    noise_ = picture::Read(bitmap_);
    EXPECT_TRUE(dc_.CreateCompatibleDC(nullptr));
    previous_ = dc_.SelectObject(&bitmap_);
  }
  ~PictureDC() {
    // The old bitmap goes back first, so bitmap_ is free of the DC when it is saved. As dc_ is
    // declared after bitmap_, the DC is also deleted before the bitmap.
    dc_.SelectObject(previous_);
    picture::SaveIfFailed(bitmap_);
  }

  CDC& dc() { return dc_; }
  const std::vector<COLORREF>& noise() const { return noise_; }
  // Goes row by row, so pixel (x, y) lands at index y * kWidth + x, as in noise(): (3, 2) is at 2
  // * 30 + 3 = 63.
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels.push_back(dc_.GetPixel(x, y));
    }
    return pixels;
  }

 private:
  CBitmap bitmap_;
  CDC dc_;
  CBitmap* previous_ = nullptr;
  std::vector<COLORREF> noise_;
};

TEST(CDCFillSolidRect, FillsTheRectangleAndLeavesTheBackgroundColour) {
  struct Case {
    const char* what;
    std::function<void(CDC&, COLORREF)> fill;
    // The pixels that should change, already clipped to the bitmap, with right and bottom
    // exclusive. For "beyond the bitmap", x runs from -5 to 5 and y from 15 to 25, which leaves
    // {0, 15, 5, 20}.
    RECT filled;
  };
  const Case cases[] = {
      {"LPCRECT", [](CDC& dc, COLORREF c) { dc.FillSolidRect(CRect(2, 3, 10, 8), c); }, {2, 3, 10, 8}},
      {"x, y, cx, cy", [](CDC& dc, COLORREF c) { dc.FillSolidRect(4, 5, 6, 7, c); }, {4, 5, 10, 12}},
      {"whole", [](CDC& dc, COLORREF c) { dc.FillSolidRect(0, 0, kWidth, kHeight, c); }, {0, 0, kWidth, kHeight}},
      {"beyond the bitmap", [](CDC& dc, COLORREF c) { dc.FillSolidRect(-5, 15, 10, 10, c); }, {0, 15, 5, kHeight}},
      {"width -1: the column left of x", [](CDC& dc, COLORREF c) { dc.FillSolidRect(10, 2, -1, 5, c); }, {9, 2, 10, 7}},
      {"height -1: the row above y", [](CDC& dc, COLORREF c) { dc.FillSolidRect(3, 9, 8, -1, c); }, {3, 8, 11, 9}},
      {"empty", [](CDC& dc, COLORREF c) { dc.FillSolidRect(3, 3, 0, 5, c); }, {0, 0, 0, 0}},
  };
  const COLORREF clr = RGB(12, 34, 56);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureDC canvas;
    // Differs from clr, so the last check shows that the fill itself sets the background colour.
    // That holds for the "empty" case too, where no pixel changes.
    canvas.dc().SetBkColor(RGB(1, 1, 1));
    c.fill(canvas.dc(), clr);
    std::vector<COLORREF> expected = canvas.noise();
    for (int y = c.filled.top; y < c.filled.bottom; ++y) {
      for (int x = c.filled.left; x < c.filled.right; ++x) expected[y * kWidth + x] = clr;
    }
    EXPECT_EQ(canvas.Pixels(), expected);
    EXPECT_EQ(canvas.dc().GetBkColor(), clr);
  }
}

TEST(CDCDraw3dRect, TopLeftColourStopsShortOfTheCornersThatBottomRightOwns) {
  // The whole bitmap, an ordinary frame, one of 2 by 2 pixels, one a single pixel wide, and one
  // that starts outside the top left corner.
  const RECT rects[] = {{0, 0, kWidth, kHeight}, {3, 2, 17, 11}, {5, 5, 7, 7}, {4, 4, 5, 9}, {-2, -3, 8, 8}};
  const COLORREF topLeft = RGB(255, 255, 255), bottomRight = RGB(128, 0, 0);
  for (const RECT& rect : rects) {
    for (bool byRect : {true, false}) {
      SCOPED_TRACE(std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
                   ", " + std::to_string(rect.bottom) + (byRect ? " as LPCRECT" : " as x, y, cx, cy"));
      PictureDC canvas;
      if (byRect) {
        canvas.dc().Draw3dRect(&rect, topLeft, bottomRight);
      } else {
        // The other overload takes a size: (3, 2, 17, 11) becomes a width of 14 and a height of 9
        // and must give the same picture.
        canvas.dc().Draw3dRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, topLeft,
                               bottomRight);
      }
      std::vector<COLORREF> expected;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          // The old colour goes in with the position, so points off the frame are expected to keep
          // their noise.
          expected.push_back(picture::After3dRect(rect, topLeft, bottomRight, x, y, canvas.noise()[y * kWidth + x]));
        }
      }
      EXPECT_EQ(canvas.Pixels(), expected);
      // Checks one frame without After3dRect. Right 17 and bottom 11 are exclusive, so the last
      // column is 16 and the last row 10; of the four corners only (3, 2) has the top-left colour.
      if (rect.left == 3 && rect.top == 2) {
        // The four corners of (3, 2, 17, 11), spelled out.
        EXPECT_EQ(canvas.dc().GetPixel(3, 2), topLeft);
        EXPECT_EQ(canvas.dc().GetPixel(16, 2), bottomRight);
        EXPECT_EQ(canvas.dc().GetPixel(3, 10), bottomRight);
        EXPECT_EQ(canvas.dc().GetPixel(16, 10), bottomRight);
      }
    }
  }
}

// SelectObject for one kind of object: the wrapper it returns holds the handle that was selected
// before, and selecting that wrapper back restores it.
template <class T>
void ExpectSelectReturnsThePrevious(UINT type, T& first, T& second) {
  CDC dc;
  // A fatal assertion leaves only this helper, not the calling test; the destructor of dc still
  // frees the DC.
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  HGDIOBJ original = GetCurrentObject(dc, type);
  ASSERT_NE(original, nullptr);
  T* previous = dc.SelectObject(&first);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->m_hObject, original);
  T* afterFirst = dc.SelectObject(&second);
  ASSERT_NE(afterFirst, nullptr);
  EXPECT_EQ(afterFirst->m_hObject, first.m_hObject);
  EXPECT_EQ(GetCurrentObject(dc, type), second.m_hObject);
  // The wrapper of the original still holds it after another selection.
  EXPECT_EQ(previous->m_hObject, original);
  T* afterSecond = dc.SelectObject(previous);
  ASSERT_NE(afterSecond, nullptr);
  EXPECT_EQ(afterSecond->m_hObject, second.m_hObject);
  EXPECT_EQ(GetCurrentObject(dc, type), original);
  // One wrapper per handle.
  EXPECT_EQ(dc.SelectObject(&first), previous);
  // The check above selected first again, so the original goes back before dc is destroyed.
  dc.SelectObject(previous);
}

TEST(CDCSelectObject, ReturnsThePreviousObjectOfEachKind) {
  // Taken before anything is created; each block below destroys its objects at its closing brace,
  // so the count has to return to this value.
  const LONG all = VpLiveGdiObjectCount(0);
  {
    CBitmap a, b;
    ASSERT_TRUE(a.CreateBitmap(2, 2, 1, 32, nullptr));
    ASSERT_TRUE(b.CreateBitmap(3, 3, 1, 32, nullptr));
    ExpectSelectReturnsThePrevious<CBitmap>(OBJ_BITMAP, a, b);
  }
  {
    CBrush a(RGB(1, 0, 0)), b(RGB(0, 1, 0));
    ExpectSelectReturnsThePrevious<CBrush>(OBJ_BRUSH, a, b);
  }
  {
    CPen a(PS_SOLID, 1, RGB(1, 0, 0)), b(PS_DOT, 1, RGB(0, 1, 0));
    ExpectSelectReturnsThePrevious<CPen>(OBJ_PEN, a, b);
  }
  {
    LOGFONT lf{};
    lf.lfHeight = -12;
    CFont a, b;
    ASSERT_TRUE(a.CreateFontIndirect(&lf));
    // The structure is reused with another height, which gives a second, different font.
    lf.lfHeight = -20;
    ASSERT_TRUE(b.CreateFontIndirect(&lf));
    ExpectSelectReturnsThePrevious<CFont>(OBJ_FONT, a, b);
  }
  // The wrappers that the DCs handed out deleted nothing; everything made here is gone.
  EXPECT_EQ(VpLiveGdiObjectCount(0), all);
}

TEST(CDCSelectObject, StockObjectsAndTheStaticSelectionWorkByHandle) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // A new memory DC holds the stock white brush and black pen, so the previous objects are known
  // in advance.
  CGdiObject* previous = dc.SelectStockObject(BLACK_BRUSH);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->m_hObject, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(CDC::SelectGdiObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(NULL_PEN));
  // A null handle selects nothing, and null comes back.
  EXPECT_EQ(CDC::SelectGdiObject(dc, nullptr), nullptr);
  // A bitmap that another DC holds cannot be selected.
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 32, nullptr));
  CBitmap* replaced = dc.SelectObject(&bitmap);
  EXPECT_EQ(dc.GetCurrentBitmap()->m_hObject, bitmap.m_hObject);
  // Declared after bitmap, so this DC is destroyed first and the bitmap is no longer selected when
  // its own wrapper deletes it.
  CDC other;
  ASSERT_TRUE(other.CreateCompatibleDC(&dc));
  EXPECT_EQ(other.SelectObject(&bitmap), nullptr);
  // A bitmap can be in one DC at a time: dc has to take its old one back before other can select
  // this one.
  dc.SelectObject(replaced);
  EXPECT_NE(other.SelectObject(&bitmap), nullptr);
}

TEST(CDCLifetime, DeletesTheDCItHoldsUnlessDetached) {
  const LONG before = VpLiveGdiObjectCount(OBJ_MEMDC);
  HDC kept = nullptr;
  {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(dc.GetSafeHdc(), dc.m_hDC);
    EXPECT_EQ(dc.m_hAttribDC, dc.m_hDC);
    HDC second = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(dc.Attach(second));  // it holds one already
    // The refused Attach left second with the test, which has to delete it itself.
    DeleteDC(second);
    // Detach clears both handle members, so the destructor at the brace below has nothing to
    // delete and kept stays valid.
    kept = dc.Detach();
    EXPECT_EQ(dc.m_hDC, nullptr);
    EXPECT_EQ(dc.m_hAttribDC, nullptr);
  }
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_MEMDC));
  {
    CDC dc;
    EXPECT_TRUE(dc.Attach(kept));
    EXPECT_TRUE(dc.DeleteDC());
    // The first DeleteDC cleared the handle, so the second call finds nothing to delete.
    EXPECT_FALSE(dc.DeleteDC());
  }
  EXPECT_EQ(GetObjectType(kept), 0u);
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_MEMDC), before);
}

}  // namespace
