// Per-thread message queues: posting to threads, the order of retrieval, PM_NOREMOVE and
// PM_REMOVE, message filters and WM_QUIT.
#include <gtest/gtest.h>

#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_platform.h"

namespace {

using test_platform::TestClock;

// Input goes to the thread of the focus window (on Windows, of the foreground window): a popup
// under the points where the tests move the mouse, active and with the focus, with nothing of its
// own left in the queue.
class InputWindow {
 public:
  // Build this before setting timers or sending input: it takes the foreground and the focus so
  // that later input reaches this thread's queue.
  InputWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(hwnd_);
    SetFocus(hwnd_);
    // Creating, activating and focusing the window can leave messages behind. They are pumped away
    // here because the tests compare the queue's contents exactly.
    test_platform::PumpMessages();
  }
  ~InputWindow() {
    // The window goes before its class, since a class that still has windows cannot be
    // unregistered. Unregistering lets the next test register the same name again.
    DestroyWindow(hwnd_);
    test_platform::PumpMessages();
    UnregisterClassA(kClass, GetModuleHandleA(nullptr));
  }
  // The destructor destroys the window, so a copy would destroy it a second time.
  InputWindow(const InputWindow&) = delete;
  InputWindow& operator=(const InputWindow&) = delete;

  HWND hwnd() const { return hwnd_; }

 private:
  static constexpr char kClass[] = "QueueInputWindow";
  HWND hwnd_ = nullptr;
};

// Empties the calling thread's queue without dispatching and returns the message numbers in the
// order retrieved. Tests use it both to check what is left and to clean up for the next one.
// WM_QUIT is listed like the rest and does not stop the loop.
std::vector<UINT> TakeAll() {
  std::vector<UINT> messages;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg.message);
  return messages;
}

// Under Wine the X display reports pointer motion of its own (where the pointer was put, and where
// it was before), a little later: the queue's mouse messages are not the test's alone there.
constexpr char kOwnPointerMotion[] = "Wine's X display adds pointer motion of its own to the queue";

using Messages = std::vector<UINT>;

TEST(ThreadMessages, PostThreadMessageReachesTheOtherThreadsGetMessage) {
  struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    HWND hwnd;
  };
  std::promise<DWORD> ready;
  std::vector<Received> received;
  // Stays at -1 unless the loop ends by WM_QUIT, so leaving through the watchdog cannot look like
  // a normal exit.
  int exitCode = -1;
  std::thread worker([&] {
    MSG msg;
    // A thread has no queue until it first calls a message function. This must happen before the
    // id is published, or the posts from the main thread could fail with ERROR_INVALID_THREAD_ID.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes this thread's queue
    // A watchdog in real time: the worker gives up instead of waiting for ever.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, nullptr);
    ready.set_value(GetCurrentThreadId());
    BOOL got;
    // GetMessage returns -1 on an error, which a plain test for nonzero would take for a message
    // and loop on.
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
      if (msg.message == WM_TIMER && msg.wParam == watchdog) break;
      received.push_back({msg.message, msg.wParam, msg.lParam, msg.hwnd});
    }
    // Only WM_QUIT makes the result 0. Its wParam, here 9, is the exit code.
    if (got == 0) exitCode = static_cast<int>(msg.wParam);
    KillTimer(nullptr, watchdog);
  });
  std::future<DWORD> id = ready.get_future();
  ASSERT_EQ(id.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const DWORD workerId = id.get();
  EXPECT_NE(workerId, GetCurrentThreadId());
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_APP + 1, 11, 111));
  // The negative lParam shows that the sign survives the trip between threads.
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_USER, 22, -222));
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_QUIT, 9, 0));
  // The worker fills received and exitCode without a lock; they may be read only after this join.
  worker.join();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_APP + 1));
  EXPECT_EQ(received[0].wParam, 11u);
  EXPECT_EQ(received[0].lParam, 111);
  EXPECT_EQ(received[0].hwnd, nullptr);
  EXPECT_EQ(received[1].message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(received[1].lParam, -222);
  EXPECT_EQ(exitCode, 9);
  // Nothing of these reached the posting thread's own queue.
  EXPECT_TRUE(TakeAll().empty());
}

