// KERNEL32: the tick clock, global memory, mutexes, code-page conversion and _ltoa.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <future>
#include <string>
#include <vector>

#include "platform_test_support.h"

namespace {

using platform_test::OnOtherThread;
using platform_test::VirtualClock;

// ---------------------------------------------------------------------------------------------
// Tick clock

TEST(TickClock, VirtualClockStartsWhereToldAndMovesOnlyWhenAdvanced) {
  // The start value shows up as the tick count at once, and real time adds nothing, so the checks
  // can be exact: 123456 + 250 = 123706.
  VirtualClock clock(123456);
  EXPECT_TRUE(VpIsClockVirtual());
  EXPECT_EQ(GetTickCount(), 123456u);
  VpAdvanceClock(250);
  EXPECT_EQ(GetTickCount(), 123706u);
  // Advancing by zero is allowed and changes nothing. The repeated read also shows that reading
  // the clock does not move it.
  VpAdvanceClock(0);
  EXPECT_EQ(GetTickCount(), 123706u);
}

TEST(TickClock, VirtualClockWrapsAroundAtTwoToThe32) {
  // This start lies 0x100 ticks before the wrap: adding 0xFF reaches the largest DWORD, and one
  // more tick gives 0.
  const DWORD start = 0xFFFFFF00u;
  VirtualClock clock(start);
  VpAdvanceClock(0xFF);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
  VpAdvanceClock(1);
  EXPECT_EQ(GetTickCount(), 0u);
  VpAdvanceClock(0x1234);
  EXPECT_EQ(GetTickCount(), 0x1234u);
  // Elapsed time is the unsigned difference, across the wrap as well.
  EXPECT_EQ(GetTickCount() - start, 0x100u + 0x1234u);
}

// ---------------------------------------------------------------------------------------------
// Global memory

class GlobalMemory : public ::testing::Test {
 protected:
  // The injected failures outlive a single call, so they are switched off after each test.
  // TearDown also runs when an ASSERT has left the test body early, which keeps a failed test from
  // making later allocations fail.
  void TearDown() override { VpFailGlobalAlloc(0, 0); }
};

TEST_F(GlobalMemory, GptrBlocksAreZeroFilledAndFreeReturnsNull) {
  // The count is a baseline, not assumed to be zero, because other code in the process may hold
  // blocks. Later checks compare against it.
  const LONG live = VpGlobalAllocLiveCount();
  for (SIZE_T size : {SIZE_T{1}, SIZE_T{8}, SIZE_T{1032}, SIZE_T{65536}}) {
    SCOPED_TRACE(size);
    HGLOBAL block = GlobalAlloc(GPTR, size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(VpGlobalAllocLiveCount(), live + 1);
    // GlobalSize may report more than was asked for, since the allocator can round up, so only the
    // lower bound is checked.
    EXPECT_GE(GlobalSize(block), size);
    auto* bytes = static_cast<unsigned char*>(block);  // GMEM_FIXED: the handle is the address
    // ASSERT ends the test at the first nonzero byte; EXPECT could report up to 65536 failures for
    // the largest block.
    for (SIZE_T i = 0; i < size; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
    // Writing the last byte shows that the block is usable to its full size. It also leaves a
    // nonzero value behind, so a later block that reuses this memory has to be cleared again.
    bytes[size - 1] = 0xAB;
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(VpGlobalAllocLiveCount(), live);
  }
}

TEST_F(GlobalMemory, FreeingABadOrFreedHandleFailsAndReturnsTheHandle) {
  const LONG live = VpGlobalAllocLiveCount();
  HGLOBAL block = GlobalAlloc(GPTR, 16);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(GlobalFree(block), nullptr);
  int notABlock = 0;
  // One handle was valid once and the other never was. No GlobalAlloc comes between the free above
  // and this loop, so the old address cannot name a new live block.
  for (HGLOBAL bad : {block, static_cast<HGLOBAL>(&notABlock)}) {
    // A successful call need not reset the last error, so it is cleared first; otherwise a value
    // left by the previous round could satisfy the check below.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GlobalFree(bad), bad);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  // The rejected free must not have written through the address it was given, nor changed the
  // count of live blocks.
  EXPECT_EQ(notABlock, 0);
  EXPECT_EQ(VpGlobalAllocLiveCount(), live);
}

TEST_F(GlobalMemory, FaultInjectionFailsTheChosenAllocationsOnly) {
  const LONG live = VpGlobalAllocLiveCount();
  // The first argument is how many allocations still succeed, the second how many fail after them.
  // With (2, 3), allocations 0 and 1 succeed, 2 to 4 fail, and 5 and 6 succeed again without
  // another call.
  VpFailGlobalAlloc(2, 3);
  const std::vector<bool> expected = {true, true, false, false, false, true, true};
  std::vector<HGLOBAL> blocks;
  for (size_t i = 0; i < expected.size(); ++i) {
    SetLastError(ERROR_SUCCESS);
    HGLOBAL block = GlobalAlloc(GPTR, 32);
    EXPECT_EQ(block != nullptr, expected[i]) << "allocation " << i;
    // Only real blocks are kept, so the vector's size is the expected rise in the live count: 4 of
    // the 7 attempts. The failed ones must not be counted.
    if (block) {
      blocks.push_back(block);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    }
  }
  EXPECT_EQ(VpGlobalAllocLiveCount(), live + static_cast<LONG>(blocks.size()));

  // Switched off, allocations succeed again.
  VpFailGlobalAlloc(1, 5);
  // This cancels the plan of the line above before any allocation has used it. Had (1, 5) stayed
  // active, the second and third allocations below would fail.
  VpFailGlobalAlloc(0, 0);
  for (int i = 0; i < 3; ++i) {
    HGLOBAL block = GlobalAlloc(GPTR, 32);
    EXPECT_NE(block, nullptr);
    if (block) blocks.push_back(block);
  }
  for (HGLOBAL block : blocks) EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(VpGlobalAllocLiveCount(), live);
}

// ---------------------------------------------------------------------------------------------
// Mutexes

DWORD WaitOnOtherThread(HANDLE mutex, DWORD timeout) {
  // A mutex belongs to a thread and its owner may wait on it again, so only another thread can
  // tell whether it is free. The result is captured by reference and read right after the call,
  // which relies on OnOtherThread returning only once the lambda has finished.
  DWORD result = 0;
  OnOtherThread([&] {
    result = WaitForSingleObject(mutex, timeout);
    // The probe gives back what it got, so it leaves the mutex as it found it. A thread that ended
    // while owning the mutex would abandon it, and the next wait would return WAIT_ABANDONED
    // instead of WAIT_OBJECT_0.
    if (result == WAIT_OBJECT_0) ReleaseMutex(mutex);
  });
  return result;
}

TEST(Mutex, OwnerMayWaitRecursivelyAndReleasesAsOftenAsItWaited) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitOnOtherThread(mutex, 0), WAIT_OBJECT_0);  // free: anyone gets it
  // A timeout of 0 never blocks, so each success here is the owner's recursive wait and raises the
  // ownership count, up to 3.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  // The probe runs before each release, after 0, 1 and 2 of them, and must time out each time.
  // Only the third release frees the mutex, as the probe after the loop confirms.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(WaitOnOtherThread(mutex, 0), WAIT_TIMEOUT) << "after " << i << " releases";
    EXPECT_TRUE(ReleaseMutex(mutex));
  }
  EXPECT_EQ(WaitOnOtherThread(mutex, 0), WAIT_OBJECT_0);
  // This is a fourth release for three waits. The calling thread no longer owns the mutex, so the
  // call must fail and not push the count below zero.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_TRUE(CloseHandle(mutex));
}

TEST(Mutex, InitialOwnerHoldsItUntilItReleasesThenAWaiterGetsIt) {
  // TRUE makes the creating thread the owner without a wait. That counts as one acquisition and is
  // matched by one release further down.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  // A wait with a timeout gives up while another thread owns the mutex; only the owner may
  // release it.
  DWORD notOwnerError = 0;
  // Starting from TRUE means the check for FALSE cannot pass unless the other thread really stored
  // its result.
  BOOL released = TRUE;
  OnOtherThread([&] {
    released = ReleaseMutex(mutex);
    // The last error is kept per thread, so it has to be read here, on the thread whose call
    // failed.
    notOwnerError = GetLastError();
  });
  EXPECT_FALSE(released);
  EXPECT_EQ(notOwnerError, static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_EQ(WaitOnOtherThread(mutex, 50), WAIT_TIMEOUT);

  // The promises fix the order of steps between the two threads: checked says the waiter found the
  // mutex taken, acquired carries the result of its long wait, and done tells it that it may
  // release.
  std::promise<void> checked;
  std::promise<DWORD> acquired;
  std::promise<void> done;
  std::thread waiter([&] {
    const DWORD first = WaitForSingleObject(mutex, 0);
    checked.set_value();
    DWORD result = WaitForSingleObject(mutex, 10000);
    // If the first probe did not time out, the mutex was not held as expected. WAIT_FAILED is then
    // reported in place of the real result, so the check on the main thread fails.
    acquired.set_value(first == WAIT_TIMEOUT ? result : WAIT_FAILED);
    // The waiter keeps the mutex until the main thread has seen that it is taken. If it released
    // at once, the main thread's zero-timeout wait could succeed. The limit of 10 seconds stops it
    // from hanging if the signal never comes.
    done.get_future().wait_for(std::chrono::seconds(10));
    if (result == WAIT_OBJECT_0) ReleaseMutex(mutex);
  });
  // The release must come after the waiter's first probe; released earlier, the mutex would be
  // free and the probe would succeed instead of timing out.
  ASSERT_EQ(checked.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(ReleaseMutex(mutex));
  std::future<DWORD> result = acquired.get_future();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(result.get(), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);  // the waiter owns it now
  done.set_value();
  waiter.join();
  // After the join the waiter has released the mutex and ended, so this wait succeeds at once.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(CloseHandle(mutex));
}

TEST(Mutex, BadAndClosedHandlesFailWithInvalidHandle) {
  const LONG live = VpLiveKernelObjectCount();
  HANDLE closed = CreateMutexA(nullptr, FALSE, nullptr);
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(VpLiveKernelObjectCount(), live + 1);
  ASSERT_TRUE(CloseHandle(closed));
  EXPECT_EQ(VpLiveKernelObjectCount(), live);
  int local = 0;
  // A handle that was valid until closed, a null handle and an address that was never a handle
  // must all be rejected the same way by the wait, the release and the close.
  for (HANDLE bad : {closed, HANDLE{nullptr}, static_cast<HANDLE>(&local)}) {
    SCOPED_TRACE(bad);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(bad, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ReleaseMutex(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  EXPECT_EQ(local, 0);
}

// ---------------------------------------------------------------------------------------------
// Code pages

struct Conversion {
  // The name becomes the last part of the test's name, so it must be unique within the table and
  // made of letters, digits or underscores.
  const char* name;
  UINT codePage;
  // Both directions use the same row, so these bytes must be exactly what the text encodes to, not
  // merely one input that decodes to it.
  std::string bytes;
  // Lengths are counted in UTF-16 units, not characters: the one character of Utf8SurrogatePair is
  // 4 bytes and 2 units.
  std::u16string text;
};

// Test names carry the case's name, not its bytes.
void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

// "中文" is D6 D0 CE C4 in GBK and E4 B8 AD E6 96 87 in UTF-8.
const Conversion kConversions[] = {
    {"GbkAscii", 936, "Lock 1", u"Lock 1"},
    {"GbkTwoByteChars", 936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
    {"GbkMixed", 936,
     "a\xD6\xD0"
     "b",
     u"a\u4E2Db"},
    {"AnsiIsGbk", CP_ACP, "\xD6\xD0", u"\u4E2D"},
    {"GbkEuroSignIsOneByte", 936,
     "\x80"
     "ab",
     u"\u20AC"
     "ab"},
    {"Utf8ThreeByteChars", CP_UTF8, "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
    {"Utf8SurrogatePair", CP_UTF8, "\xF0\x9F\x94\x92", u"\U0001F512"},
};

// The fixture holds no state; it ties the table to the tests. Its seven rows run once in each
// direction, which makes 14 tests.
class CodePageConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(CodePageConversion, MultiByteToWideCharSizesAndConverts) {
  const Conversion& c = GetParam();
  const int bytes = static_cast<int>(c.bytes.size());
  const int units = static_cast<int>(c.text.size());
  // cchWideChar 0 asks for the size only.
  EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(), bytes, nullptr, 0), units);
  // Four spare units filled with '#' make a write past the converted text visible. For GbkMixed, 4
  // bytes become 3 units, so out[3] must still be '#'.
  std::u16string out(static_cast<size_t>(units) + 4, u'#');
  EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(), bytes, out.data(), units + 4), units);
  EXPECT_EQ(out.substr(0, static_cast<size_t>(units)), c.text);
  EXPECT_EQ(out[static_cast<size_t>(units)], u'#');  // an explicit length writes no terminator

  // -1: the string is null-terminated and the terminator is converted and counted.
  EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.c_str(), -1, nullptr, 0), units + 1);
  // The buffer has room for exactly the text and its terminator. Filling it with '#' means the
  // final zero must have been written by the call.
  std::u16string terminated(static_cast<size_t>(units) + 1, u'#');
  EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.c_str(), -1, terminated.data(), units + 1), units + 1);
  EXPECT_EQ(terminated, c.text + u'\0');

