// What only our platform does with the local time and files: the local time runs with the virtual
// clock from a fixed moment, and open files count among the live kernel objects.
#include <gtest/gtest.h>

#include <vpplatform.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Moment {
  WORD year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

Moment Now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

std::string Text(const Moment& m) {
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u (%u) %02u:%02u:%02u.%03u", m.year, m.month, m.day, m.dayOfWeek,
                m.hour, m.minute, m.second, m.milliseconds);
  return text;
}

TEST(VirtualLocalTimeTest, StartsAtTheFixedMomentAndMovesWithTheVirtualClockAcrossTheTickWrap) {
  VpUseVirtualClock(4294966000u);  // the tick count wraps a little after the start
  const struct {
    DWORD advance;
    const char* after;
  } steps[] = {
      {0, "2024-06-03 (1) 09:00:00.000"},
      {61500, "2024-06-03 (1) 09:01:01.500"},
      {86400000 - 61500, "2024-06-04 (2) 09:00:00.000"},  // a day later: Tuesday
      {27 * 86400000u, "2024-07-01 (1) 09:00:00.000"},    // into the next month
  };
  for (const auto& s : steps) {
    VpAdvanceClock(s.advance);
    EXPECT_EQ(Text(Now()), s.after) << s.advance;
  }
  VpUseVirtualClock(0);  // a new virtual clock starts the day again
  EXPECT_EQ(Text(Now()), "2024-06-03 (1) 09:00:00.000");
  VpUseRealClock();
  EXPECT_GE(Now().year, 2025);
}

TEST(VirtualLocalTimeTest, AnOpenFileIsALiveKernelObjectUntilItsHandleIsClosed) {
  const LONG before = VpLiveKernelObjectCount();
  HANDLE file = CreateFileA("virtual_local_time_test.file", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(VpLiveKernelObjectCount(), before + 1);
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(VpLiveKernelObjectCount(), before);
  EXPECT_TRUE(DeleteFileA("virtual_local_time_test.file"));
}

}  // namespace