TEST(ThreadMessages, PostingToAThreadWithoutAQueueFails) {
  std::promise<DWORD> started;
  std::promise<void> finish;
  // This thread calls no message function, so it has no queue. It stays alive until finish is set,
  // so the post fails for the missing queue and not because the thread has ended.
  std::thread idle([&] {
    started.set_value(GetCurrentThreadId());
    finish.get_future().wait_for(std::chrono::seconds(10));
  });
  std::future<DWORD> id = started.get_future();
  ASSERT_EQ(id.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(PostThreadMessageA(id.get(), WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  finish.set_value();
  idle.join();
}

TEST(ThreadMessages, PostMessageWithoutAWindowPostsToTheCallingThread) {
  TestClock clock(7000);
  // The two readings enclose the post. With 40 ms passing before retrieval, a time stamped at
  // retrieval would lie beyond the second reading and fail the check.
  const DWORD before = GetTickCount();
  ASSERT_TRUE(PostMessageA(nullptr, WM_APP, 1, 2));
  const DWORD posted = GetTickCount();
  clock.Elapse(40);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 2);
  EXPECT_GE(msg.time, before) << "when it was posted";
  EXPECT_LE(msg.time, posted) << "when it was posted";
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), msg.time);
}

TEST(MessageOrder, PostedThenQuitThenInputThenTimers) {
  SKIP_UNLESS_OUR_PLATFORM(kOwnPointerMotion);
  InputWindow window;
  TestClock clock(1000);
  // The messages are produced roughly in the reverse of the expected order: timer, key, mouse,
  // quit, posted. The result therefore shows the queue's priorities, not the order of arrival.
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
  ASSERT_NE(timer, 0u);
  test_platform::Key('K', 0x25, true);
  test_platform::MouseMove(5, 6);
  PostQuitMessage(3);
  PostMessageA(nullptr, WM_APP, 0, 0);
  PostMessageA(nullptr, WM_APP + 1, 0, 0);  // posted after the quit request, retrieved before it
  // The timer falls due only now, with everything else already waiting. WM_TIMER must still come
  // last.
  clock.Elapse(50);

  std::vector<MSG> got;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) got.push_back(msg);
  Messages order;
  for (const MSG& m : got) order.push_back(m.message);
  EXPECT_EQ(order, (Messages{WM_APP, WM_APP + 1, WM_QUIT, WM_KEYDOWN, WM_MOUSEMOVE, WM_TIMER}));
  // A plain condition is used instead of an ASSERT, so a wrong count cannot cause a bad index and
  // the cleanup below still runs.
  if (order.size() == 6) {
    EXPECT_EQ(got[2].wParam, 3u);
    EXPECT_EQ(got[3].wParam, static_cast<WPARAM>('K'));
    EXPECT_EQ(got[5].wParam, timer);
  }
  EXPECT_TRUE(KillTimer(nullptr, timer));
  // The key is released so that it does not stay down for later tests, and the message this causes
  // is then discarded.
  test_platform::Key('K', 0x25, false);
  TakeAll();
}

// Each kind of message stays in the queue under PM_NOREMOVE and goes with PM_REMOVE.
enum class Source { kPosted, kQuit, kInput, kTimer };

class PeekRemove : public ::testing::TestWithParam<Source> {};

TEST_P(PeekRemove, NoRemoveLeavesTheMessageRemoveTakesIt) {
  // Only the input case needs the window, but all cases run with it, and it leaves the queue empty
  // before the one message is made.
  InputWindow window;
  TestClock clock(500);
  UINT expected = 0;
  UINT_PTR timer = 0;
  switch (GetParam()) {
    case Source::kPosted:
      PostMessageA(nullptr, WM_APP + 7, 0, 0);
      expected = WM_APP + 7;
      break;
    case Source::kQuit:
      PostQuitMessage(0);
      expected = WM_QUIT;
      break;
    case Source::kInput:
      test_platform::Key('R', 0x13, true);
      expected = WM_KEYDOWN;
      break;
    case Source::kTimer:
      timer = SetTimer(nullptr, 0, 100, nullptr);
      clock.Elapse(100);
      expected = WM_TIMER;
      break;
  }
  MSG msg;
  // The second look is what proves that the first one left the message in place.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, expected);
  }
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, expected);
  // Nothing may remain after the removal. For the timer this holds because the clock does not
  // reach another 100 ms period before the call.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  if (timer) {
    EXPECT_TRUE(KillTimer(nullptr, timer));
  }
  if (GetParam() == Source::kInput) {
    test_platform::Key('R', 0x13, false);
    TakeAll();
  }
}

