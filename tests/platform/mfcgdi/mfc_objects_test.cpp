// The MFC-shaped object model: runtime classes and IsKindOf, CRect arithmetic, and the GDI
// wrappers' ownership of their handles.
#include <gtest/gtest.h>
#include <windows.h>

#include <afxmt.h>
#include <afxwin.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_platform.h"

// Checks the runtime classes of the wrappers, the arithmetic of CRect and who frees a GDI handle.
// Three of the tests are tables: each row carries a function that makes or changes an object, and
// the loop at the end puts every row through the same checks. The ownership tests compare the
// number of live GDI objects with a count taken beforehand, so a leaked handle fails them. The
// stream operator prints the edges when a comparison fails; it stands in the global namespace, as
// RECT does, so that argument-dependent lookup finds it.
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace {

// One class under test. The order of kinds matters, nearest class first, because the loop follows
// m_pBaseClass from entry to entry.
struct ClassCase {
  // Hands the object over as a CObject, so one loop can treat all classes alike; it is also
  // destroyed through that base.
  std::function<std::unique_ptr<CObject>()> make;
  const char* name;
  std::vector<const CRuntimeClass*> kinds;  // the class and every base, up to CObject
  // Classes that IsKindOf must deny: relatives such as CBrush for a CBitmap, or a derived class,
  // such as CBitmap for a plain CGdiObject.
  std::vector<const CRuntimeClass*> others;
};

TEST(RuntimeClass, NamesTheClassAndRecognisesEveryBase) {
  const ClassCase cases[] = {
      {[] { return std::make_unique<CGdiObject>(); },
       "CGdiObject",
       {RUNTIME_CLASS(CGdiObject), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CBitmap), RUNTIME_CLASS(CDC)}},
      {[] { return std::make_unique<CBitmap>(); },
       "CBitmap",
       {RUNTIME_CLASS(CBitmap), RUNTIME_CLASS(CGdiObject), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CBrush)}},
      {[] { return std::make_unique<CBrush>(); },
       "CBrush",
       {RUNTIME_CLASS(CBrush), RUNTIME_CLASS(CGdiObject), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CPen)}},
      {[] { return std::make_unique<CPen>(); },
       "CPen",
       {RUNTIME_CLASS(CPen), RUNTIME_CLASS(CGdiObject), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CFont)}},
      {[] { return std::make_unique<CFont>(); },
       "CFont",
       {RUNTIME_CLASS(CFont), RUNTIME_CLASS(CGdiObject), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CRgn)}},
      {[] { return std::make_unique<CRgn>(); },
       "CRgn",
       {RUNTIME_CLASS(CRgn), RUNTIME_CLASS(CGdiObject), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CBitmap)}},
      {[] { return std::make_unique<CDC>(); },
       "CDC",
       {RUNTIME_CLASS(CDC), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CGdiObject)}},
      {[] { return std::make_unique<CResourceException>(); },
       "CResourceException",
       {RUNTIME_CLASS(CResourceException), RUNTIME_CLASS(CException), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CMemoryException)}},
      {[] { return std::make_unique<CMemoryException>(); },
       "CMemoryException",
       {RUNTIME_CLASS(CMemoryException), RUNTIME_CLASS(CException), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CResourceException)}},
      {[] { return std::make_unique<CMutex>(); },
       "CMutex",
       {RUNTIME_CLASS(CMutex), RUNTIME_CLASS(CSyncObject), RUNTIME_CLASS(CObject)},
       {RUNTIME_CLASS(CException)}},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CObject> object = c.make();
    // The pointer has the static type CObject, so the right answer depends on the virtual call
    // reaching the override of the real class.
    const CRuntimeClass* cls = object->GetRuntimeClass();
    EXPECT_STREQ(cls->m_lpszClassName, c.name);
    // Compares addresses, not names: a class has a single runtime-class object.
    EXPECT_EQ(cls, c.kinds.front());
    // The chain of base classes is exactly the list, ending at CObject.
    const CRuntimeClass* base = cls;
    // For CBitmap, base goes from CBitmap to CGdiObject to CObject and then to null. A chain
    // longer than the list leaves base non-null after the loop and fails the check there.
    for (const CRuntimeClass* kind : c.kinds) {
      EXPECT_EQ(base, kind);
      EXPECT_TRUE(object->IsKindOf(kind)) << kind->m_lpszClassName;
      // A chain shorter than the list has already made base null; the test for null lets the loop
      // report that instead of dereferencing it.
      base = base ? base->m_pBaseClass : nullptr;
    }
    EXPECT_EQ(base, nullptr);
    for (const CRuntimeClass* other : c.others) EXPECT_FALSE(object->IsKindOf(other)) << other->m_lpszClassName;
  }
  EXPECT_STREQ(RUNTIME_CLASS(CObject)->m_lpszClassName, "CObject");
  EXPECT_EQ(RUNTIME_CLASS(CBitmap)->m_nObjectSize, static_cast<int>(sizeof(CBitmap)));
  // Without a factory function, a CDC cannot be created through its runtime class.
  EXPECT_EQ(RUNTIME_CLASS(CDC)->m_pfnCreateObject, nullptr);
}

