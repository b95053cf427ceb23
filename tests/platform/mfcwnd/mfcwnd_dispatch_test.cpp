// Message maps: each message reaches its handler with the arguments cracked as MFC cracks them,
// a derived map falls back to its base's, Default() reaches the original window procedure, and
// nothing a handler throws leaves the window procedure.
#include <stdexcept>

#include "mfcwnd_fixture.h"

namespace {

using namespace mfcwnd_test;

std::string Point(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Every handler writes its name and arguments; windows are shown as "self", "null" or "other".
class CProbe : public CWnd {
 public:
  std::string Who(CWnd* pWnd) const { return !pWnd ? "null" : pWnd == this ? "self" : "other"; }

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy) { Note("OnSize", nType, cx, cy); }
  afx_msg void OnMove(int x, int y) { Note("OnMove", x, y); }
  afx_msg void OnSetFocus(CWnd* pOldWnd) { Record("OnSetFocus " + Who(pOldWnd)); }
  afx_msg void OnKillFocus(CWnd* pNewWnd) { Record("OnKillFocus " + Who(pNewWnd)); }
  afx_msg void OnCaptureChanged(CWnd* pWnd) { Record("OnCaptureChanged " + Who(pWnd)); }
  afx_msg void OnEnable(BOOL bEnable) { Note("OnEnable", bEnable); }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) { Note("OnShowWindow", bShow, nStatus); }
  afx_msg void OnTimer(UINT_PTR nIDEvent) { Note("OnTimer", static_cast<long>(nIDEvent)); }
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) { Note("OnChar", nChar, nRepCnt, nFlags); }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Note("OnKeyDown", nChar, nRepCnt, nFlags); }
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { Note("OnKeyUp", nChar, nRepCnt, nFlags); }
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { Note("OnSysKeyDown", nChar, nRepCnt, nFlags); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { Record("OnLButtonDown " + Flags(nFlags) + Point(point)); }
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { Record("OnLButtonUp " + Flags(nFlags) + Point(point)); }
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) { Record("OnLButtonDblClk " + Flags(nFlags) + Point(point)); }
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point) { Record("OnRButtonDown " + Flags(nFlags) + Point(point)); }
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point) { Record("OnRButtonUp " + Flags(nFlags) + Point(point)); }
  afx_msg void OnMouseMove(UINT nFlags, CPoint point) { Record("OnMouseMove " + Flags(nFlags) + Point(point)); }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    Note("OnSetCursor " + Who(pWnd), nHitTest, message);
    return TRUE;
  }
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    Note("OnMouseActivate " + Who(pDesktopWnd), nHitTest, message);
    return MA_NOACTIVATE;
  }
  afx_msg UINT OnNcHitTest(CPoint point) {
    Record("OnNcHitTest " + Point(point));
    return static_cast<UINT>(m_hitTest);
  }
  afx_msg UINT OnGetDlgCode() {
    Record("OnGetDlgCode");
    return DLGC_WANTCHARS;
  }
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    Record("OnActivate " + std::to_string(nState) + " " + Who(pWndOther) + " " + std::to_string(bMinimized));
  }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    Record(std::string("OnEraseBkgnd ") + (pDC->m_hDC == m_erasing ? "dc" : "?"));
    return TRUE;
  }
  afx_msg void OnClose() { Record("OnClose"); }
  afx_msg void OnNcPaint() { Record("OnNcPaint"); }
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    Record("OnHScroll " + std::to_string(nSBCode) + " " + std::to_string(nPos) + " " + (pScrollBar ? "bar" : "null"));
  }
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    Record("OnVScroll " + std::to_string(nSBCode) + " " + std::to_string(nPos) + " " + (pScrollBar ? "bar" : "null"));
  }
  afx_msg LRESULT OnUserMessage(WPARAM wParam, LPARAM lParam) {
    Note("OnUserMessage", static_cast<long>(wParam), static_cast<long>(lParam));
    return static_cast<LRESULT>(wParam + lParam);
  }

  DECLARE_MESSAGE_MAP()

 public:
  HDC m_erasing = nullptr;
  int m_hitTest = HTCLIENT;

 private:
  template <class... Args>
  static void Note(const std::string& name, Args... args) {
    std::string entry = name;
    ((entry += " " + std::to_string(args)), ...);
    Record(entry);
  }
  static std::string Flags(UINT nFlags) { return std::to_string(nFlags) + " "; }
};

BEGIN_MESSAGE_MAP(CProbe, CWnd)
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_CAPTURECHANGED()
  ON_WM_ENABLE()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_SYSKEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEACTIVATE()
  ON_WM_NCHITTEST()
  ON_WM_GETDLGCODE()
  ON_WM_ACTIVATE()
  ON_WM_ERASEBKGND()
  ON_WM_CLOSE()
  ON_WM_NCPAINT()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_USER + 5, OnUserMessage)
END_MESSAGE_MAP()

constexpr LPARAM kSelf = -7;  // stands for the probe's own window handle

struct DispatchCase {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* handled;
  LRESULT result;
};

