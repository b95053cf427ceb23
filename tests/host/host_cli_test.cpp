// veilpane-host as a user runs it: a scripted run's trace through the real plug-in, and one clear
// line on stderr with a non-zero exit for each kind of bad input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

Outcome RunHost(const std::string& arguments) {
  const std::string out = TempPath("stdout"), err = TempPath("stderr");
  const std::string command =
      std::string(VEILPANE_HOST_PATH) + " " + arguments + " </dev/null >" + out + " 2>" + err;
  const int status = std::system(command.c_str());
  return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = TempPath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

const std::string kFixtures = std::string(VEILPANE_SOURCE_DIR) + "/tests/host/fixtures/";

TEST(HostCliTest, ScriptedRunTracesTheIdleStoryInVirtualTime) {
  const Outcome run = RunHost("--trace --script " + kFixtures + "trace.vps");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "1000 _FrameWindow _SetLockTime 1000\n"
            "1500 _FrameWindow _ResetLockTime\n"   // key down
            "1500 _FrameWindow _ResetLockTime\n"   // key up
            "1500 _FrameWindow _ResetLockTime\n"   // move
            "1500 _FrameWindow _ResetLockTime\n"   // button down
            "1500 _FrameWindow _ResetLockTime\n"   // button up
            "2000 _FrameWindow _SetLockTime 500\n"
            "3000 _FrameWindow _SetLockTime 1500\n"
            "4000 _FrameWindow _SetLockTime 2500\n"
            "5000 _FrameWindow _Veilpane\n"
            "6000 _FrameWindow _Veilpane\n");
}

TEST(HostCliTest, TraceTimesAreSinceTheStartAcrossTheTickWrap) {
  const Outcome plain = RunHost("--trace --script " + kFixtures + "trace.vps");
  const Outcome wrapped = RunHost("--trace --start-tick 4294966000 --script " + kFixtures + "trace.vps");
  EXPECT_EQ(wrapped.exitCode, 0) << wrapped.err;
  EXPECT_EQ(wrapped.out, plain.out);
}

TEST(HostCliTest, TimeoutOptionReachesThePlugin) {
  const std::string script = WriteFile("idle.vps", "wait 3000\n");
  const Outcome run = RunHost("--trace --timeout-ms 1500 --script " + script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "1000 _FrameWindow _SetLockTime 1000\n2000 _FrameWindow _Veilpane\n3000 _FrameWindow _Veilpane\n");
}

TEST(HostCliTest, WithoutTraceNothingIsPrinted) {
  const Outcome run = RunHost("--script " + kFixtures + "trace.vps");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(HostCliTest, BadInputIsNamedInOneLineWithANonZeroExit) {
  const std::string lib = std::string(VEILPANE_PLUGIN_PATH);
  const std::string libDir = lib.substr(0, lib.rfind('/'));
  const std::string text = WriteFile("not-a-library.so", "just some text\n");
  const std::string unknownVerb = WriteFile("verb.vps", "wait 10\n\njump 3\n");
  const std::string badNumber = WriteFile("number.vps", "wait ten\n");
  const std::string badKey = WriteFile("key.vps", "key NOSUCHKEY\n");
  const std::string badArgs = WriteFile("args.vps", "move 10\n");
  const struct {
    std::string arguments;
    int exitCode;
    std::string mentions;
  } cases[] = {
      {"--plugin /nonexistent/libnothing.so", 1, "/nonexistent/libnothing.so: no such file"},
      {"--plugin " + text, 1, "not a shared library"},
      {"--plugin " + libDir + "/libvpmfc.so", 1, "does not export DoDataTransfer and SADoDataTransfer"},
      {"--plugin " + libDir + "/librefusing_module.so", 1, "refused the handshake: not today"},
      {"--script " + unknownVerb, 1, "line 3: unknown verb 'jump'"},
      {"--script " + badNumber, 1, "line 1: wait bad number 'ten'"},
      {"--script " + badKey, 1, "line 1: key unknown key 'NOSUCHKEY'"},
      {"--script " + badArgs, 1, "line 1: move expects X Y"},
      {"--script /nonexistent/script.vps", 1, "cannot read the script /nonexistent/script.vps"},
      {"--timeout-ms soon", 2, "--timeout-ms needs a number"},
      {"--start-tick -5", 2, "--start-tick needs a tick count"},
      {"--plugin", 2, "--plugin needs a path"},
      {"--frobnicate", 2, "unknown option '--frobnicate'"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunHost(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.err.rfind("veilpane-host: ", 0), 0u) << run.err;
  }
}

TEST(HostCliTest, HelpDescribesTheOptions) {
  const Outcome run = RunHost("--help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option : {"--plugin", "--timeout-ms", "--trace", "--script", "--start-tick"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(PluginExportsTest, DynamicSymbolTableHoldsOnlyTheBusEntriesAndTheDllEntry) {
  const std::string listing = TempPath("symbols");
  const std::string command = std::string("nm -D --defined-only ") + VEILPANE_PLUGIN_PATH + " >" + listing;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream lines(ReadFile(listing));
  std::set<std::string> names;
  for (std::string address, type, name; lines >> address >> type >> name;) names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"DllMain", "DoDataTransfer", "SADoDataTransfer"}));
}

}  // namespace