// One operation on a rectangle: change is applied to a copy of start, and the result must equal
// expected.
struct RectCase {
  const char* what;
  CRect start;
  // Takes the rectangle by reference, so a row can call a member that changes it or assign the
  // result of an operator.
  std::function<void(CRect&)> change;
  CRect expected;
};

TEST(CRectArithmetic, ChangesTheEdgesAsDocumented) {
  // Inflating moves every edge outwards: (10, 10, 20, 30) by (2, 3) gives (8, 7, 22, 33).
  // Rectangles that only touch, such as 0 to 10 and 10 to 20, do not intersect, and the result is
  // all zeros, whatever the target held before. A union ignores an empty operand: (3, 3, 3, 9) has
  // no width, so the other rectangle comes back unchanged.
  const RectCase cases[] = {
      {"SetRect", CRect(), [](CRect& r) { r.SetRect(1, 2, 3, 4); }, CRect(1, 2, 3, 4)},
      {"SetRectEmpty", CRect(1, 2, 3, 4), [](CRect& r) { r.SetRectEmpty(); }, CRect(0, 0, 0, 0)},
      {"InflateRect(x, y)", CRect(10, 10, 20, 30), [](CRect& r) { r.InflateRect(2, 3); }, CRect(8, 7, 22, 33)},
      {"InflateRect(l, t, r, b)", CRect(10, 10, 20, 30), [](CRect& r) { r.InflateRect(1, 2, 3, 4); },
       CRect(9, 8, 23, 34)},
      {"InflateRect(SIZE)", CRect(10, 10, 20, 30), [](CRect& r) { r.InflateRect(CSize(1, 1)); }, CRect(9, 9, 21, 31)},
      {"DeflateRect(x, y)", CRect(10, 10, 20, 30), [](CRect& r) { r.DeflateRect(3, 3); }, CRect(13, 13, 17, 27)},
      {"DeflateRect(l, t, r, b)", CRect(10, 10, 20, 30), [](CRect& r) { r.DeflateRect(1, 2, 3, 4); },
       CRect(11, 12, 17, 26)},
      {"DeflateRect(LPCRECT)", CRect(10, 10, 20, 30),
       [](CRect& r) {
         // The four fields are amounts for the four sides, not an area: 10 + 1, 10 + 2, 20 - 3 and
         // 30 - 4 give (11, 12, 17, 26).
         const RECT by{1, 2, 3, 4};
         r.DeflateRect(&by);
       },
       CRect(11, 12, 17, 26)},
      {"OffsetRect", CRect(10, 10, 20, 30), [](CRect& r) { r.OffsetRect(-5, 7); }, CRect(5, 17, 15, 37)},
      {"OffsetRect(POINT)", CRect(10, 10, 20, 30), [](CRect& r) { r.OffsetRect(CPoint(1, -1)); }, CRect(11, 9, 21, 29)},
      {"NormalizeRect", CRect(20, 30, 10, 10), [](CRect& r) { r.NormalizeRect(); }, CRect(10, 10, 20, 30)},
      {"IntersectRect", CRect(), [](CRect& r) { r.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 6, 20, 20)); },
       CRect(5, 6, 10, 10)},
      {"IntersectRect apart", CRect(1, 1, 2, 2),
       [](CRect& r) { r.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)); }, CRect(0, 0, 0, 0)},
      {"UnionRect", CRect(), [](CRect& r) { r.UnionRect(CRect(0, 0, 10, 10), CRect(5, 6, 20, 20)); },
       CRect(0, 0, 20, 20)},
      {"UnionRect with an empty one", CRect(), [](CRect& r) { r.UnionRect(CRect(3, 3, 3, 9), CRect(5, 6, 20, 20)); },
       CRect(5, 6, 20, 20)},
      {"+= POINT", CRect(0, 0, 4, 4), [](CRect& r) { r += CPoint(2, 3); }, CRect(2, 3, 6, 7)},
      {"-= SIZE", CRect(0, 0, 4, 4), [](CRect& r) { r -= CSize(2, 3); }, CRect(-2, -3, 2, 1)},
      {"&=", CRect(0, 0, 10, 10), [](CRect& r) { r &= CRect(5, -5, 15, 5); }, CRect(5, 0, 10, 5)},
      {"|=", CRect(0, 0, 10, 10), [](CRect& r) { r |= CRect(5, -5, 15, 5); }, CRect(0, -5, 15, 10)},
      {"&", CRect(), [](CRect& r) { r = CRect(0, 0, 10, 10) & CRect(2, 2, 4, 4); }, CRect(2, 2, 4, 4)},
      {"|", CRect(), [](CRect& r) { r = CRect(0, 0, 1, 1) | CRect(2, 2, 4, 4); }, CRect(0, 0, 4, 4)},
      {"+ SIZE", CRect(), [](CRect& r) { r = CRect(1, 1, 2, 2) + CSize(1, 2); }, CRect(2, 3, 3, 4)},
      {"- POINT", CRect(), [](CRect& r) { r = CRect(1, 1, 2, 2) - CPoint(1, 2); }, CRect(0, -1, 1, 0)},
      {"from POINT and SIZE", CRect(), [](CRect& r) { r = CRect(CPoint(3, 4), CSize(5, 6)); }, CRect(3, 4, 8, 10)},
      {"from two corners", CRect(), [](CRect& r) { r = CRect(CPoint(3, 4), CPoint(5, 6)); }, CRect(3, 4, 5, 6)},
  };
  for (const RectCase& c : cases) {
    CRect rect = c.start;
    c.change(rect);
    EXPECT_EQ(rect, c.expected) << c.what;
    // Calls the two operators by name, since EXPECT_EQ alone would not exercise operator!=.
    EXPECT_TRUE(rect == c.expected) << c.what;
    EXPECT_FALSE(rect != c.expected) << c.what;
  }
}

