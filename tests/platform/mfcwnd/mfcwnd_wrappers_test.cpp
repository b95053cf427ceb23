// CWnd's wrappers over USER32, the window DCs by the pixels they draw, fonts, and CString.
#include <cstring>

#include "mfcwnd_fixture.h"

namespace {

using namespace mfcwnd_test;

// Drives CWnd's wrappers on windows it creates and checks many results by a second route: screen
// pixels, live GDI object counts, plain USER32 calls or the messages a window recorded. CPainted
// supplies the window side, painting itself and storing the font it is sent. Objects returned by
// GetDC, GetFont or GetDlgItem may be temporary, and DeleteTempMap runs before the DC and font
// counts to show that dropping them leaves the right handles alive. The CString cases need no
// window and treat text as bytes.
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 200, 0);

// Paints its client area in one colour through CPaintDC and keeps the font it is given.
class CPainted : public CWnd {
 public:
  COLORREF m_color = kBlue;
  HFONT m_hFont = nullptr;
  int m_erases = 0;

 protected:
  afx_msg void OnPaint() {
    // Its destructor ends the paint when the handler returns; without that the area would stay
    // invalid and WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_color);
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) {
    ++m_erases;
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR nIDEvent) { Record("OnTimer " + std::to_string(nIDEvent)); }
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam) {
    // Just the handle is kept: the caller still owns the font and must keep it alive while the
    // window uses it.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    Record("WM_SETFONT redraw " + std::to_string(lParam));
    return 0;
  }
  afx_msg LRESULT OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPainted, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

TEST_F(MfcWindowTest, WindowDCsDrawOnTheWindowAndGiveTheirDCBack) {
  CPainted wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 40, 40, 80, 60, nullptr, nullptr));
  Pump();
  EXPECT_EQ(wnd.m_erases, 1);
  EXPECT_EQ(ScreenAt(60, 60), kBlue) << "OnPaint through CPaintDC";
  RECT update;
  EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, &update, FALSE)) << "CPaintDC ended the paint";

  const LONG dcs = VpLiveGdiObjectCount(OBJ_DC);
  {
    CClientDC dc(&wnd);
    dc.FillSolidRect(0, 0, 10, 10, kGreen);
  }
  CDC* pDC = wnd.GetDC();
  ASSERT_NE(pDC, nullptr);
  // The window starts at (40,40), so client (70,50) to (80,60) lands on screen (110,90) to
  // (120,100), which holds the sample point (115,95).
  pDC->FillSolidRect(70, 50, 10, 10, kGreen);
  EXPECT_EQ(wnd.ReleaseDC(pDC), 1);
  CWnd::DeleteTempMap();
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_DC), dcs) << "every DC given back, none deleted twice";
  VpComposeScreen();
  EXPECT_EQ(ScreenAt(45, 45), kGreen) << "CClientDC";
  EXPECT_EQ(ScreenAt(115, 95), kGreen) << "GetDC";
  EXPECT_EQ(ScreenAt(80, 70), kBlue);
}

TEST_F(MfcWindowTest, FontsGoThroughTheWindowsFontMessages) {
  CPainted wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(wnd.GetFont(), nullptr) << "no font yet";
  CFont font;
  ASSERT_TRUE(font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "DejaVu Sans"));
  // Counted with the font already created, so deleting its handle along with a wrapper would show
  // as one less.
  const LONG fonts = VpLiveGdiObjectCount(OBJ_FONT);
  wnd.SetFont(&font, FALSE);
  wnd.SetFont(&font);
  EXPECT_EQ(Take(), (Log{"WM_SETFONT redraw 0", "WM_SETFONT redraw 1"}));
  CFont* pFont = wnd.GetFont();
  ASSERT_NE(pFont, nullptr);
  // Handles are compared, not addresses, as GetFont may return a different object for the same
  // font.
  EXPECT_EQ(pFont->m_hObject, font.m_hObject);
  CWnd::DeleteTempMap();
  EXPECT_EQ(VpLiveGdiObjectCount(OBJ_FONT), fonts) << "the temporary wrapper leaves the font alone";
}

