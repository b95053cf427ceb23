// What the platform offers for secrets in memory, tried as an attacker with a debugger would look:
// the standard input read without a buffer of its own, pages locked out of the swap and core
// dumps, the process's dumpable flag, and code-page conversions that leave no copy of the text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include <vpplatform.h>
#include <windows.h>

#include "support/memory_scan.h"

namespace {

using testing_support::Found;
using testing_support::Masked;
using testing_support::MaskedSecret;
using testing_support::Secret;

// Puts a pipe on descriptor 0 for one test and gives the old standard input back afterwards.
class StdinPipe {
 public:
  StdinPipe() : saved_(dup(0)) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    dup2(fds[0], 0);
    close(fds[0]);
    writer_ = fds[1];
  }
  ~StdinPipe() {
    CloseWriter();
    dup2(saved_, 0);
    close(saved_);
  }
  void Write(const std::string& bytes) { EXPECT_EQ(write(writer_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void CloseWriter() {
    if (writer_ >= 0) close(writer_);
    writer_ = -1;
  }

 private:
  int saved_;
  int writer_ = -1;
};

TEST(StdHandles, ReadFileTakesOnlyWhatItIsAskedForFromTheDescriptor) {
  StdinPipe input;
  input.Write("pw\nrest");
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  char line[8] = {};
  DWORD got = 0;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ReadFile(in, line + i, 1, &got, nullptr));
    EXPECT_EQ(got, 1u);
  }
  EXPECT_STREQ(line, "pw\n");
  // Nothing was read ahead: the rest is still in the pipe for whoever reads the descriptor.
  char rest[8] = {};
  EXPECT_EQ(read(0, rest, sizeof rest), 4);
  EXPECT_STREQ(rest, "rest");
  input.CloseWriter();
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(ReadFile(in, line, 1, &got, nullptr)) << "the end of a pipe is a broken pipe";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  EXPECT_EQ(got, 0u);
}

TEST(StdHandles, TheEndOfAFileReadsAsNothingAndBadCallsFail) {
  const int saved = dup(0);
  const int file = open("/dev/null", O_RDONLY);
  dup2(file, 0);
  close(file);
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  char c = 'x';
  DWORD got = 7;
  EXPECT_TRUE(ReadFile(in, &c, 1, &got, nullptr));
  EXPECT_EQ(got, 0u);
  OVERLAPPED overlapped{};
  EXPECT_FALSE(ReadFile(in, &c, 1, &got, &overlapped));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(ReadFile(in, &c, 1, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  dup2(saved, 0);
  close(saved);

  for (HANDLE bad : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x100)}) {
    EXPECT_FALSE(ReadFile(bad, &c, 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  EXPECT_EQ(GetStdHandle(42), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_NE(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE));
}

TEST(VirtualMemory, LockedPagesStayOutOfTheSwapAndOutOfCoreDumps) {
  const LONG before = VpVirtualAllocLiveCount();
  const SIZE_T size = 3 * 4096 + 10;
  auto* p = static_cast<unsigned char*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
  EXPECT_EQ(VpVirtualAllocLiveCount(), before + 1);
  for (SIZE_T i = 0; i < size; ++i) ASSERT_EQ(p[i], 0) << "zero-filled";
  std::memset(p, 0x5A, size);
  EXPECT_EQ(testing_support::MappingFlags(p).find(" lo"), std::string::npos);

  if (!VirtualLock(p, size)) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WORKING_SET_QUOTA)) << "only the system's limit may refuse";
  } else {
    EXPECT_NE(testing_support::MappingFlags(p).find(" lo"), std::string::npos) << testing_support::MappingFlags(p);
    EXPECT_TRUE(VirtualUnlock(p, size));
  }
  // Left out of core dumps whether or not the lock was granted.
  EXPECT_NE(testing_support::MappingFlags(p + size - 1).find(" dd"), std::string::npos);
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_EQ(VpVirtualAllocLiveCount(), before);
}

TEST(VirtualMemory, BadRegionsAndArgumentsFailWithTheirErrors) {
  char* p = static_cast<char*>(VirtualAlloc(nullptr, 100, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(p, nullptr);
  // A region released just before it is used, so that nothing else is mapped there in between.
  char* released = nullptr;
  auto release = [&] {
    released = static_cast<char*>(VirtualAlloc(nullptr, 100, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    VirtualFree(released, 0, MEM_RELEASE);
  };
  const struct {
    const char* name;
    std::function<BOOL()> call;
    DWORD error;
  } cases[] = {
      {"release with a size", [&] { return VirtualFree(p, 100, MEM_RELEASE); }, ERROR_INVALID_PARAMETER},
      {"release inside a region", [&] { return VirtualFree(p + 16, 0, MEM_RELEASE); }, ERROR_INVALID_ADDRESS},
      {"release twice",
       [&] {
         release();
         return VirtualFree(released, 0, MEM_RELEASE);
       },
       ERROR_INVALID_ADDRESS},
      {"lock a released region",
       [&] {
         release();
         return VirtualLock(released, 10);
       },
       ERROR_INVALID_ADDRESS},
      {"lock nothing", [] { return VirtualLock(nullptr, 10); }, ERROR_INVALID_PARAMETER},
      {"lock no bytes", [&] { return VirtualLock(p, 0); }, ERROR_INVALID_PARAMETER},
      {"no bytes", [] { return VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE) != nullptr; },
       ERROR_INVALID_PARAMETER},
      {"reserved only", [] { return VirtualAlloc(nullptr, 10, MEM_RESERVE, PAGE_READWRITE) != nullptr; },
       ERROR_INVALID_PARAMETER},
      {"executable", [] { return VirtualAlloc(nullptr, 10, MEM_COMMIT, 0x40) != nullptr; }, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
  }
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

TEST(ProcessDumpable, TheFlagFollowsWhatTheProcessSays) {
  ASSERT_TRUE(VpSetProcessDumpable(FALSE));
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
  ASSERT_TRUE(VpSetProcessDumpable(TRUE));
  EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

// "Lantern-琥珀-93": its GBK, UTF-8, UTF-16 and UTF-32 forms differ from one another.
constexpr auto kGbk = Masked("Lantern-\xE7\xFA\xE7\xEA-93");
constexpr auto kUtf8 = Masked("Lantern-\xE7\x90\xA5\xE7\x8F\x80-93");
constexpr auto kUtf16 = Masked(u"Lantern-\u7425\u73C0-93");
constexpr auto kUtf32 = Masked(U"Lantern-\u7425\u73C0-93");

const std::vector<MaskedSecret>& Forms() {
  static const std::vector<MaskedSecret> forms = {Secret("GBK", kGbk), Secret("UTF-8", kUtf8), Secret("UTF-16", kUtf16),
                                                  Secret("UTF-32", kUtf32)};
  return forms;
}

// Writes the clear bytes of a masked form into the buffer.
template <size_t N>
void Unmask(const std::array<unsigned char, N>& masked, void* out) {
  auto* bytes = static_cast<volatile unsigned char*>(out);
  for (size_t i = 0; i < N; ++i) bytes[i] = masked[i] ^ testing_support::kSecretMask;
}

std::string Where(const std::vector<Found>& found) {
  std::string text;
  for (const Found& f : found) text += f.form + " at " + std::to_string(f.address) + " in " + f.mapping + "\n";
  return text;
}

TEST(CodePageSecrets, ConversionsLeaveNoCopyOfTheText) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory is terabytes to read, and its quarantine keeps freed blocks";
#endif
  std::vector<Found> found;
  std::string error;
  ASSERT_TRUE(testing_support::ScanMemory(getpid(), Forms(), found, error)) << error;
  ASSERT_TRUE(found.empty()) << "before any conversion:\n" << Where(found);

  // Both ways through each code page, as a password from a terminal and in the edit goes; the
  // buffers are the caller's, wiped before the look.
  char narrow[64] = {};
  WCHAR wide[32] = {};
  char back[64] = {};
  for (int round = 0; round < 2; ++round) {
    const UINT codePage = round == 0 ? CP_UTF8 : 936;
    if (round == 0) Unmask(kUtf8, narrow);
    if (round == 1) Unmask(kGbk, narrow);
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, narrow, -1, wide, 32);
    ASSERT_EQ(units, 14);
    BOOL lossy = FALSE;
    EXPECT_GT(WideCharToMultiByte(936, 0, wide, -1, back, sizeof back, nullptr, &lossy), 0);
    EXPECT_FALSE(lossy);
    EXPECT_GT(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, sizeof back, nullptr, nullptr), 0);
    SecureZeroMemory(narrow, sizeof narrow);
    SecureZeroMemory(wide, sizeof wide);
    SecureZeroMemory(back, sizeof back);
  }
  ASSERT_TRUE(testing_support::ScanMemory(getpid(), Forms(), found, error)) << error;
  EXPECT_TRUE(found.empty()) << Where(found);
}

}  // namespace
