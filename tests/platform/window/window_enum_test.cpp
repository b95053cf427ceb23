// Walking the window tree: a thread's top-level windows and a window's descendants, in z-order,
// with the callback free to stop the walk or to change the tree under it.
#include <functional>
#include <thread>

#include "window_fixture.h"

namespace {

BOOL CALLBACK KeepGoing(HWND, LPARAM) { return TRUE; }

using Names = std::vector<std::string>;

class WindowEnumTest : public WindowTest {
 protected:
  // Walks with a callback that records each window's name and then runs onVisit (if set); the
  // walk stops at the window named stopAt. Windows the test did not make (the system's own, such
  // as a thread's input-method window, and other programs') are passed over.
  Names Walk(const std::function<BOOL(WNDENUMPROC, LPARAM)>& enumerate, const std::string& stopAt = "",
             BOOL* pResult = nullptr) {
    visited_.clear();
    stopAt_ = stopAt;
    const BOOL result = enumerate(&WindowEnumTest::Visit, reinterpret_cast<LPARAM>(this));
    if (pResult) *pResult = result;
    return visited_;
  }

  std::function<void(HWND)> onVisit_;

 private:
  static BOOL CALLBACK Visit(HWND hwnd, LPARAM lParam) {
    auto* self = reinterpret_cast<WindowEnumTest*>(lParam);
    const std::string name = self->NameOf(hwnd);
    if (name == "?") return TRUE;
    self->visited_.push_back(name);
    if (self->onVisit_) self->onVisit_(hwnd);
    return name == self->stopAt_ ? FALSE : TRUE;
  }

  Names visited_;
  std::string stopAt_;
};

TEST_F(WindowEnumTest, ThreadWindowsAreTheTopLevelsInZOrder) {
  HWND back = Create("back", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  Create("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, back);
  Create("front", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50);
  Create("owned", WS_POPUP, 20, 20, 50, 50, back);
  Create("topmost", WS_POPUP, 0, 0, 5, 5, nullptr, 0, WS_EX_TOPMOST);
  const DWORD self = GetCurrentThreadId();
  auto threadWindows = [self](WNDENUMPROC fn, LPARAM lp) { return EnumThreadWindows(self, fn, lp); };

  BOOL result = FALSE;
  EXPECT_EQ(Walk(threadWindows, "", &result), (Names{"topmost", "owned", "front", "back"}));
  EXPECT_TRUE(result);
  EXPECT_EQ(Walk(threadWindows, "owned", &result), (Names{"topmost", "owned"}));
  EXPECT_FALSE(result) << "stopped by the callback";
}

TEST_F(WindowEnumTest, ThreadWithoutWindowsEnumeratesNothing) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "EnumThreadWindows: FALSE \"if there are no windows found in the thread\"; Wine returns TRUE");
  DWORD idle = 0;
  std::thread([&idle] { idle = GetCurrentThreadId(); }).join();
  EXPECT_FALSE(EnumThreadWindows(idle, KeepGoing, 0)) << "a thread without windows";
}

// The documentation is silent on a null callback: ours refuses it, Windows calls it.
TEST_F(WindowEnumTest, NullCallbackIsRefused) {
  SKIP_UNLESS_OUR_PLATFORM("Windows calls a null callback");
  Create("w", WS_POPUP, 0, 0, 10, 10);
  EXPECT_FALSE(EnumThreadWindows(GetCurrentThreadId(), nullptr, 0));
  EXPECT_FALSE(EnumChildWindows(nullptr, nullptr, 0));
}

TEST_F(WindowEnumTest, ChildWindowsComeEachBeforeItsOwnChildren) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND a = Create("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  Create("a1", WS_CHILD, 0, 0, 10, 10, a);
  Create("a2", WS_CHILD, 0, 0, 10, 10, a);
  Create("b", WS_CHILD, 50, 50, 10, 10, top);
  auto children = [](HWND parent) {
    return [parent](WNDENUMPROC fn, LPARAM lp) { return EnumChildWindows(parent, fn, lp); };
  };

  BOOL result = FALSE;
  EXPECT_EQ(Walk(children(top), "", &result), (Names{"a", "a1", "a2", "b"}));
  EXPECT_TRUE(result);
  EXPECT_EQ(Walk(children(a)), (Names{"a1", "a2"}));
  EXPECT_EQ(Walk(children(top), "a1", &result), (Names{"a", "a1"}));
  EXPECT_FALSE(result);
  EXPECT_FALSE(EnumChildWindows(reinterpret_cast<HWND>(0x7777), KeepGoing, 0));
}

TEST_F(WindowEnumTest, NoParentWalksTheTopLevelWindows) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "EnumChildWindows: with a null parent \"this function is equivalent to EnumWindows\"; Wine enumerates "
      "nothing");
  HWND top = Create("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  Create("a", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
  EXPECT_EQ(Walk([](WNDENUMPROC fn, LPARAM lp) { return EnumChildWindows(nullptr, fn, lp); }), (Names{"top"}))
      << "the top-level windows (of this test: the others are passed over)";
}

TEST_F(WindowEnumTest, TheWalkSkipsWindowsDestroyedOnTheWayAndNotMadeOnTheWay) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND a = Create("a", WS_CHILD, 0, 0, 50, 50, top);
  Create("a1", WS_CHILD, 0, 0, 10, 10, a);
  Create("b", WS_CHILD, 50, 50, 10, 10, top);
  onVisit_ = [&](HWND hwnd) {
    if (hwnd != a) return;
    DestroyWindow(a);  // with a1
    Create("late", WS_CHILD, 0, 0, 10, 10, top);
  };
  EXPECT_EQ(Walk([top](WNDENUMPROC fn, LPARAM lp) { return EnumChildWindows(top, fn, lp); }), (Names{"a", "b"}));
  onVisit_ = nullptr;
}

}  // namespace
