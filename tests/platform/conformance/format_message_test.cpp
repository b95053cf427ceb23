// FormatMessageA from the system's message table, as a program asks it for the text of
// GetLastError: a line of text for each error, a documented failure for a code without one or a
// buffer too small, and a block of the system's own that LocalFree releases.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// The tests pass no argument array, so inserts such as %1 must be left as text; without the ignore
// flag the call would try to fill them in.
constexpr DWORD kSystemText = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

TEST(FormatMessageTest, EachErrorOfTheFileCallsHasALineOfText) {
  for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS,
                     ERROR_FILE_EXISTS, ERROR_INVALID_HANDLE, ERROR_FILENAME_EXCED_RANGE, ERROR_DIR_NOT_EMPTY}) {
    char text[512];
    // Leaves no zero byte in the buffer, so the strlen check below shows that the call wrote the
    // terminator itself and that its result does not count it.
    std::memset(text, '#', sizeof text);
    const DWORD n = FormatMessageA(kSystemText, nullptr, code, 0, text, sizeof text, nullptr);
    // More than the closing line break alone. It must be an ASSERT, since the lines below compute
    // n - 2, which would wrap around for a result of 0 or 1.
    ASSERT_GT(n, 2u) << code;
    EXPECT_EQ(std::strlen(text), n) << code;
    EXPECT_EQ(std::string(text + n - 2), "\r\n") << code;
    // Everything before the final "\r\n" must be free of line breaks, which makes the message a
    // single line.
    EXPECT_EQ(std::string(text, n - 2).find_first_of("\r\n"), std::string::npos) << code << ": " << text;
  }
}

TEST(FormatMessageTest, TheTextsOfDifferentErrorsDiffer) {
  char denied[512], missing[512];
  ASSERT_GT(FormatMessageA(kSystemText, nullptr, ERROR_ACCESS_DENIED, 0, denied, sizeof denied, nullptr), 0u);
  ASSERT_GT(FormatMessageA(kSystemText, nullptr, ERROR_FILE_NOT_FOUND, 0, missing, sizeof missing, nullptr), 0u);
  EXPECT_STRNE(denied, missing);
}

TEST(FormatMessageTest, InsertsStayAsTheyStandWhenIgnored) {
  char text[512];
  // The system's text for this error names the program through the insert %1, which makes it a fit
  // subject here.
  ASSERT_GT(FormatMessageA(kSystemText, nullptr, ERROR_BAD_EXE_FORMAT, 0, text, sizeof text, nullptr), 0u);
  EXPECT_NE(std::string(text).find("%1"), std::string::npos) << text;
}

TEST(FormatMessageTest, FailuresAreTheDocumentedOnes) {
  const struct {
    const char* what;
    DWORD code;
    // The size told to the call, not that of the array. With 4 the array behind it still has 512
    // bytes.
    DWORD size;
    DWORD error;
  } cases[] = {
      {"a code without a message", 0x2000BEEF, 512, ERROR_MR_MID_NOT_FOUND},
      {"a buffer too small", ERROR_ACCESS_DENIED, 4, ERROR_INSUFFICIENT_BUFFER},
  };
  for (const auto& c : cases) {
    char text[512] = "untouched";
    SetLastError(0);
    EXPECT_EQ(FormatMessageA(kSystemText, nullptr, c.code, 0, text, c.size, nullptr), 0u) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST(FormatMessageTest, AnAllocatedBufferHoldsTheSameTextAndLocalFreeReleasesIt) {
  char fixed[512];
  const DWORD n = FormatMessageA(kSystemText, nullptr, ERROR_PATH_NOT_FOUND, 0, fixed, sizeof fixed, nullptr);
  ASSERT_GT(n, 0u);
  char* allocated = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer that the
  // call fills in, hence the cast. The size then means the least to allocate, so 0 sets no
  // minimum.
  const DWORD m =
      FormatMessageA(kSystemText | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_PATH_NOT_FOUND,
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPSTR>(&allocated), 0, nullptr);
  ASSERT_EQ(m, n);
  // The block belongs to the caller from here on and is released with LocalFree, which returns
  // null on success.
  ASSERT_NE(allocated, nullptr);
  EXPECT_STREQ(allocated, fixed);
  EXPECT_EQ(LocalFree(allocated), nullptr);
}

}  // namespace
