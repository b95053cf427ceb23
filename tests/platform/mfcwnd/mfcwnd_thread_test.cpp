// The thread and application objects: pre-translation up the window tree, the run loop's idle
// processing, and the ends of the loop.
#include "mfcwnd_fixture.h"

namespace {

using namespace mfcwnd_test;

// Puts windows and an application object through the message loop and compares the order of what
// happened. Windows and application write short strings with Record, and Take hands back those
// written since its previous call, so each check covers one stretch of a test. The fixture makes a
// fresh application object per test. Tests that run the loop point its m_pMainWnd at a window on
// the stack, so the pointer has to be cleared before that window goes.
constexpr UINT kPosted = WM_USER + 3;

// Records PreTranslateMessage and takes (returns TRUE for) one chosen message.
class CTranslating : public CWnd {
 public:
  explicit CTranslating(std::string name) : m_name(std::move(name)) {}
  UINT m_take = 0;

  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Other traffic such as painting and activation is left out, so the expected logs hold just
    // the messages under test.
    if (pMsg->message == kPosted || pMsg->message == WM_KEYDOWN)
      Record(m_name + " PreTranslate " + std::to_string(pMsg->message));
    return pMsg->message == m_take;
  }

 protected:
  afx_msg LRESULT OnPosted(WPARAM, LPARAM) {
    Record(m_name + " handled");
    return 0;
  }
  afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { Record(m_name + " OnKeyDown " + std::to_string(nChar)); }
  afx_msg void OnChar(UINT nChar, UINT, UINT) { Record(m_name + " OnChar " + std::to_string(nChar)); }
  DECLARE_MESSAGE_MAP()

 private:
  std::string m_name;
};

BEGIN_MESSAGE_MAP(CTranslating, CWnd)
  ON_MESSAGE(kPosted, OnPosted)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
END_MESSAGE_MAP()

// The application object of these tests: records its idle calls.
class CTestApp : public CWinApp {
 public:
  BOOL OnIdle(LONG lCount) override {
    Record("OnIdle " + std::to_string(lCount));
    // The base class's answer decides whether the loop asks again with a higher count or waits for
    // a message.
    return CWinApp::OnIdle(lCount);
  }
};

class ThreadTest : public MfcWindowTest {
 protected:
  void SetUp() override {
    MfcWindowTest::SetUp();
    ASSERT_EQ(AfxGetApp(), nullptr) << "no application object outside a test's own";
    m_app = std::make_unique<CTestApp>();
  }
  void TearDown() override {
    // The application object goes before the base teardown, and its destructor is what clears the
    // pointer AfxGetApp returns.
    m_app.reset();
    EXPECT_EQ(AfxGetApp(), nullptr);
    MfcWindowTest::TearDown();
  }
  std::unique_ptr<CTestApp> m_app;
};

struct TakeCase {
  const char* taker;
  Log log;
};

TEST_F(ThreadTest, PreTranslationWalksFromTheTargetUpToTheMainWindow) {
  const std::string posted = std::to_string(kPosted);
  const TakeCase cases[] = {
      {"nobody",
       {"grandchild PreTranslate " + posted, "child PreTranslate " + posted, "frame PreTranslate " + posted,
        "grandchild handled"}},
      {"child", {"grandchild PreTranslate " + posted, "child PreTranslate " + posted}},
      {"frame", {"grandchild PreTranslate " + posted, "child PreTranslate " + posted, "frame PreTranslate " + posted}},
  };
  CTranslating frame("frame"), child("child"), grandchild("grandchild");
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
  ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 150, 150), &frame, 1));
  ASSERT_TRUE(grandchild.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 100, 100), &child, 2));
  m_app->m_pMainWnd = &frame;
  EXPECT_EQ(AfxGetMainWnd(), &frame);
  for (const TakeCase& c : cases) {
    const std::string taker = c.taker;
    frame.m_take = taker == "frame" ? kPosted : 0;
    child.m_take = taker == "child" ? kPosted : 0;
    grandchild.PostMessage(kPosted);
    // PumpMessage handles one message, and a posted message is fetched ahead of any pending
    // WM_PAINT, so a single call reaches kPosted.
    ASSERT_TRUE(m_app->PumpMessage());
    EXPECT_EQ(Take(), c.log) << taker << " takes it: the walk stops there and the message is not dispatched";
  }

  child.m_take = WM_KEYDOWN;
  grandchild.SetFocus();
  // Drains and then discards what creation and the focus change caused, so the next log starts
  // with the key.
  Pump();
  Take();
  VpInjectKey('A', 0x1E, TRUE);
  VpInjectKey('A', 0x1E, FALSE);
  // PumpMessage would wait on an empty queue, so a peek that removes nothing guards each call.
  MSG waiting;
  while (PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE)) m_app->PumpMessage();
  EXPECT_EQ(Take(), (Log{"grandchild PreTranslate 256", "child PreTranslate 256"}))
      << "a taken key is neither dispatched nor translated into a character";

  // This popup has no parent, so the walk from it ends at once and the main window is then asked
  // separately.
  CTranslating other("other");
  ASSERT_TRUE(other.CreateEx(0, nullptr, "", WS_POPUP, 300, 0, 50, 50, nullptr, nullptr));
  frame.m_take = child.m_take = 0;
  other.PostMessage(kPosted);
  ASSERT_TRUE(m_app->PumpMessage());
  EXPECT_EQ(Take(), (Log{"other PreTranslate " + posted, "frame PreTranslate " + posted, "other handled"}))
      << "a window outside the main window's family also goes past the main window";
  m_app->m_pMainWnd = nullptr;
}