  // A buffer that is too small fails.
  if (units > 1) {
    // Rows with a single unit, such as AnsiIsGbk, are left out: units - 1 would be 0, which asks
    // for the size and returns 1 instead of failing.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.data(), bytes, out.data(), units - 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  }
}

TEST_P(CodePageConversion, WideCharToMultiByteSizesAndConverts) {
  const Conversion& c = GetParam();
  const int bytes = static_cast<int>(c.bytes.size());
  const int units = static_cast<int>(c.text.size());
  EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.text.data(), units, nullptr, 0, nullptr, nullptr), bytes);
  // The same guard as in the other direction, now in bytes: the text must fill the front and leave
  // the first spare '#' alone.
  std::string out(static_cast<size_t>(bytes) + 4, '#');
  EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.text.data(), units, out.data(), bytes + 4, nullptr, nullptr), bytes);
  EXPECT_EQ(out.substr(0, static_cast<size_t>(bytes)), c.bytes);
  EXPECT_EQ(out[static_cast<size_t>(bytes)], '#');

  EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.text.c_str(), -1, nullptr, 0, nullptr, nullptr), bytes + 1);
  std::string terminated(static_cast<size_t>(bytes) + 1, '#');
  EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.text.c_str(), -1, terminated.data(), bytes + 1, nullptr, nullptr),
            bytes + 1);
  EXPECT_EQ(terminated, c.bytes + '\0');

  // No guard is needed here, unlike in the other direction: the shortest row has 2 bytes, so the
  // capacity passed is at least 1 and is never taken for a size query.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(WideCharToMultiByte(c.codePage, 0, c.text.data(), units, out.data(), bytes - 1, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

