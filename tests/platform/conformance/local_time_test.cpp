// GetLocalTime: a real calendar date and time of day, the day of the week that goes with the date.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// The day of the week (0 Sunday) of a Gregorian date.
int DayOfWeek(int year, int month, int day) {
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

TEST(LocalTimeTest, IsACalendarDateAndATimeOfDay) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2000);
  EXPECT_GE(now.wMonth, 1);
  EXPECT_LE(now.wMonth, 12);
  EXPECT_GE(now.wDay, 1);
  EXPECT_LE(now.wDay, 31);
  EXPECT_LE(now.wHour, 23);
  EXPECT_LE(now.wMinute, 59);
  EXPECT_LE(now.wSecond, 59);
  EXPECT_LE(now.wMilliseconds, 999);
  EXPECT_EQ(now.wDayOfWeek, DayOfWeek(now.wYear, now.wMonth, now.wDay));
}

TEST(LocalTimeTest, DayOfWeekFormulaAgreesWithKnownDates) {
  EXPECT_EQ(DayOfWeek(2000, 1, 1), 6);   // a Saturday
  EXPECT_EQ(DayOfWeek(2024, 6, 3), 1);   // a Monday
  EXPECT_EQ(DayOfWeek(2024, 2, 29), 4);  // a Thursday
}

}  // namespace