// A main window that ends the loop on its third timer tick.
class CTicker : public CWnd {
 public:
  int m_ticks = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    Record("OnTimer " + std::to_string(nIDEvent));
    if (++m_ticks == 3) {
      KillTimer(nIDEvent);
      PostQuitMessage(42);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTicker, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ThreadTest, RunCallsOnIdleWhileIdleAndEndsWithTheQuitCode) {
  CTicker ticker;
  ASSERT_TRUE(ticker.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  m_app->m_pMainWnd = &ticker;
  // With the creation messages gone, Run finds an empty queue and starts with OnIdle 0.
  Pump();
  ticker.SetTimer(5, 1000, nullptr);
  const DWORD start = GetTickCount();
  EXPECT_EQ(m_app->Run(), 42);
  // OnIdle 0 returns TRUE and OnIdle 1 FALSE, then the loop waits; each WM_TIMER sets the count
  // back to 0. After the third tick WM_QUIT is waiting, so no idle call follows it.
  EXPECT_EQ(Take(), (Log{"OnIdle 0", "OnIdle 1", "OnTimer 5", "OnIdle 0", "OnIdle 1", "OnTimer 5", "OnIdle 0",
                         "OnIdle 1", "OnTimer 5"}))
      << "idle processing until OnIdle returns FALSE, again after each message";
  EXPECT_EQ(GetTickCount() - start, 3000u) << "the idle loop waited for each tick in virtual time";
  m_app->m_pMainWnd = nullptr;
}

TEST_F(ThreadTest, DestroyingTheMainWindowEndsTheLoop) {
  CTicker main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  m_app->m_pMainWnd = &main;
  main.PostMessage(WM_CLOSE);
  EXPECT_EQ(m_app->Run(), 0);
  EXPECT_EQ(main.m_hWnd, nullptr);
  EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

TEST_F(ThreadTest, RepeatedMouseMovesAndPaintingDoNotRestartIdleProcessing) {
  struct IdleCase {
    UINT message;
    POINT pt;
    BOOL idle;
  };
  const IdleCase cases[] = {
      {WM_MOUSEMOVE, {5, 5}, TRUE},   {WM_MOUSEMOVE, {5, 5}, FALSE}, {WM_MOUSEMOVE, {6, 5}, TRUE},
      {WM_NCMOUSEMOVE, {6, 5}, TRUE}, {WM_PAINT, {0, 0}, FALSE},     {WM_KEYDOWN, {0, 0}, TRUE},
      {WM_TIMER, {0, 0}, TRUE},
  };
  for (const IdleCase& c : cases) {
    // The position goes in pt, not lParam. The rows depend on their order: (6,5) differs from the
    // previous (5,5), and WM_NCMOUSEMOVE at the same (6,5) still gives TRUE because the message
    // differs.
    MSG msg{nullptr, c.message, 0, 0, 0, c.pt};
    EXPECT_EQ(m_app->IsIdleMessage(&msg), c.idle) << c.message << " at " << c.pt.x << "," << c.pt.y;
  }
}

}  // namespace