INSTANTIATE_TEST_SUITE_P(Table, CodePageConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& test) { return std::string(test.param.name); });

struct InvalidInput {
  const char* name;
  UINT codePage;
  // There is no expected text beside the bytes, because every row must be refused as a whole, even
  // where it begins with valid characters.
  std::string bytes;
};

void PrintTo(const InvalidInput& c, std::ostream* os) { *os << c.name; }

// Each row breaks its encoding in one way: 0x20 cannot follow a GBK lead byte, D6 lacks its second
// byte, 28 is no continuation byte, FF never occurs in UTF-8, E4 B8 is two bytes of a three-byte
// character, and C0 AF spells '/' in more bytes than allowed.
const InvalidInput kInvalidInputs[] = {
    {"GbkBadTrailByte", 936, "a\x81\x20"},
    {"GbkLeadByteAtTheEnd", 936, "ab\xD6"},
    {"Utf8BadContinuation", CP_UTF8, "\xC3\x28"},
    {"Utf8ByteFF", CP_UTF8,
     "a\xFF"
     "b"},
    {"Utf8Truncated", CP_UTF8, "\xE4\xB8"},
    {"Utf8Overlong", CP_UTF8, "\xC0\xAF"},
};

class InvalidMultiByte : public ::testing::TestWithParam<InvalidInput> {};