TEST_F(MfcWindowTest, EachMessageReachesItsHandlerWithTheArgumentsCracked) {
  const WPARAM self = static_cast<WPARAM>(kSelf);
  const DispatchCase cases[] = {
      {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 40), "OnSize 2 300 40", 0},
      {WM_MOVE, 0, MAKELPARAM(-5, 7), "OnMove -5 7", 0},
      {WM_SETFOCUS, self, 0, "OnSetFocus self", 0},
      {WM_KILLFOCUS, 0, 0, "OnKillFocus null", 0},
      {WM_CAPTURECHANGED, 0, kSelf, "OnCaptureChanged self", 0},
      {WM_ENABLE, FALSE, 0, "OnEnable 0", 0},
      {WM_SHOWWINDOW, TRUE, 3, "OnShowWindow 1 3", 0},
      {WM_TIMER, 77, 0, "OnTimer 77", 0},
      {WM_CHAR, 'a', MAKELPARAM(2, 0x1E), "OnChar 97 2 30", 0},
      {WM_KEYDOWN, VK_RETURN, MAKELPARAM(1, 0x1C), "OnKeyDown 13 1 28", 0},
      {WM_KEYUP, VK_TAB, MAKELPARAM(1, 0xC00F), "OnKeyUp 9 1 49167", 0},
      {WM_SYSKEYDOWN, VK_F4, MAKELPARAM(1, 0x203E), "OnSysKeyDown 115 1 8254", 0},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(10, -3), "OnLButtonDown 5 10,-3", 0},
      {WM_LBUTTONUP, 0, MAKELPARAM(11, 4), "OnLButtonUp 0 11,4", 0},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(1, 2), "OnLButtonDblClk 1 1,2", 0},
      {WM_RBUTTONDOWN, MK_RBUTTON | MK_CONTROL, MAKELPARAM(3, 4), "OnRButtonDown 10 3,4", 0},
      {WM_RBUTTONUP, 0, MAKELPARAM(5, 6), "OnRButtonUp 0 5,6", 0},
      {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-1, -1), "OnMouseMove 1 -1,-1", 0},
      {WM_SETCURSOR, self, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "OnSetCursor self 1 512", TRUE},
      {WM_MOUSEACTIVATE, self, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN), "OnMouseActivate self 1 513", MA_NOACTIVATE},
      {WM_NCHITTEST, 0, MAKELPARAM(-20, 15), "OnNcHitTest -20,15", HTTRANSPARENT},
      {WM_GETDLGCODE, 0, 0, "OnGetDlgCode", DLGC_WANTCHARS},
      {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0, "OnActivate 2 null 1", 0},
      {WM_CLOSE, 0, 0, "OnClose", 0},
      {WM_NCPAINT, 1, 0, "OnNcPaint", 0},
      {WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0, "OnHScroll 5 40 null", 0},
      {WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), kSelf, "OnVScroll 1 0 bar", 0},
      {WM_USER + 5, 11, 22, "OnUserMessage 11 22", 33},
  };
  CProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  probe.m_hitTest = HTTRANSPARENT;
  const auto hSelf = reinterpret_cast<LPARAM>(probe.m_hWnd);
  for (const DispatchCase& c : cases) {
    Take();
    const WPARAM w = c.wParam == self ? static_cast<WPARAM>(hSelf) : c.wParam;
    const LPARAM l = c.lParam == kSelf ? hSelf : c.lParam;
    EXPECT_EQ(probe.SendMessage(c.message, w, l), c.result) << c.handled;
    EXPECT_EQ(Take(), Log{c.handled});
  }
  HDC dc = ::GetDC(probe.m_hWnd);
  probe.m_erasing = dc;
  EXPECT_EQ(probe.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), TRUE);
  EXPECT_EQ(Take(), Log{"OnEraseBkgnd dc"}) << "the CDC wraps the message's DC";
  ::ReleaseDC(probe.m_hWnd, dc);
  EXPECT_TRUE(IsWindow(probe.m_hWnd)) << "OnClose did not pass WM_CLOSE on";
}

TEST_F(MfcWindowTest, InputMessagesReachTheHandlersOfTheWindowUnderTheMouseAndWithTheFocus) {
  CProbe probe;
  ASSERT_TRUE(probe.CreateEx(0, nullptr, "probe", WS_POPUP | WS_VISIBLE, 100, 80, 60, 40, nullptr, nullptr));
  probe.SetFocus();
  Pump();
  Take();
  VpInjectMouseMove(130, 95);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectKey('A', 0x1E, TRUE);
  Pump();
  Log seen;
  for (const std::string& entry : Take())
    if (entry.rfind("OnLButtonDown", 0) == 0 || entry.rfind("OnKeyDown", 0) == 0 || entry.rfind("OnChar", 0) == 0)
      seen.push_back(entry);
  EXPECT_EQ(seen, (Log{"OnLButtonDown 1 30,15", "OnKeyDown 65 1 30", "OnChar 97 1 30"}))
      << "client coordinates; TranslateMessage made the character";
  VpInjectMouseButton(VK_LBUTTON, FALSE);
  VpInjectKey('A', 0x1E, FALSE);
  Pump();
}

