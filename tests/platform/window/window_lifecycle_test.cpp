// Windows: the message order of creation and destruction, window data, subclassing, timers and
// messages across threads.
#include <algorithm>
#include <thread>

#include "window_fixture.h"

namespace {

using Log = std::vector<std::string>;

// CreateWindowEx sends WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE in that order, then (for a child)
// WM_PARENTNOTIFY, and shows a WS_VISIBLE window; where the showing's WM_SHOWWINDOW falls among
// the first WM_SIZE and WM_MOVE the documentation leaves open: ours sends them first, Windows
// from the showing, so elsewhere only their arrival is checked.
TEST_F(WindowTest, CreationAndDestructionFollowTheDocumentedOrder) {
  Record({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY,
          WM_PARENTNOTIFY});
  // Compares the first messages with the documented ones in order, then removes them and compares
  // what is left with rest. Both logs are taken by value because they are cut and sorted here. The
  // length check comes first, as the iterators would otherwise run past the end of a short log.
  const auto expectCreation = [](Log got, const Log& documented, Log rest) {
    ASSERT_GE(got.size(), documented.size());
    EXPECT_EQ(Log(got.begin(), got.begin() + documented.size()), documented);
    got.erase(got.begin(), got.begin() + documented.size());
    if (!test_platform::OnOurPlatform()) {
      // Sorting both sides drops the order but still catches a missing, extra or repeated message.
      std::sort(got.begin(), got.end());
      std::sort(rest.begin(), rest.end());
    }
    EXPECT_EQ(got, rest);
  };
  HWND top = Create("top", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 200, 100);
  ASSERT_NE(top, nullptr);
  expectCreation(Take(), {"top WM_NCCREATE", "top WM_NCCALCSIZE", "top WM_CREATE"},
                 {"top WM_SIZE", "top WM_MOVE", "top WM_SHOWWINDOW"});
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, top, 0, 0, 42);
  expectCreation(Take(), {"child WM_NCCREATE", "child WM_NCCALCSIZE", "child WM_CREATE"},
                 {"child WM_SIZE", "child WM_MOVE", "top WM_PARENTNOTIFY", "child WM_SHOWWINDOW"});
  // Made without WS_VISIBLE, as only its place in the destruction order matters; the Take below
  // throws its creation messages away.
  Create("grandchild", WS_CHILD, 0, 0, 5, 5, child);
  Take();
  ASSERT_TRUE(DestroyWindow(top));
  // WM_DESTROY goes down the tree while the children still exist, and WM_NCDESTROY comes back up,
  // so a parent gets its last message after its children have had theirs.
  EXPECT_EQ(Take(), (Log{"top WM_DESTROY", "child WM_DESTROY", "grandchild WM_DESTROY", "grandchild WM_NCDESTROY",
                         "child WM_NCDESTROY", "top WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(top));
  EXPECT_EQ(test_platform::LiveWindows(), 0);
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow) {
  SKIP_KNOWN_WINE_DIFFERENCE(
      "WM_CREATE: when it returns -1 \"the window is destroyed\", which sends WM_DESTROY; Wine sends WM_NCDESTROY "
      "alone");
  Record({WM_CREATE, WM_DESTROY, WM_NCDESTROY});
  refuseCreate_ = true;
  EXPECT_EQ(Create("refused", WS_POPUP, 0, 0, 10, 10), nullptr);
  // The refused window still gets both destruction messages, so a procedure that frees its data in
  // WM_NCDESTROY can do so here as well.
  EXPECT_EQ(Take(), (Log{"refused WM_CREATE", "refused WM_DESTROY", "refused WM_NCDESTROY"}));
  EXPECT_EQ(test_platform::LiveWindows(), 0);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateWindowExA(0, kClass, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr)
      << "a child needs a parent";
}

TEST_F(WindowTest, OwnedWindowsGoBeforeTheirOwner) {
  Record({WM_DESTROY});
  HWND owner = Create("owner", WS_POPUP, 0, 0, 10, 10);
  // For a WS_POPUP window the parent argument names an owner: the window is not confined to the
  // owner's client area but is destroyed along with it.
  HWND owned = Create("owned", WS_POPUP, 0, 0, 10, 10, owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner) << "a popup's parent is its owner";
  DestroyWindow(owner);
  EXPECT_EQ(Take(), (Log{"owned WM_DESTROY", "owner WM_DESTROY"}));
}

TEST_F(WindowTest, TextDataPropertiesAndTreeQueries) {
  HWND top = Create("top", WS_POPUP, 0, 0, 100, 100);
  HWND a = Create("a", WS_CHILD, 0, 0, 10, 10, top, 0, 0, 101);
  HWND b = Create("b", WS_CHILD, 0, 0, 10, 10, top, 0, 0, 102);
  char text[8];
  EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 3);
  EXPECT_STREQ(text, "top");
  EXPECT_TRUE(SetWindowTextA(top, "a longer title"));
  EXPECT_EQ(GetWindowTextLengthA(top), 14);
  // The size passed includes the terminating null, so a buffer of 8 holds 7 of the 14 characters.
  EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 7) << "cut to the buffer";
  EXPECT_STREQ(text, "a longe");

  EXPECT_EQ(GetDlgItem(top, 102), b);
  EXPECT_EQ(GetDlgItem(top, 7), nullptr);
  EXPECT_EQ(GetDlgCtrlID(a), 101);
  EXPECT_EQ(GetWindow(top, GW_CHILD), a) << "children stand in the order they were made";
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_TRUE(IsChild(top, a));
  EXPECT_FALSE(IsChild(a, top));
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetAncestor(a, GA_ROOT), top);

