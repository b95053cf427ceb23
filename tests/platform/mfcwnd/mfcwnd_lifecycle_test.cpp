// A CWnd's life with its window: attachment before WM_NCCREATE, PreSubclassWindow on creation
// and on subclassing, the handle maps, subclassing undone, and PostNcDestroy after detaching.
#include <thread>

#include "mfcwnd_fixture.h"

namespace {

using namespace mfcwnd_test;

std::string MessageName(UINT message) {
  switch (message) {
    case WM_NCCREATE:
      return "WM_NCCREATE";
    case WM_NCCALCSIZE:
      return "WM_NCCALCSIZE";
    case WM_CREATE:
      return "WM_CREATE";
    default:
      return "";
  }
}

// Records PreSubclassWindow (and whether the object was attached by then), the creation
// messages that reach WindowProc, and OnCreate's view of the creation record.
class CLifeProbe : public CWnd {
 public:
  int m_preSubclassCalls = 0;

  void PreSubclassWindow() override {
    ++m_preSubclassCalls;
    Record(std::string("PreSubclassWindow ") + (m_hWnd && FromHandlePermanent(m_hWnd) == this ? "attached" : "?"));
    CWnd::PreSubclassWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (!MessageName(message).empty()) Record(MessageName(message));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    Record(std::string("OnCreate ") + lpCreateStruct->lpszName);
    return CWnd::OnCreate(lpCreateStruct);
  }
  afx_msg LRESULT OnProbe(WPARAM, LPARAM) { return 99; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLifeProbe, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_USER + 2, OnProbe)
END_MESSAGE_MAP()

TEST_F(MfcWindowTest, CreationAttachesTheObjectBeforeTheFirstMessage) {
  CLifeProbe parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr));
  Take();
  CLifeProbe child;
  ASSERT_TRUE(child.Create(kPlainClass, "child", WS_VISIBLE, CRect(5, 5, 45, 25), &parent, 42));
  EXPECT_EQ(Take(), (Log{"PreSubclassWindow attached", "WM_NCCREATE", "WM_NCCALCSIZE", "WM_CREATE", "OnCreate child"}));
  EXPECT_EQ(CWnd::FromHandlePermanent(child.m_hWnd), &child);
  EXPECT_EQ(GetWindowLongPtrA(child.m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc()));
  EXPECT_EQ(child.GetDlgCtrlID(), 42);
  EXPECT_EQ(child.GetStyle() & WS_CHILD, static_cast<DWORD>(WS_CHILD)) << "Create makes a child";
  EXPECT_EQ(child.GetParent(), &parent);
  EXPECT_EQ(child.SendMessage(WM_USER + 2), 99);
  EXPECT_EQ(child.SendMessage(WM_USER, 1, 2), kOriginalAnswer) << "Default reaches the class's own procedure";
  EXPECT_EQ(Take(), Log{"original 1024 1 2"});
}

// Creates a child object of its own while it is itself being created.
class CNesting : public CWnd {
 public:
  CLifeProbe m_inner;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    return m_inner.Create(nullptr, "inner", WS_VISIBLE, CRect(0, 0, 5, 5), this, 3) ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNesting, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(MfcWindowTest, AWindowCreatedDuringAnotherCreationGetsItsOwnObject) {
  CNesting outer;
  ASSERT_TRUE(outer.CreateEx(0, nullptr, "outer", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_hWnd), &outer);
  EXPECT_EQ(CWnd::FromHandlePermanent(outer.m_inner.m_hWnd), &outer.m_inner);
  EXPECT_EQ(outer.m_inner.GetParent(), &outer);
  EXPECT_EQ(outer.m_inner.m_preSubclassCalls, 1);
  CLifeProbe later;
  ASSERT_TRUE(later.CreateEx(0, nullptr, "later", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr))
      << "the creation hook is ready for the next object";
  EXPECT_EQ(later.m_preSubclassCalls, 1);
  EXPECT_EQ(VpLiveHookCount(), 0) << "the hook is gone between creations";
}

enum class Attachment { kCreate, kSubclassWindow, kSubclassDlgItem };

TEST_F(MfcWindowTest, PreSubclassWindowRunsOnceForEveryWayOfAttaching) {
  for (Attachment how : {Attachment::kCreate, Attachment::kSubclassWindow, Attachment::kSubclassDlgItem}) {
    HWND parent = CreatePlain(WS_POPUP, 0, 0, 100, 100);
    HWND control = CreatePlain(WS_CHILD, 0, 0, 10, 10, parent, 7);
    Take();
    CLifeProbe probe;
    switch (how) {
      case Attachment::kCreate:
        ASSERT_TRUE(probe.Create(nullptr, "", 0, CRect(0, 0, 5, 5), CWnd::FromHandle(parent), 8));
        break;
      case Attachment::kSubclassWindow:
        ASSERT_TRUE(probe.SubclassWindow(control));
        break;
      case Attachment::kSubclassDlgItem:
        EXPECT_FALSE(probe.SubclassDlgItem(99, CWnd::FromHandle(parent))) << "no such control";
        ASSERT_TRUE(probe.SubclassDlgItem(7, CWnd::FromHandle(parent)));
        EXPECT_EQ(probe.m_hWnd, control);
        break;
    }
    EXPECT_EQ(probe.m_preSubclassCalls, 1) << static_cast<int>(how);
    const Log log = Take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "PreSubclassWindow attached");
    EXPECT_EQ(probe.SendMessage(WM_USER + 2), 99) << "messages go through the object's map";
    DestroyWindow(parent);
    EXPECT_EQ(probe.m_hWnd, nullptr) << "destroying the window detached the object";
  }
}