TEST(CRectArithmetic, MeasuresWithExclusiveRightAndBottomEdges) {
  // The right and bottom edges lie just outside: the width is 40 - 10 = 30 and the height 60 - 20
  // = 40, with no 1 to add.
  const CRect rect(10, 20, 40, 60);
  EXPECT_EQ(rect.Width(), 30);
  EXPECT_EQ(rect.Height(), 40);
  EXPECT_EQ(rect.Size(), CSize(30, 40));
  EXPECT_EQ(rect.TopLeft(), CPoint(10, 20));
  EXPECT_EQ(rect.BottomRight(), CPoint(40, 60));
  // The middle of the edges: (10 + 40) / 2 = 25 and (20 + 60) / 2 = 40.
  EXPECT_EQ(rect.CenterPoint(), CPoint(25, 40));
  EXPECT_TRUE(rect.PtInRect(CPoint(10, 20)));
  // The last point inside; x = 40 or y = 60 is already out, as the next two checks show.
  EXPECT_TRUE(rect.PtInRect(CPoint(39, 59)));
  EXPECT_FALSE(rect.PtInRect(CPoint(40, 30)));
  EXPECT_FALSE(rect.PtInRect(CPoint(20, 60)));
  EXPECT_FALSE(rect.IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  // Left 9 and right 5 make a negative width, which counts as empty just as a zero width does.
  EXPECT_TRUE(CRect(9, 5, 5, 9).IsRectEmpty());
  // Null is stricter than empty: all four edges have to be zero.
  EXPECT_TRUE(CRect().IsRectNull());
  EXPECT_NE(rect, CRect(10, 20, 40, 61));
  // A CRect passes where the API takes a RECT pointer.
  RECT copy{};
  // Here a const CRect is the source; below, target is the destination and has to convert to a
  // writable pointer.
  CopyRect(&copy, rect);
  EXPECT_EQ(CRect(copy), rect);
  CRect target;
  CopyRect(target, &copy);
  EXPECT_EQ(target, rect);
}

// One way for a wrapper to come by a handle; type is what GetObjectType must report for that
// handle while the wrapper lives.
struct OwnerCase {
  const char* what;
  DWORD type;
  std::function<std::unique_ptr<CObject>()> make;  // a wrapper that holds one new object
};

TEST(GdiWrappers, DestructorReleasesTheHandleItHolds) {
  const OwnerCase cases[] = {
      {"CBitmap::CreateBitmap", OBJ_BITMAP,
       [] {
         auto bitmap = std::make_unique<CBitmap>();
         EXPECT_TRUE(bitmap->CreateBitmap(4, 4, 1, 32, nullptr));
         return bitmap;
       }},
      {"CBitmap::CreateCompatibleBitmap", OBJ_BITMAP,
       [] {
         // This DC is gone when the function returns, so only the bitmap remains to be counted,
         // and it does not need the DC any longer.
         CDC dc;
         EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
         auto bitmap = std::make_unique<CBitmap>();
         EXPECT_TRUE(bitmap->CreateCompatibleBitmap(&dc, 8, 8));
         return bitmap;
       }},
      {"CBrush(COLORREF)", OBJ_BRUSH, [] { return std::make_unique<CBrush>(RGB(1, 2, 3)); }},
      {"CBrush::CreateSolidBrush", OBJ_BRUSH,
       [] {
         auto brush = std::make_unique<CBrush>();
         EXPECT_TRUE(brush->CreateSolidBrush(RGB(1, 2, 3)));
         return brush;
       }},
      {"CPen(style, width, colour)", OBJ_PEN, [] { return std::make_unique<CPen>(PS_SOLID, 1, RGB(1, 2, 3)); }},
      {"CFont::CreateFontIndirect", OBJ_FONT,
       [] {
         LOGFONT lf{};
         lf.lfHeight = -12;
         auto font = std::make_unique<CFont>();
         EXPECT_TRUE(font->CreateFontIndirect(&lf));
         return font;
       }},
      {"CRgn::CreateRectRgn", OBJ_REGION,
       [] {
         auto region = std::make_unique<CRgn>();
         EXPECT_TRUE(region->CreateRectRgn(0, 0, 5, 5));
         return region;
       }},
      {"CDC::CreateCompatibleDC", OBJ_MEMDC,
       [] {
         auto dc = std::make_unique<CDC>();
         EXPECT_TRUE(dc->CreateCompatibleDC(nullptr));
         return dc;
       }},
      {"CDC::Attach", OBJ_MEMDC,
       [] {
         auto dc = std::make_unique<CDC>();
         // The new DC has no other owner: after Attach, the wrapper alone is responsible for
         // deleting it.
         EXPECT_TRUE(dc->Attach(CreateCompatibleDC(nullptr)));
         return dc;
       }},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted afresh for each row, before make creates anything.
    const LONG all = test_platform::LiveGdiObjects();
    std::unique_ptr<CObject> wrapper = c.make();
    // The handle is in m_hDC for a CDC and in m_hObject for a CGdiObject, two unrelated classes,
    // so the runtime class decides which cast is valid.
    const HANDLE handle = wrapper->IsKindOf(RUNTIME_CLASS(CDC))
                              ? static_cast<HANDLE>(static_cast<CDC*>(wrapper.get())->m_hDC)
                              : static_cast<CGdiObject*>(wrapper.get())->m_hObject;
    EXPECT_EQ(GetObjectType(handle), c.type);
    wrapper.reset();
    // The copied handle value is used only to ask about it: 0 means that it no longer names an
    // object.
    EXPECT_EQ(GetObjectType(handle), 0u);
    EXPECT_EQ(test_platform::LiveGdiObjects(), all);
  }
}

TEST(GdiWrappers, DetachGivesTheHandleUpAndAttachTakesOneOver) {
  const LONG before = test_platform::LiveGdiObjects();
  HGDIOBJ kept = nullptr;
  {
    CBrush brush(RGB(9, 9, 9));
    // A wrapper holds one handle: it takes neither a second one nor a null one.
    EXPECT_FALSE(brush.Attach(GetStockObject(BLACK_BRUSH)));
    CBrush empty;
    EXPECT_FALSE(empty.Attach(nullptr));
    kept = brush.Detach();
    EXPECT_EQ(brush.GetSafeHandle(), nullptr);
    // After Detach the wrapper is empty, so there is nothing to delete and the call returns FALSE;
    // the destructor leaves the brush alone as well.
    EXPECT_FALSE(brush.DeleteObject());
  }
  EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BRUSH)) << "the detached handle lives on";
  CBrush owner;
  // From here owner is responsible for the brush that the first wrapper gave up.
  EXPECT_TRUE(owner.Attach(kept));
  EXPECT_EQ(static_cast<HBRUSH>(owner), kept);
  EXPECT_TRUE(owner.DeleteObject());
  // The member is cleared along with the deletion, so the destructor does not delete the same
  // handle again.
  EXPECT_EQ(owner.m_hObject, nullptr);
  EXPECT_EQ(GetObjectType(kept), 0u);
  EXPECT_EQ(test_platform::LiveGdiObjects(), before);
}