  EXPECT_EQ(GetWindowLongPtrA(a, GWL_STYLE) & WS_CHILD, WS_CHILD);
  EXPECT_EQ(GetWindowLongPtrA(a, GWL_ID), 101);
  SetWindowLongPtrA(a, GWLP_USERDATA, 0x1234);
  EXPECT_EQ(GetWindowLongPtrA(a, GWLP_USERDATA), 0x1234);
  // Only where pointers are wider than LONG, as on 64-bit Windows, does the call with the plain
  // LONG refuse the window procedure's index; elsewhere there is nothing to check.
  if constexpr (sizeof(LONG_PTR) > sizeof(LONG)) {
    EXPECT_EQ(GetWindowLongA(a, GWL_WNDPROC), 0) << "a pointer does not fit a LONG";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  }

  // A property's value is just stored and handed back, so 7 does not have to be a real handle.
  EXPECT_TRUE(SetPropA(a, "name", reinterpret_cast<HANDLE>(7)));
  EXPECT_EQ(GetPropA(a, "name"), reinterpret_cast<HANDLE>(7));
  EXPECT_EQ(RemovePropA(a, "name"), reinterpret_cast<HANDLE>(7));
  EXPECT_EQ(GetPropA(a, "name"), nullptr);

  const HWND bogus = reinterpret_cast<HWND>(0x1234);
  // SendMessageA has no separate failure result, so a bad handle gives 0, which a window could
  // also have returned; PostMessageA does report the failure.
  EXPECT_EQ(SendMessageA(bogus, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageA(bogus, WM_USER, 0, 0));
  RECT r;
  EXPECT_FALSE(GetWindowRect(bogus, &r));
  EXPECT_FALSE(IsWindow(bogus));
  EXPECT_EQ(GetParent(bogus), nullptr);
}

WNDPROC g_original = nullptr;
std::vector<UINT> g_subclassed;

// Stands in front of the procedure in g_original, which must be set before the first message gets
// here. What it does not answer itself it passes on, so the window otherwise behaves as before.
LRESULT CALLBACK Subclass(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER) g_subclassed.push_back(msg);
  if (msg == WM_USER + 1) return 99;  // handled here, never reaches the original
  // CallWindowProcA is used instead of a direct call because the value SetWindowLongPtrA returns
  // may be a handle that only this function understands.
  return CallWindowProcA(g_original, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, SubclassingPutsAProcedureInFront) {
  Record({WM_USER});
  HWND w = Create("w", WS_POPUP, 0, 0, 10, 10);
  g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
  ASSERT_NE(g_original, nullptr);
  SendMessageA(w, WM_USER, 0, 0);
  EXPECT_EQ(SendMessageA(w, WM_USER + 1, 0, 0), 99);
  EXPECT_EQ(g_subclassed.size(), 1u);
  EXPECT_EQ(Take(), (Log{"w WM_USER"}));
  // Puts the first procedure back, so the window's later messages, those of its destruction
  // included, no longer pass through Subclass.
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
}

TEST_F(WindowTest, WindowTimersPostToTheWindowAndDieWithIt) {
  Record({WM_TIMER});
  HWND w = Create("w", WS_POPUP, 0, 0, 10, 10);
  EXPECT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
  // Advances by exactly one period, so the timer falls due once and a single WM_TIMER is expected.
  Clock().Advance(100);
  Pump();
  ASSERT_EQ(Take(), (Log{"w WM_TIMER"}));
  EXPECT_EQ(received_.back().wParam, 7u);
  EXPECT_TRUE(KillTimer(w, 7));
  // The timer is already gone, so killing it again reports failure.
  EXPECT_FALSE(KillTimer(w, 7));
  SetTimer(w, 8, 100, nullptr);
  // A negative count means the platform cannot tell how many timers live; the two count checks are
  // then skipped.
  const bool countsTimers = test_platform::LiveTimers() >= 0;
  if (countsTimers) {
    EXPECT_EQ(test_platform::LiveTimers(), 1);
  }
  DestroyWindow(w);
  if (countsTimers) {
    EXPECT_EQ(test_platform::LiveTimers(), 0);
  }
}

TEST_F(WindowTest, MessagesSentFromAnotherThreadRunOnTheWindowsThread) {
  Record({WM_USER});
  HWND w = Create("w", WS_POPUP, 0, 0, 10, 10);
  // Taken before the thread starts, because inside the lambda the same call would give the
  // sender's id.
  const DWORD self = GetCurrentThreadId();
  // Starts at a value the window does not return, so the 0 checked at the end shows that the reply
  // reached the sender.
  LRESULT result = -1;
  std::thread sender([&] {
    result = SendMessageA(w, WM_USER, 0, 0);  // waits until this window's thread handles it
    // Posted only after SendMessageA has returned, so WM_APP also tells this thread that the sent
    // message is done.
    PostThreadMessageA(self, WM_APP, 0, 0);
  });
  // GetMessageA handles the sent message on the way, then returns the posted one.
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
  // Must come after GetMessageA: joining earlier would wait for a sender that is itself waiting
  // for this thread. It also makes reading result below free of a race.
  sender.join();
  EXPECT_EQ(Take(), (Log{"w WM_USER"}));
  EXPECT_EQ(result, 0);
}

TEST_F(WindowTest, PostedWindowMessagesComeBeforePainting) {
  HWND w = Create("w", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  // Gets the first painting out of the way, so that the only invalid area later is the one made
  // below.
  Pump();
  InvalidateRect(w, nullptr, TRUE);
  // Posted after the invalidation and still retrieved first, since WM_PAINT is produced only when
  // no posted message is waiting.
  PostMessageA(w, WM_USER, 1, 2);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(msg.hwnd, w);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  // Removing WM_PAINT from the queue does not validate the window; its handling does. Without this
  // dispatch the last peek would find WM_PAINT again.
  DispatchMessageA(&msg);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "painting validated the window";
}

}  // namespace