TEST_P(InvalidMultiByte, FailsWithNoUnicodeTranslationWhenAskedTo) {
  const InvalidInput& c = GetParam();
  // The longest row has 3 bytes, so 16 units are ample and a failure cannot come from a short
  // buffer.
  char16_t out[16];
  // Capacity 0 is the size query with a null buffer. Bad input must be reported there too, since
  // callers normally ask for the size first.
  for (int capacity : {0, 16}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()),
                                  capacity ? out : nullptr, capacity),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidMultiByte, ::testing::ValuesIn(kInvalidInputs),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(CodePage, InvalidUtf8IsReplacedWithoutTheFlag) {
  const std::string bytes =
      "a\xFF"
      "b";
  char16_t out[8];
  const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), out, 8);
  // The bad byte becomes one U+FFFD, giving 3 units. The guard on n turns a failed call into an
  // empty string, so the comparison fails without reading unset memory or using a negative length.
  EXPECT_EQ(std::u16string(out, static_cast<size_t>(n > 0 ? n : 0)), u"a\uFFFDb");
}

TEST(CodePage, ALoneSurrogateBecomesTheReplacementCharacterInUtf8) {
  // D800 is followed by 'b' instead of a low surrogate, and DC00 has no high surrogate before it.
  // Each becomes the three bytes EF BF BD, so the output is 1 + 3 + 1 + 3 = 8 bytes.
  const char16_t text[] = {u'a', 0xD800, u'b', 0xDC00};
  char out[16] = {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, 4, out, sizeof out, nullptr, nullptr);
  EXPECT_EQ(std::string(out, static_cast<size_t>(n > 0 ? n : 0)),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(CodePage, UnmappableCharacterBecomesTheDefaultCharacter) {
  const std::u16string text = u"a\u0E01b";  // a Thai letter has no GBK code
  char out[8];
  BOOL usedDefault = FALSE;
  // With no default character given, the code page's own is used, here '?'. The flag reports that
  // a replacement took place.
  int n = WideCharToMultiByte(936, 0, text.data(), 3, out, sizeof out, nullptr, &usedDefault);
  EXPECT_EQ(std::string(out, static_cast<size_t>(n > 0 ? n : 0)), "a?b");
  EXPECT_TRUE(usedDefault);
  n = WideCharToMultiByte(936, 0, text.data(), 3, out, sizeof out, "*", &usedDefault);
  EXPECT_EQ(std::string(out, static_cast<size_t>(n > 0 ? n : 0)), "a*b");
  // The flag is still TRUE from the calls above, so finding FALSE shows that the call also writes
  // it when nothing was replaced.
  n = WideCharToMultiByte(936, 0, u"ab", 2, out, sizeof out, nullptr, &usedDefault);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(usedDefault);
}

TEST(CodePage, BadArgumentsFailWithInvalidParameter) {
  char16_t wide[4];
  char narrow[4];
  BOOL used = FALSE;
  // The calls run in the order written, so the index in a failure message names the call. The
  // first three convert to UTF-16, with a null source, a zero length and a code page that must be
  // refused; the others convert from it.
  const int results[] = {
      MultiByteToWideChar(936, 0, nullptr, 3, wide, 4),
      MultiByteToWideChar(936, 0, "abc", 0, wide, 4),
      MultiByteToWideChar(12345, 0, "abc", 3, wide, 4),
      WideCharToMultiByte(936, 0, nullptr, 3, narrow, 4, nullptr, nullptr),
      WideCharToMultiByte(936, 0, u"abc", 0, narrow, 4, nullptr, nullptr),
      // UTF-8 has no default character: both of its parameters must be null.
      WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, narrow, 4, nullptr, &used),
      WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, narrow, 4, "?", nullptr),
  };
  for (size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], 0) << "call " << i;
  // The array keeps return values only, so the last error is checked by repeating one of the
  // calls.
  SetLastError(ERROR_SUCCESS);
  WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, narrow, 4, nullptr, &used);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---------------------------------------------------------------------------------------------
