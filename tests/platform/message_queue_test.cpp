// Per-thread message queues: posting to threads, the order of retrieval, PM_NOREMOVE and
// PM_REMOVE, message filters and WM_QUIT.
#include <gtest/gtest.h>

#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "platform_test_support.h"

namespace {

using platform_test::VirtualClock;

std::vector<UINT> TakeAll() {
  std::vector<UINT> messages;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) messages.push_back(msg.message);
  return messages;
}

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
  int exitCode = -1;
  std::thread worker([&] {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes this thread's queue
    // A watchdog in real time: the worker gives up instead of waiting for ever.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, nullptr);
    ready.set_value(GetCurrentThreadId());
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
      if (msg.message == WM_TIMER && msg.wParam == watchdog) break;
      received.push_back({msg.message, msg.wParam, msg.lParam, msg.hwnd});
    }
    if (got == 0) exitCode = static_cast<int>(msg.wParam);
    KillTimer(nullptr, watchdog);
  });
  std::future<DWORD> id = ready.get_future();
  ASSERT_EQ(id.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const DWORD workerId = id.get();
  EXPECT_NE(workerId, GetCurrentThreadId());
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_APP + 1, 11, 111));
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_USER, 22, -222));
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_QUIT, 9, 0));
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
  VirtualClock clock(7000);
  ASSERT_TRUE(PostMessageA(nullptr, WM_APP, 1, 2));
  VpAdvanceClock(40);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 2);
  EXPECT_EQ(msg.time, 7000u);  // when it was posted
  EXPECT_EQ(GetMessageTime(), 7000);
}

TEST(MessageOrder, PostedThenQuitThenInputThenTimers) {
  VirtualClock clock(1000);
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, nullptr);
  ASSERT_NE(timer, 0u);
  VpInjectKey('K', 0x25, TRUE);
  VpInjectMouseMove(5, 6);
  PostQuitMessage(3);
  PostMessageA(nullptr, WM_APP, 0, 0);
  PostMessageA(nullptr, WM_APP + 1, 0, 0);  // posted after the quit request, retrieved before it
  VpAdvanceClock(50);

  std::vector<MSG> got;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) got.push_back(msg);
  Messages order;
  for (const MSG& m : got) order.push_back(m.message);
  EXPECT_EQ(order, (Messages{WM_APP, WM_APP + 1, WM_QUIT, WM_KEYDOWN, WM_MOUSEMOVE, WM_TIMER}));
  if (order.size() == 6) {
    EXPECT_EQ(got[2].wParam, 3u);
    EXPECT_EQ(got[3].wParam, static_cast<WPARAM>('K'));
    EXPECT_EQ(got[5].wParam, timer);
  }
  EXPECT_TRUE(KillTimer(nullptr, timer));
  VpInjectKey('K', 0x25, FALSE);
  TakeAll();
}

// Each kind of message stays in the queue under PM_NOREMOVE and goes with PM_REMOVE.
enum class Source { kPosted, kQuit, kInput, kTimer };

class PeekRemove : public ::testing::TestWithParam<Source> {};

TEST_P(PeekRemove, NoRemoveLeavesTheMessageRemoveTakesIt) {
  VirtualClock clock(500);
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
      VpInjectMouseButton(VK_RBUTTON, TRUE);
      expected = WM_RBUTTONDOWN;
      break;
    case Source::kTimer:
      timer = SetTimer(nullptr, 0, 100, nullptr);
      VpAdvanceClock(100);
      expected = WM_TIMER;
      break;
  }
  MSG msg;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, expected);
  }
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, expected);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  if (timer) {
    EXPECT_TRUE(KillTimer(nullptr, timer));
  }
}

const char* NameOf(Source source) {
  static const char* const kNames[] = {"Posted", "Quit", "Input", "Timer"};
  return kNames[static_cast<int>(source)];
}
void PrintTo(Source source, std::ostream* os) { *os << NameOf(source); }
std::string SourceName(const ::testing::TestParamInfo<Source>& info) { return NameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Sources, PeekRemove,
                         ::testing::Values(Source::kPosted, Source::kQuit, Source::kInput, Source::kTimer), SourceName);

TEST(MessageFilter, OnlyMessagesInTheRangeAreRetrievedOthersStay) {
  VirtualClock clock(100);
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
  VirtualClock clock(100);
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
  VpAdvanceClock(10);
  VpInjectMouseMove(1, 2);
  VpInjectKey('Q', 0x10, TRUE);
  PostMessageA(nullptr, WM_APP, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>('Q'));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
  EXPECT_EQ(TakeAll(), (Messages{WM_APP}));
  EXPECT_TRUE(KillTimer(nullptr, timer));
  VpInjectKey('Q', 0x10, FALSE);
  TakeAll();
}

TEST(Quit, WmQuitIsRetrievedWhateverTheFilterAndGetMessageReturnsZero) {
  PostQuitMessage(42);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(GetMessageA(&msg, nullptr, WM_APP, WM_APP), FALSE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 42u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // retrieved once
}

TEST(Quit, OtherMessagesReturnNonzeroFromGetMessage) {
  PostMessageA(nullptr, WM_APP, 0, 0);
  PostMessageA(nullptr, WM_QUIT, 5, 0);  // a posted WM_QUIT ends GetMessage loops as well
  MSG msg;
  EXPECT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 5u);
  EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
}

}  // namespace
