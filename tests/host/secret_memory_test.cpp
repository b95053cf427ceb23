// Where the operator's password stays in the memory of the real host, looked at as an attacker
// with a debugger would: the host in its window on Xvfb, logged in from standard input, locked,
// unlocked with the password typed by xdotool; then its memory is read through /proc while it
// runs, and again as it exits (stopped there with ptrace). The password is looked for as UTF-8
// (standard input, the desktop's text), GBK (the login record, the password box), UTF-16 and
// UTF-32 (the code-page conversions).
#include <gtest/gtest.h>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/memory_scan.h"
#include "support/xvfb_session.h"

namespace {

using testing_support::Found;
using testing_support::Masked;
using testing_support::MaskedSecret;
using testing_support::ReadFile;
using testing_support::Secret;
using testing_support::WaitUntil;
using testing_support::XvfbSession;

// "Lantern-琥珀-93": its four forms differ from one another.
constexpr auto kGbk = Masked("Lantern-\xE7\xFA\xE7\xEA-93");
constexpr auto kUtf8 = Masked("Lantern-\xE7\x90\xA5\xE7\x8F\x80-93");
constexpr auto kUtf16 = Masked(u"Lantern-\u7425\u73C0-93");
constexpr auto kUtf32 = Masked(U"Lantern-\u7425\u73C0-93");
constexpr unsigned long kKeysyms[] = {0x1000000 + 0x7425, 0x1000000 + 0x73C0};
// The host's idle timeout. The test waits it out for the lock; after the unlock the console locks
// again once left alone that long, and a locked host refuses to close, so the memory scan and the
// close after the unlock must fit into it on a loaded machine.
constexpr char kIdleTimeoutMs[] = "6000";

std::string Clear(const std::array<unsigned char, kUtf8.size()>& masked) {
  std::string text(masked.size(), '\0');
  for (size_t i = 0; i < masked.size(); ++i) text[i] = static_cast<char>(masked[i] ^ testing_support::kSecretMask);
  return text;
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/secret_memory_test_" + std::to_string(getpid()) + "_" + name;
}

std::string Where(const std::vector<Found>& found) {
  std::string text;
  for (const Found& f : found) text += f.form + " at " + std::to_string(f.address) + " in " + f.mapping + "\n";
  return text;
}

int CountOf(const std::vector<Found>& found, const std::string& form) {
  int n = 0;
  for (const Found& f : found) n += f.form == form ? 1 : 0;
  return n;
}

// Stops the process as it exits, its memory still whole: ptrace's exit event.
class ExitStop {
 public:
  explicit ExitStop(int pid) : pid_(pid), seized_(ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACEEXIT) == 0) {}
  ~ExitStop() {
    if (stopped_) ptrace(PTRACE_DETACH, pid_, nullptr, nullptr);
  }
  bool seized() const { return seized_; }

  // Lets signals through until the exit stop comes; false when it does not in time.
  bool Wait() {
    return WaitUntil([this] {
      int status = 0;
      const int r = waitpid(pid_, &status, WNOHANG | __WALL);
      if (r != pid_ || !WIFSTOPPED(status)) return false;
      if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) return stopped_ = true;
      ptrace(PTRACE_CONT, pid_, nullptr, WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status));
      return false;
    });
  }

 private:
  int pid_;
  bool seized_;
  bool stopped_ = false;
};

class SecretMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory is terabytes to read, and its quarantine keeps freed blocks";
#endif
    if (!XvfbSession::Available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(x_.Start("1280x1024x24", TempPath("fb"))) << "Xvfb did not start";
  }
  void TearDown() override {
    for (const std::string& path : {input_, trace_, errors_}) unlink(path.c_str());
  }

  bool TraceHas(const std::string& call) { return ReadFile(trace_).find(call) != std::string::npos; }

  const std::string input_ = TempPath("stdin");
  const std::string trace_ = TempPath("trace.txt");
  const std::string errors_ = TempPath("stderr.txt");
  XvfbSession x_;
};

TEST_F(SecretMemoryTest, OnlyTheLoginRecordHoldsThePasswordAfterTheUnlockAndNothingAtExit) {
  const std::vector<MaskedSecret> forms = {Secret("GBK", kGbk), Secret("UTF-8", kUtf8), Secret("UTF-16", kUtf16),
                                           Secret("UTF-32", kUtf32)};
  const std::string password = Clear(kUtf8);
  std::ofstream(input_, std::ios::binary) << password << "\n";
  testing_support::ProcessIo io;
  io.display = x_.display();
  io.in = input_;
  io.out = trace_;
  io.err = errors_;
  testing_support::Process host(
      {VEILPANE_HOST_PATH, "--display", "sdl", "--timeout-ms", kIdleTimeoutMs, "--trace", "--password-stdin"}, io);
  const unsigned long window = x_.FindWindow("veilpane-host");
  ASSERT_NE(window, 0u) << "the host's window never appeared: " << ReadFile(errors_);
  unlink(input_.c_str());

  std::vector<Found> found;
  std::string error;
  if (!testing_support::ScanMemory(host.pid(), forms, found, error)) GTEST_SKIP() << error << " (needs CAP_SYS_PTRACE)";

  // Locked, then unlocked with the password typed at the unlock dialog.
  for (unsigned long keysym : kKeysyms) ASSERT_TRUE(x_.MapKeysym(keysym));
  x_.Xdotool("windowfocus " + std::to_string(window));
  ASSERT_TRUE(WaitUntil([&] { return TraceHas("_Veilpane _Veilpane"); })) << ReadFile(trace_) << ReadFile(errors_);
  x_.Xdotool("type --delay 30 '" + password + "'");
  x_.Xdotool("key --delay 30 Return Return");
  ASSERT_TRUE(WaitUntil([&] { return TraceHas("_UnVeilpane"); })) << "no unlock; trace:\n" << ReadFile(trace_);

  found.clear();
  ASSERT_TRUE(testing_support::ScanMemory(host.pid(), forms, found, error)) << error;
  std::printf("after the unlock:\n%s", Where(found).c_str());
  EXPECT_EQ(CountOf(found, "GBK"), 1) << "the login record only:\n" << Where(found);
  EXPECT_EQ(found.size(), static_cast<size_t>(CountOf(found, "GBK"))) << Where(found);

  ExitStop exit(host.pid());
  ASSERT_TRUE(exit.seized()) << std::strerror(errno);
  ASSERT_TRUE(x_.RequestClose(window));
  ASSERT_TRUE(exit.Wait()) << "the host did not exit on the close request";
  found.clear();
  ASSERT_TRUE(testing_support::ScanMemory(host.pid(), forms, found, error)) << error;
  std::printf("at exit:\n%s", Where(found).c_str());
  EXPECT_TRUE(found.empty()) << Where(found);
}

}  // namespace