// _ltoa

std::string Unsigned(long value, int radix) {
  char text[80];
  // The cast maps a negative value to its unsigned bit pattern, so -42 becomes 2^32 - 42 where
  // long has 32 bits. std::to_chars writes no terminator, so the string is built from the returned
  // end pointer.
  auto end = std::to_chars(text, text + sizeof text, static_cast<unsigned long>(value), radix).ptr;
  return std::string(text, end);
}

TEST(Ltoa, RadixTenIsSignedOtherRadicesFormatTheValueAsUnsigned) {
  struct Case {
    long value;
    int radix;
    std::string text;
  };
  // The expected text for negative values depends on the width of long and is computed from it: -1
  // in radix 16 is 8 digits 'f' for a 4-byte long and 16 for an 8-byte one. Only radix 10 shows a
  // minus sign.
  const Case cases[] = {
      {0, 10, "0"},
      {1234567, 10, "1234567"},
      {-42, 10, "-42"},
      {LONG_MIN, 10, std::to_string(LONG_MIN)},
      {LONG_MAX, 10, std::to_string(LONG_MAX)},
      {255, 16, "ff"},
      {5, 2, "101"},
      {35, 36, "z"},
      {8, 8, "10"},
      {-1, 16, std::string(sizeof(long) * 2, 'f')},
      {-1, 2, std::string(sizeof(long) * 8, '1')},
      {-42, 16, Unsigned(-42, 16)},
      {-42, 8, Unsigned(-42, 8)},
  };
  for (const Case& c : cases) {
    // The longest result is a 64-bit value in radix 2, which takes 64 digits and a terminator, so
    // 80 characters are enough.
    char buffer[80] = {};
    EXPECT_EQ(_ltoa(c.value, buffer, c.radix), buffer);
    EXPECT_EQ(std::string(buffer), c.text) << c.value << " in radix " << c.radix;
  }
}

// ---------------------------------------------------------------------------------------------
// SecureZeroMemory

TEST(SecureZeroMemory, ZeroesExactlyTheGivenBytesAndReturnsThePointer) {
  // The array has no terminator, which is why the check below passes a length. X and Y lie just
  // past the cleared range and would reveal a write that went too far.
  char buffer[8] = {'s', 'e', 'c', 'r', 'e', 't', 'X', 'Y'};
  EXPECT_EQ(SecureZeroMemory(buffer, 6), buffer);
  EXPECT_EQ(std::string(buffer, 6), std::string(6, '\0'));
  EXPECT_EQ(buffer[6], 'X');
  EXPECT_EQ(buffer[7], 'Y');
  // A length of zero must write nothing and still return the pointer it was given.
  EXPECT_EQ(SecureZeroMemory(buffer + 6, 0), buffer + 6);
  EXPECT_EQ(buffer[6], 'X');
}

}  // namespace