// A derived map with one entry of its own, over a base map with two.
class CBaseProbe : public CWnd {
 protected:
  afx_msg void OnLButtonDown(UINT, CPoint point) { Record("base OnLButtonDown " + Point(point)); }
  afx_msg void OnSize(UINT, int cx, int cy) { Record("base OnSize " + std::to_string(cx) + "x" + std::to_string(cy)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe {
 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    Record("derived OnLButtonDown");
    CBaseProbe::OnLButtonDown(nFlags, point);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(MfcWindowTest, ADerivedMapComesFirstAndFallsBackToItsBase) {
  HWND plain = CreatePlain(WS_POPUP, 0, 0, 40, 40);
  CDerivedProbe probe;
  ASSERT_TRUE(probe.SubclassWindow(plain));
  probe.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5));
  probe.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(40, 30));
  EXPECT_EQ(Take(), (Log{"derived OnLButtonDown", "base OnLButtonDown 4,5", "base OnSize 40x30"}));
  EXPECT_EQ(probe.SendMessage(WM_USER + 9, 1, 2), kOriginalAnswer) << "in no map: the original procedure";
  EXPECT_EQ(Take(), Log{"original " + std::to_string(WM_USER + 9) + " 1 2"});
  probe.DestroyWindow();
}

// Handlers that pass their message on, or not.
class CDefaulting : public CWnd {
 protected:
  afx_msg void OnLButtonDown(UINT, CPoint) {
    Record("handler");
    Record("Default " + std::to_string(Default()));
  }
  afx_msg LRESULT OnSwallowed(WPARAM, LPARAM) { return 7; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDefaulting, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_USER + 1, OnSwallowed)
END_MESSAGE_MAP()

TEST_F(MfcWindowTest, DefaultPassesTheCurrentMessageToTheOriginalProcedure) {
  HWND plain = CreatePlain(WS_POPUP, 0, 0, 40, 40);
  CDefaulting wnd;
  ASSERT_TRUE(wnd.SubclassWindow(plain));
  SendMessageA(plain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 9));
  EXPECT_EQ(Take(), (Log{"handler", "original 513 1 " + std::to_string(MAKELPARAM(3, 9)), "Default 0"}));
  EXPECT_EQ(SendMessageA(plain, WM_USER + 1, 0, 0), 7);
  EXPECT_EQ(Take(), Log{}) << "a handler that does not call Default keeps the message from the original";
  EXPECT_EQ(SendMessageA(plain, WM_USER, 4, 5), kOriginalAnswer);
  EXPECT_EQ(Take(), Log{"original 1024 4 5"});
  wnd.DestroyWindow();
}

// A handler that throws what it is told to.
struct CCountedException : CException {
  ~CCountedException() override { ++deleted; }
  static inline int deleted = 0;
};

enum class Throw { kNothing, kMfcException, kStdException, kInt };

class CThrowing : public CWnd {
 public:
  Throw m_throw = Throw::kNothing;
  int m_paints = 0;

 protected:
  void Raise() {
    switch (m_throw) {
      case Throw::kNothing:
        return;
      case Throw::kMfcException:
        throw new CCountedException;
      case Throw::kStdException:
        throw std::runtime_error("handler");
      case Throw::kInt:
        throw 42;
    }
  }
  afx_msg int OnCreate(LPCREATESTRUCT) {
    Raise();
    return 0;
  }
  afx_msg void OnLButtonDown(UINT, CPoint) {
    Raise();
    Record("clicked");
  }
  afx_msg void OnPaint() {
    ++m_paints;
    Raise();
    CPaintDC dc(this);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowing, CWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(MfcWindowTest, NothingAHandlerThrowsLeavesTheWindowProcedure) {
  for (Throw kind : {Throw::kMfcException, Throw::kStdException, Throw::kInt}) {
    CCountedException::deleted = 0;
    CThrowing wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr, nullptr));
    Pump();
    wnd.m_throw = kind;
    EXPECT_NO_THROW(EXPECT_EQ(wnd.SendMessage(WM_LBUTTONDOWN, 0, 0), 0));
    EXPECT_EQ(Take(), Log{}) << "the handler stopped at the throw";

    wnd.m_paints = 0;
    wnd.Invalidate();
    MSG msg;
    for (int i = 0; i < 100 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageA(&msg);
    EXPECT_EQ(wnd.m_paints, 1) << "a paint that threw leaves the window validated";
    RECT update;
    EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, &update, FALSE));

    wnd.m_throw = Throw::kNothing;
    wnd.SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(Take(), Log{"clicked"}) << "the window goes on working";
    wnd.DestroyWindow();

    CThrowing refused;
    refused.m_throw = kind;
    EXPECT_FALSE(refused.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr))
        << "a throwing OnCreate fails the creation";
    EXPECT_EQ(refused.m_hWnd, nullptr);
    EXPECT_EQ(VpLiveWindowCount(), 0);
    EXPECT_EQ(CCountedException::deleted, kind == Throw::kMfcException ? 3 : 0) << "each caught exception deleted";
  }
}

}  // namespace