const char* NameOf(Source source) {
  static const char* const kNames[] = {"Posted", "Quit", "Input", "Timer"};
  // The enumerator's value is the index, so the names must keep the order of Source and a new
  // source needs a name here.
  return kNames[static_cast<int>(source)];
}
void PrintTo(Source source, std::ostream* os) { *os << NameOf(source); }
std::string SourceName(const ::testing::TestParamInfo<Source>& info) { return NameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Sources, PeekRemove,
                         ::testing::Values(Source::kPosted, Source::kQuit, Source::kInput, Source::kTimer), SourceName);

TEST(MessageFilter, OnlyMessagesInTheRangeAreRetrievedOthersStay) {
  // The two ranges are posted alternately, so the filter has to step over messages it does not
  // want. Both ends of the range count, and the matches keep their posting order.
  PostMessageA(nullptr, WM_USER, 0, 0);
  PostMessageA(nullptr, WM_APP, 0, 0);
  PostMessageA(nullptr, WM_USER + 1, 0, 0);
  PostMessageA(nullptr, WM_APP + 5, 0, 0);
  MSG msg;
  Messages apps;
  while (PeekMessageA(&msg, nullptr, WM_APP, WM_APP + 10, PM_REMOVE)) apps.push_back(msg.message);
  EXPECT_EQ(apps, (Messages{WM_APP, WM_APP + 5}));
  // A single message number as the range; hWnd -1 takes messages that belong to no window.
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(TakeAll(), (Messages{WM_USER}));
}

TEST(MessageFilter, KeyboardAndMouseRangesSelectInputAndTimerRangeSelectsTimers) {
  SKIP_UNLESS_OUR_PLATFORM(kOwnPointerMotion);
  InputWindow window;
  TestClock clock(100);
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  clock.Elapse(10);
  test_platform::MouseMove(1, 2);
  test_platform::Key('Q', 0x10, true);
  PostMessageA(nullptr, WM_APP, 0, 0);
  MSG msg;
  // Without a filter the posted WM_APP would come first and the timer last. Asking for the timer
  // first shows that the range, not the usual priority, decides what is returned.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('Q'));
  // One key press gives one message, so the second look in the same range finds nothing although
  // other messages are waiting.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(TakeAll(), (Messages{WM_APP}));
  EXPECT_TRUE(KillTimer(nullptr, timer));
  test_platform::Key('Q', 0x10, false);
  TakeAll();
}

TEST(Quit, WmQuitIsRetrievedWhateverTheFilterAndGetMessageReturnsZero) {
  PostQuitMessage(42);
  MSG msg{};
  // WM_QUIT lies outside this range and is returned all the same. PM_NOREMOVE keeps the request
  // pending for the GetMessage below, which uses another range that does not contain it.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(GetMessageA(&msg, nullptr, WM_APP, WM_APP), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 42u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // retrieved once
}

TEST(Quit, OtherMessagesReturnNonzeroFromGetMessage) {
  PostMessageA(nullptr, WM_APP, 0, 0);
  // Unlike the request made by PostQuitMessage, this is an ordinary posted message and keeps its
  // place behind WM_APP.
  PostMessageA(nullptr, WM_QUIT, 5, 0);  // a posted WM_QUIT ends GetMessage loops as well
  MSG msg;
  // The check is for more than zero, since -1 would also be nonzero but means an error.
  EXPECT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST(Quit, GetMessageWithoutAPlaceForTheMessageFails) {
  SKIP_KNOWN_WINE_DIFFERENCE("GetMessage: -1 \"if ... lpMsg is an invalid pointer\"; Wine does not return");
  // With a message already waiting, the call has something to retrieve and no reason to block. The
  // failure must not use it up, which the final look checks while also emptying the queue.
  PostMessageA(nullptr, WM_APP, 0, 0);
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE)) << "the message stays queued";
}

}  // namespace