TEST_F(MfcWindowTest, UnsubclassingRestoresTheOriginalProcedure) {
  HWND plain = CreatePlain(WS_POPUP, 0, 0, 40, 40);
  const LONG_PTR original = GetWindowLongPtrA(plain, GWLP_WNDPROC);
  CLifeProbe probe;
  ASSERT_TRUE(probe.SubclassWindow(plain));
  EXPECT_EQ(SendMessageA(plain, WM_USER + 2, 0, 0), 99);
  CLifeProbe second;
  EXPECT_FALSE(second.SubclassWindow(plain)) << "a window has one object";
  EXPECT_EQ(second.m_preSubclassCalls, 0);

  EXPECT_EQ(probe.UnsubclassWindow(), plain);
  EXPECT_EQ(probe.m_hWnd, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(plain, GWLP_WNDPROC), original);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(SendMessageA(plain, WM_USER + 2, 0, 0), kOriginalAnswer) << "the object's map is out of the way";
  EXPECT_TRUE(second.SubclassWindow(plain)) << "the window can be subclassed again";
  second.DestroyWindow();
}

TEST_F(MfcWindowTest, FromHandleGivesTheAttachedObjectOrATemporaryOne) {
  HWND plain = CreatePlain(WS_POPUP, 0, 0, 40, 40);
  CWnd* temporary = CWnd::FromHandle(plain);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandle(plain), temporary) << "the same object until idle time";
  EXPECT_EQ(temporary->GetRuntimeClass(), RUNTIME_CLASS(CWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  CWnd::DeleteTempMap();
  EXPECT_TRUE(IsWindow(plain)) << "releasing a temporary object leaves its window alone";

  CWnd attached;
  ASSERT_TRUE(attached.Attach(plain));
  EXPECT_EQ(CWnd::FromHandle(plain), &attached);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), &attached);
  CWnd other;
  EXPECT_FALSE(other.Attach(plain)) << "already in the map";
  EXPECT_FALSE(other.Attach(nullptr));
  CWnd* elsewhere = &attached;
  std::thread([&] { elsewhere = CWnd::FromHandlePermanent(plain); }).join();
  EXPECT_EQ(elsewhere, nullptr) << "the map belongs to the thread";
  EXPECT_EQ(attached.Detach(), plain);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  EXPECT_TRUE(IsWindow(plain)) << "detaching keeps the window";

  CWnd* wrapper = CWnd::FromHandle(plain);
  EXPECT_TRUE(wrapper->DestroyWindow());
  EXPECT_FALSE(IsWindow(plain));
  EXPECT_EQ(wrapper->m_hWnd, nullptr);
}

TEST_F(MfcWindowTest, AnObjectGoingOutOfScopeDestroysItsWindow) {
  HWND hWnd = nullptr;
  {
    CLifeProbe probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    hWnd = probe.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// A heap object that deletes itself once its window is gone.
class CSelfDeleting : public CWnd {
 public:
  CSelfDeleting() { ++live; }
  ~CSelfDeleting() override { --live; }
  static inline int live = 0;

  BOOL m_allowPreCreate = TRUE;
  int m_createResult = 0;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override { return m_allowPreCreate && CWnd::PreCreateWindow(cs); }

 protected:
  void PostNcDestroy() override {
    Record(std::string("PostNcDestroy ") + (m_hWnd ? "attached" : "detached"));
    delete this;
  }
  afx_msg int OnCreate(LPCREATESTRUCT) { return m_createResult; }
  afx_msg void OnNcDestroy() {
    Record("OnNcDestroy");
    CWnd::OnNcDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfDeleting, CWnd)
  ON_WM_CREATE()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

struct EndCase {
  const char* name;
  bool created;
  Log log;
};

TEST_F(MfcWindowTest, PostNcDestroyComesAfterDetachingAndMayDeleteTheObject) {
  const EndCase cases[] = {
      {"DestroyWindow", true, {"OnNcDestroy", "PostNcDestroy detached"}},
      {"parent destroyed", true, {"OnNcDestroy", "PostNcDestroy detached"}},
      {"OnCreate refuses", false, {"OnNcDestroy", "PostNcDestroy detached"}},
      {"PreCreateWindow refuses", false, {"PostNcDestroy detached"}},
      {"no such class", false, {"PostNcDestroy detached"}},
  };
  for (const EndCase& c : cases) {
    const std::string name = c.name;
    HWND parent = CreatePlain(WS_POPUP, 0, 0, 50, 50);
    auto* wnd = new CSelfDeleting;
    if (name == "OnCreate refuses") wnd->m_createResult = -1;
    if (name == "PreCreateWindow refuses") wnd->m_allowPreCreate = FALSE;
    const LPCSTR cls = name == "no such class" ? "NoSuchClass" : nullptr;
    const BOOL created = wnd->CreateEx(0, cls, "", WS_CHILD, 0, 0, 10, 10, parent, nullptr);
    EXPECT_EQ(created != FALSE, c.created) << name;
    if (created) {
      HWND hWnd = wnd->m_hWnd;
      EXPECT_EQ(CSelfDeleting::live, 1);
      if (name == "DestroyWindow") {
        EXPECT_TRUE(wnd->DestroyWindow());
      }
      DestroyWindow(parent);
      EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    } else {
      DestroyWindow(parent);
    }
    EXPECT_EQ(Take(), c.log) << name;
    EXPECT_EQ(CSelfDeleting::live, 0) << name;
  }
}

}  // namespace