TEST_F(MfcWindowTest, TextStyleAndGeometryWrappers) {
  CPainted wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const char* text = "Lock \xD6\xD0";  // ends in one GBK character
  wnd.SetWindowText(text);
  CString read;
  wnd.GetWindowText(read);
  EXPECT_EQ(read, text);
  EXPECT_EQ(wnd.GetWindowTextLength(), 7);
  char cut[4];
  // The size includes the terminating NUL, so four bytes hold three characters.
  EXPECT_EQ(wnd.GetWindowText(cut, sizeof cut), 3);
  EXPECT_STREQ(cut, "Loc");

  EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER));
  EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER)) << "nothing to change";
  EXPECT_TRUE(wnd.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED));
  EXPECT_EQ(wnd.GetStyle() & WS_BORDER, 0u);
  EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
  EXPECT_EQ(wnd.GetExStyle() & WS_EX_TOOLWINDOW, static_cast<DWORD>(WS_EX_TOOLWINDOW));

  wnd.MoveWindow(CRect(10, 20, 110, 70));
  CRect rect;
  wnd.GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 110, 70));
  wnd.GetClientRect(&rect);
  // The border was removed above, so the client area fills the whole 100 by 50 window.
  EXPECT_EQ(rect, CRect(0, 0, 100, 50));
  CPoint point(1, 2);
  wnd.ClientToScreen(&point);
  EXPECT_EQ(point, CPoint(11, 22));
  wnd.ClientToScreen(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 110, 70));
  wnd.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(0, 0, 100, 50));

  // wndTopMost stands for a place in the z-order, not a window; the two flags make the zeros for
  // position and size ignored.
  EXPECT_TRUE(wnd.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_NE(wnd.GetExStyle() & WS_EX_TOPMOST, 0u);
  EXPECT_TRUE(wnd.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(wnd.GetExStyle() & WS_EX_TOPMOST, 0u);

  EXPECT_FALSE(wnd.IsWindowVisible());
  wnd.ShowWindow(SW_SHOW);
  EXPECT_TRUE(wnd.IsWindowVisible());
  EXPECT_FALSE(wnd.EnableWindow(FALSE)) << "it was enabled";
  EXPECT_FALSE(wnd.IsWindowEnabled());
  wnd.EnableWindow();
  EXPECT_TRUE(wnd.IsWindowEnabled());
}

TEST_F(MfcWindowTest, RelativesFocusCaptureAndTimersAsWindowObjects) {
  CPainted parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
  CWnd first, second;
  ASSERT_TRUE(first.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
  ASSERT_TRUE(second.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 2));
  // Made without a CWnd, so looking it up has to create a wrapper, unlike item 2, which yields the
  // very object that created it.
  HWND bare = CreatePlain(WS_CHILD, 0, 0, 5, 5, parent.m_hWnd, 3);
  EXPECT_EQ(parent.GetDlgItem(2), &second);
  CWnd* pBare = parent.GetDlgItem(3);
  ASSERT_NE(pBare, nullptr);
  EXPECT_EQ(pBare->m_hWnd, bare);
  EXPECT_EQ(CWnd::FromHandlePermanent(bare), nullptr) << "a temporary object";
  EXPECT_EQ(parent.GetDlgItem(99), nullptr);
  EXPECT_EQ(first.GetParent(), &parent);
  EXPECT_EQ(parent.GetParent(), nullptr);

  EXPECT_TRUE(second.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetWindow(parent.m_hWnd, GW_CHILD), second.m_hWnd);
  EXPECT_TRUE(second.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(GetWindow(first.m_hWnd, GW_HWNDLAST), second.m_hWnd);

  first.SetFocus();
  EXPECT_EQ(second.SetFocus(), &first) << "the window that had the focus";
  EXPECT_EQ(CWnd::GetFocus(), &second);
  first.SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), &first);
  ReleaseCapture();
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  EXPECT_EQ(parent.SetTimer(3, 250, nullptr), 3u);
  const DWORD start = GetTickCount();
  MSG msg;
  // The filter leaves other queued messages alone, and waiting moves the clock on to the tick, 250
  // ms after start.
  ASSERT_TRUE(GetMessageA(&msg, nullptr, WM_TIMER, WM_TIMER));
  DispatchMessageA(&msg);
  EXPECT_EQ(Take(), Log{"OnTimer 3"});
  EXPECT_EQ(GetTickCount() - start, 250u);
  EXPECT_TRUE(parent.KillTimer(3));
  EXPECT_FALSE(parent.KillTimer(3));
  // Takes the children with it, including bare, which has no CWnd of its own to destroy it.
  parent.DestroyWindow();
}

TEST(CString, HoldsBytesAndFormats) {
  CString s("ab");
  s += "\xD6\xD0";  // one GBK character: two bytes
  s += 'c';
  EXPECT_EQ(s.GetLength(), 5);
  // The literal is split because a c right after \xD0 would be read as another hex digit.
  EXPECT_STREQ(static_cast<LPCSTR>(s),
               "ab\xD6\xD0"
               "c");
  EXPECT_EQ(s.Mid(2, 2), "\xD6\xD0");
  EXPECT_EQ(s.Left(1) + s.Right(1), "ac");
  EXPECT_EQ(s.Find('c'), 4);
  EXPECT_EQ(s.Find("\xD6\xD0"), 2);
  EXPECT_EQ(s.Find('z'), -1);

  CString f;
  // %s needs a char pointer, hence the cast; the temporary from Left lives until the call returns.
  f.Format("%s=%.02lf/%d", static_cast<LPCSTR>(s.Left(2)), 2.5, -7);
  EXPECT_EQ(f, "ab=2.50/-7");

  LPSTR buffer = f.GetBuffer(16);
  buffer[0] = 'X';
  buffer[1] = '\0';
  // With no length given, the NUL written at index 1 sets the new length to 1.
  f.ReleaseBuffer();
  EXPECT_EQ(f, "X");
  std::strcpy(f.GetBufferSetLength(3), "xyz");
  f.ReleaseBuffer(2);
  EXPECT_EQ(f, "xy");

  const struct {
    const char* a;
    const char* b;
    int order;   // sign of Compare
    int noCase;  // sign of CompareNoCase
  } cases[] = {{"abc", "abc", 0, 0},
               {"abc", "ABC", 1, 0},
               {"ab", "abc", -1, -1},
               {"\xD6\xD0", "\xD6\xD0", 0, 0},
               {"\xC4\x41", "\xC4\x61", -1, -1}};
  for (const auto& c : cases) {
    const CString a(c.a);
    // The table holds signs, not exact results, so a value such as -5 becomes 0 - 1 = -1 first.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(a.Compare(c.b)), c.order) << c.a << " " << c.b;
    // In the last row, folding 0x41 and 0x61 as A and a would give 0; as trail bytes they stay
    // different, giving -1.
    EXPECT_EQ(sign(a.CompareNoCase(c.b)), c.noCase) << "a trail byte is not a letter: " << c.a;
    EXPECT_EQ(a == c.b, c.order == 0);
    EXPECT_EQ(a < CString(c.b), c.order < 0);
  }
  EXPECT_TRUE(CString().IsEmpty());
  EXPECT_EQ(CString('-', 3), "---");
}

}  // namespace