TEST(GdiWrappers, ConstructorThatCannotCreateThrowsAResourceException) {
  SKIP_UNLESS_OUR_PLATFORM("the pen style is unknown, which our CreatePen refuses; the documentation leaves it open");
  const LONG before = test_platform::LiveGdiObjects();
  // Needed because a constructor that returned normally would skip the handler and otherwise go
  // unnoticed.
  bool thrown = false;
  try {
    CPen pen(99, 1, RGB(0, 0, 0));  // no such pen style
  } catch (CResourceException* e) {
    thrown = true;
    // The exception comes as a pointer, and the catcher has to free it with Delete; e must not be
    // used after that.
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  // The destructor of a pen whose constructor threw does not run, so nothing may have been left
  // behind.
  EXPECT_EQ(test_platform::LiveGdiObjects(), before);
}

TEST(GdiWrappers, ReadTheObjectsTheyHold) {
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(7, 5, 1, 32, nullptr));
  BITMAP bm{};
  // The return value is the number of bytes written, here the whole structure.
  EXPECT_EQ(bitmap.GetBitmap(&bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bitmap.GetObjectType(), static_cast<UINT>(OBJ_BITMAP));

  CBrush brush(RGB(10, 20, 30));
  LOGBRUSH lb{};
  EXPECT_TRUE(brush.GetLogBrush(&lb));
  EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));

  CPen pen(PS_DASH, 1, RGB(40, 50, 60));
  LOGPEN lp{};
  EXPECT_TRUE(pen.GetLogPen(&lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, RGB(40, 50, 60));

  LOGFONT in{};
  // A negative height asks for a character height rather than a cell height; the sign has to
  // survive the round trip.
  in.lfHeight = -13;
  in.lfWeight = FW_BOLD;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&in));
  LOGFONT out{};
  EXPECT_TRUE(font.GetLogFont(&out));
  EXPECT_EQ(out.lfHeight, -13);
  EXPECT_EQ(out.lfWeight, FW_BOLD);

  CRgn a, b, both;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgnIndirect(CRect(20, 0, 30, 10)));
  // CombineRgn writes into a region that already exists, so the destination is first created
  // empty.
  ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
  // Two squares with a gap from x = 10 to x = 20 are more than one rectangle, hence COMPLEXREGION.
  EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  CRect box;
  EXPECT_EQ(both.GetRgnBox(&box), COMPLEXREGION);
  // The box spans the gap, so (15, 5) lies inside the box but, as checked below, not in the
  // region.
  EXPECT_EQ(box, CRect(0, 0, 30, 10));
  EXPECT_TRUE(both.PtInRegion(25, 5));
  EXPECT_FALSE(both.PtInRegion(CPoint(15, 5)));
  // Replaces the shape in the region that both already holds; a single rectangle makes it
  // SIMPLEREGION.
  both.SetRectRgn(CRect(1, 2, 3, 4));
  EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(1, 2, 3, 4));
}

}  // namespace
