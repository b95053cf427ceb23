// veilpane-host as a user runs it: a scripted run's trace through the real plug-in, snapshots of
// the screen, and one clear line on stderr with a non-zero exit for each kind of bad input; and
// the script verbs as they reach the windows of the UI thread.
#include <gtest/gtest.h>

#include <vpplatform.h>
#include <windows.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/parse_number.h"
#include "host/script.h"
#include "support/test_output.h"

namespace {

// Runs the host program through the shell and compares its exit code, its two output streams and
// the PNG files it writes with what a user should get. RunHost is the common path: it puts the
// input in a file, sends both streams to files and reads them back; RunLoggedIn adds the password.
// Scripted runs use virtual time, which makes traces comparable to the millisecond. The tests of
// script verbs and numbers call the host's code in this process instead, where RunScript pumps the
// message loop and a window procedure records what arrives.
struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, without an error. Tests that compare two
// pictures therefore also check that they are not empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TempPath(const std::string& name) { return testing_support::TestOutputPath(name); }

std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = TempPath(name);
  // The temporary stream closes at the end of this statement, so the content is on disk before a
  // host process is started to read it.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Runs the host in directory (the test's working directory when empty), without a desktop to
// open a window on, with input on its standard input.
Outcome RunHost(const std::string& arguments, const std::string& directory = "", const std::string& input = "") {
  const std::string out = TempPath("stdout"), err = TempPath("stderr");
  // Without input the host reads end of file at once, so a run can never wait for somebody at the
  // terminal.
  const std::string in = input.empty() ? std::string("/dev/null") : WriteFile("stdin", input);
  // The redirections take effect after the cd, so the temporary paths must be absolute whenever a
  // directory is given. The arguments reach the shell as written and are split at blanks there.
  const std::string command = (directory.empty() ? "" : "cd '" + directory + "' && ") +
                              "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              std::string(VEILPANE_HOST_PATH) + " " + arguments + " <'" + in + "' >" + out + " 2>" +
                              err;
  const int status = std::system(command.c_str());
  // An end by a signal becomes -1, which equals none of the exit codes that the tests expect.
  return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

constexpr char kPassword[] = "Zebra-Quartz-42";

// The same with an operator logged in from standard input.
Outcome RunLoggedIn(const std::string& arguments, const std::string& directory = "") {
  // The newline ends the password line. The password travels on standard input and so never
  // becomes part of the command line.
  return RunHost("--password-stdin " + arguments, directory, std::string(kPassword) + "\n");
}

const std::string kFixtures = std::string(VEILPANE_SOURCE_DIR) + "/tests/host/fixtures/";

TEST(HostCliTest, ScriptedRunTracesTheIdleStoryInVirtualTime) {
  const Outcome run = RunLoggedIn("--trace --script " + kFixtures + "trace.vps");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Idle time is looked at once a second. The last input comes at 1500, so the reports say 500 at
  // 2000 and 1500 at 3000. The timeout of 3000 is reached at 4500, and the lock follows at the
  // next look, at 5000. Locking does not restart the count: the report at 6000 says 4500.
  EXPECT_EQ(run.out,
            "0 _Veilpane _Initialize 300000\n"  // the host starts the plug-in
            "0 _Veilpane _Initialize 3000\n"    // the script's timeout
            "1000 _FrameWindow _SetLockTime 1000\n"
            "1500 _FrameWindow _ResetLockTime\n"  // key down
            "1500 _FrameWindow _ResetLockTime\n"  // key up
            "1500 _FrameWindow _ResetLockTime\n"  // move
            "1500 _FrameWindow _ResetLockTime\n"  // button down
            "1500 _FrameWindow _ResetLockTime\n"  // button up
            "2000 _FrameWindow _SetLockTime 500\n"
            "3000 _FrameWindow _SetLockTime 1500\n"
            "4000 _FrameWindow _SetLockTime 2500\n"
            "5000 _FrameWindow _Veilpane\n"          // the lock request: the frame veils
            "5000 audit lock operator\n"             // and notes it in the audit trail
            "5000 _Veilpane _Veilpane\n"             // and runs the lock command from its loop
            "6000 _FrameWindow _SetLockTime 4500\n"  // the unlock dialog is open: idle reports only
            "6100 _Veilpane _Terminate\n");          // the script ends: the host stops the plug-in
}

TEST(HostCliTest, TraceTimesAreSinceTheStartAcrossTheTickWrap) {
  const Outcome plain = RunLoggedIn("--trace --script " + kFixtures + "trace.vps");
  // This start is 1296 ms below 2^32, so a 32-bit tick count wraps to zero between the report at
  // 1000 and the input at 1500. An idle time computed across the wrap must still come out as 500
  // at 2000.
  const Outcome wrapped = RunLoggedIn("--trace --start-tick 4294966000 --script " + kFixtures + "trace.vps");
  EXPECT_EQ(wrapped.exitCode, 0) << wrapped.err;
  EXPECT_EQ(wrapped.out, plain.out);
}

TEST(HostCliTest, TimeoutOptionReachesThePlugin) {
  const std::string script = WriteFile("idle.vps", "wait 3000\n");
  const Outcome run = RunLoggedIn("--trace --timeout-ms=1500 --script=" + script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The option replaces the default of 300000 in the first line. There is no input, so 1500 ms of
  // idle time are noticed at the look at 2000, and the report at 3000 counts from the start.
  EXPECT_EQ(run.out,
            "0 _Veilpane _Initialize 1500\n1000 _FrameWindow _SetLockTime 1000\n2000 _FrameWindow _Veilpane\n"
            "2000 audit lock operator\n2000 _Veilpane _Veilpane\n3000 _FrameWindow _SetLockTime 3000\n3000 _Veilpane "
            "_Terminate\n");
}

TEST(HostCliTest, WithoutTraceNothingIsPrinted) {
  // The same script gives a long trace in the first test, so empty output here is due to the
  // missing option and not to a run without events.
  const Outcome run = RunLoggedIn("--script " + kFixtures + "trace.vps");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(HostCliTest, DownAndUpMoveThenPressAndReleaseTheLeftButton) {
  const std::string script =
      WriteFile("buttons.vps", "timeout 3000\nwait 1500\ndown 10 20\nwait 200\nup 30 40\nwait 100\n");
  const Outcome run = RunLoggedIn("--trace --script " + script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Each verb moves the pointer before it touches the button, which makes two resets per verb. The
  // release comes at 1500 + 200 and the end at 1700 + 100, before the next look at 2000 could add
  // a line.
  EXPECT_EQ(run.out,
            "0 _Veilpane _Initialize 300000\n"
            "0 _Veilpane _Initialize 3000\n"
            "1000 _FrameWindow _SetLockTime 1000\n"
            "1500 _FrameWindow _ResetLockTime\n"  // move
            "1500 _FrameWindow _ResetLockTime\n"  // button down
            "1700 _FrameWindow _ResetLockTime\n"  // move
            "1700 _FrameWindow _ResetLockTime\n"  // button up
            "1800 _Veilpane _Terminate\n");
}

TEST(HostCliTest, KeyNamesReachTheKeyboardHook) {
  // A mix of spelled-out names, names in the style of the Windows key codes, a function key and a
  // lower-case letter. A name that the parser does not know would end the run with exit code 1.
  const char* const names[] = {"CAPSLOCK", "PAGEUP", "PAGEDOWN", "OEM_2", "OEM_PERIOD", "NUMPAD7", "F11", "LWIN", "z"};
  std::string script = "timeout 3000\nwait 1500\n";
  for (const char* name : names) script += std::string("key ") + name + "\n";
  const Outcome run = RunLoggedIn("--trace --script " + WriteFile("keys.vps", script + "wait 100\n"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string expected =
      "0 _Veilpane _Initialize 300000\n0 _Veilpane _Initialize 3000\n1000 _FrameWindow _SetLockTime 1000\n";
  // Nine names give 18 lines. All carry the time 1500, because a key press takes no virtual time.
  for (size_t i = 0; i < 2 * std::size(names); ++i) expected += "1500 _FrameWindow _ResetLockTime\n";  // down, up
  EXPECT_EQ(run.out, expected + "1600 _Veilpane _Terminate\n");
}

// The PNG's width and height from its header; false when the file is no PNG.
bool PngSize(const std::string& path, unsigned& width, unsigned& height) {
  const std::string png = ReadFile(path);
  // A PNG starts with an 8-byte signature, then a 4-byte length and the chunk type at byte 12.
  // Width and height follow at 16 and 20, so 24 bytes are needed, and checking the size first
  // keeps the reads below within the string.
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) return false;
  // PNG numbers are big-endian: 00 00 04 00 is 1024. The inner cast to unsigned char keeps a byte
  // above 127 from being sign-extended and spilling ones into the higher bytes.
  auto word = [&](size_t at) {
    return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
           (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
           static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
  };
  width = word(16);
  height = word(20);
  return true;
}

TEST(HostCliTest, SnapshotWritesThePngOfTheScreen) {
  const std::string dir = TempPath("snapshots");
  // Starting from an empty directory matters: a picture left by an earlier run would otherwise
  // pass for one that this run wrote.
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  // A relative name is relative to the current directory; a name may hold blanks.
  const struct {
    std::string line;
    std::string written;
  } cases[] = {
      {"snapshot idle.png", dir + "/idle.png"},
      {"snapshot " + dir + "/after a while.png", dir + "/after a while.png"},
  };
  for (const auto& c : cases) {
    const std::string script = WriteFile("snapshot.vps", "wait 1500\n" + c.line + "\nwait 100\n");
    // The host runs inside dir, so the relative name of the first case must end up there, while
    // the absolute name of the second is taken as it is.
    const Outcome run = RunLoggedIn("--display headless --script " + script, dir);
    EXPECT_EQ(run.exitCode, 0) << c.line << "\n" << run.err;
    unsigned width = 0, height = 0;
    ASSERT_TRUE(PngSize(c.written, width, height)) << c.line;
    EXPECT_EQ(width, 1024u) << c.line;
    EXPECT_EQ(height, 768u) << c.line;
  }
}

TEST(HostCliTest, BadInputIsNamedInOneLineWithANonZeroExit) {
  const std::string text = WriteFile("not-a-library.so", "just some text\n");
  const std::string unknownVerb = WriteFile("verb.vps", "wait 10\n\njump 3\n");
  const std::string badNumber = WriteFile("number.vps", "wait ten\n");
  const std::string badKey = WriteFile("key.vps", "key NOSUCHKEY\n");
  const std::string badArgs = WriteFile("args.vps", "move 10\n");
  const std::string badDown = WriteFile("down.vps", "down 10\n");
  const std::string badText = WriteFile("text.vps", "wait 5\ntype caf\xE9\n");  // Latin-1, not UTF-8
  const std::string noText = WriteFile("notext.vps", "type   \n");
  // The script parses without complaint and fails only when its second step runs; the message
  // still has to name the line.
  const std::string unwritable =
      WriteFile("unwritable.vps", "wait 10\nsnapshot /nonexistent/dir/screen.png\nwait 10\n");
  // One byte over the limit is enough to be refused. The case with /dev/zero has no end at all, so
  // the limit must also hold for a source whose size is not known beforehand.
  const std::string huge = WriteFile("huge.vps", std::string(host::kMaxScriptBytes + 1, '#'));
  // Exit code 2 stands for a command line that is wrong in itself, 1 for something that failed
  // when the host acted on it, such as a bad file or a missing display.
  const struct {
    std::string arguments;
    int exitCode;
    std::string mentions;
  } cases[] = {
      {"--display headless --plugin /nonexistent/libnothing.so", 1, "/nonexistent/libnothing.so: no such file"},
      {"--display headless --plugin " + text, 1, "not a shared library"},
      {"--display headless --plugin " VP_MFC_LIBRARY, 1, "does not export DoDataTransfer and SADoDataTransfer"},
      {"--display headless --plugin " VP_REFUSING_MODULE, 1, "refused the handshake: not today"},
      {"--script " + unknownVerb, 1, "line 3: unknown verb 'jump'"},
      {"--script " + badNumber, 1, "line 1: wait bad number 'ten'"},
      {"--script " + badKey, 1, "line 1: key unknown key 'NOSUCHKEY'"},
      {"--script " + badArgs, 1, "line 1: move expects X Y"},
      {"--script " + huge, 1, "the script " + huge + " is larger than 8 MiB"},
      {"--script /dev/zero", 1, "the script /dev/zero is larger than 8 MiB"},
      {"--script " + badDown, 1, "line 1: down expects X Y"},
      {"--script " + badText, 1, "line 2: type text is not UTF-8"},
      {"--script " + noText, 1, "line 1: type expects TEXT"},
      {"--script " + unwritable, 1, "line 2: snapshot cannot write /nonexistent/dir/screen.png"},
      {"--display window", 2, "--display needs headless or sdl, not 'window'"},
      {"--display sdl", 1, "--display sdl: no display to open a window on"},
      {"", 1, "no display to open a window on; --display headless runs without one"},
      {"--gallery", 1, "no display to open a window on; --display headless runs without one"},
      {"--display sdl --script " + unwritable, 2, "does not take --display sdl"},
      {"--timeout-ms soon", 2, "--timeout-ms needs a number"},
      {"--start-tick -5", 2, "--start-tick needs a tick count"},
      {"--plugin", 2, "--plugin needs a path"},
      {"--frobnicate", 2, "unknown option '--frobnicate'"},
      {"--trace=yes", 2, "--trace takes no value"},
      {"--display=window", 2, "--display needs headless or sdl, not 'window'"},
      {"--out /tmp --display headless", 2, "--out is where --demo writes its pictures; it needs --demo"},
      {"--start-tick 5 --display headless", 2, "--start-tick starts the virtual clock of --script; it needs --script"},
      // The operator's name counts in GBK bytes, as the login record holds it.
      {"--password-stdin --operator sixteen-bytes-xx", 2, "--operator is longer than 15 bytes"},
      {"--operator=sixteen-bytes-xx", 2, "--operator is longer than 15 bytes"},
      {"--operator \xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80", 2,
       "--operator is longer than 15 bytes"},  // eight times U+4E00: 16 bytes
      {"--operator caf\xE9", 2, "--operator is not UTF-8"},
      {"--operator \xF0\x9F\x98\x80", 2, "--operator has a character that GBK lacks"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunHost(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.err;
    // The first newline has to be the last character, which allows exactly one line. Empty output
    // would pass this check, since both sides are then npos, but it fails the search for the
    // message above.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    // With the start position 0, rfind looks for the prefix at the beginning only and not further
    // along the text.
    EXPECT_EQ(run.err.rfind("veilpane-host: ", 0), 0u) << run.err;
  }
}

TEST(HostCliTest, AnUnreadableScriptSaysWhyOnce) {
  const std::string file = WriteFile("plain.vps", "wait 10\n");
  const std::string dir = TempPath("scripts");
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  struct Case {
    std::string path;
    std::string why;
  };
  // A missing file in an existing directory and a missing directory give different reasons. A path
  // that leads through a plain file counts as the second kind.
  std::vector<Case> cases = {
      {dir + "/none.vps", "The system cannot find the file specified."},
      {dir + "/none/x.vps", "The system cannot find the path specified."},
      {file + "/x.vps", "The system cannot find the path specified."},  // through a file
      {dir, "it is a directory"},
  };
  if (geteuid() != 0) {  // root reads a file of mode 000 all the same
    const std::string locked = WriteFile("locked.vps", "wait 10\n");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    cases.push_back({locked, "Access is denied."});
  }
  for (const Case& c : cases) {
    const Outcome run = RunHost("--script " + c.path);
    EXPECT_EQ(run.exitCode, 1) << c.path;
    // The whole text is compared, so a reason that is given twice or wrapped in a second message
    // fails the test.
    EXPECT_EQ(run.err, "veilpane-host: cannot read the script " + c.path + ": " + c.why + "\n");
  }
}

TEST(HostCliTest, PasswordFromStdinNeverReachesTheTraceOrTheScreen) {
  // Two runs that differ only in the password: identical traces and identical pictures.
  const std::string dir = TempPath("secret");
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  // The wait goes well past the timeout of 2000, so the picture is taken while the screen is
  // locked.
  const std::string script = WriteFile("locked.vps", "timeout 2000\nwait 3500\nsnapshot locked.png\n");
  Outcome runs[2];
  std::string pictures[2];
  // Both passwords are 15 characters long. The runs differ in content only, so not even a row of
  // masked characters could make the pictures differ.
  const char* passwords[] = {"Zebra-Quartz-42\n", "Otter-Basalt-77\n"};
  for (int i = 0; i < 2; ++i) {
    runs[i] = RunHost("--password-stdin --operator ann --trace --script " + script, dir, passwords[i]);
    EXPECT_EQ(runs[i].exitCode, 0) << runs[i].err;
    // Both runs write the same file, so the picture has to be read before the next run replaces
    // it.
    pictures[i] = ReadFile(dir + "/locked.png");
    // Searching for the first five characters also finds a password that was printed only in part.
    EXPECT_EQ(runs[i].out.find(std::string(passwords[i], 5)), std::string::npos) << runs[i].out;
  }
  // Without a lock the comparisons below would say nothing about the locked screen.
  EXPECT_NE(runs[0].out.find("_FrameWindow _Veilpane"), std::string::npos) << runs[0].out;
  EXPECT_EQ(runs[0].out, runs[1].out);
  // Two missing pictures would both read as empty and compare equal.
  EXPECT_FALSE(pictures[0].empty());
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(HostCliTest, LoginProblemsAreNamedInOneLine) {
  // Control 2 is the usual Windows id of a dialog's Cancel button, and 1 that of OK.
  const std::string cancel = WriteFile("cancel.vps", "click-control 2\nwait 10\n");
  const std::string ends = WriteFile("ends.vps", "wait 10\n");
  // Log in with a name and no password: the refusal's message box closes with Enter and the login
  // dialog is still there to be cancelled.
  const std::string noPassword =
      WriteFile("no-password.vps", "type ann\nclick-control 1\nwait 10\nkey RETURN\nclick-control 2\nwait 10\n");
  // The limit of 2826 fits the login record: 2844 bytes less the password's offset of 17 leave
  // 2827, one of them for the terminating zero. The strings with a NUL byte are built with an
  // explicit length, as a plain literal would end at that byte. They come with and without a final
  // newline, because end of file may end the password too.
  const struct {
    std::string arguments;
    std::string input;
    int exitCode;
    std::string mentions;
  } cases[] = {
      {"--password-stdin", "", 1, "no password on standard input"},
      {"--password-stdin", std::string(2827, 'x') + "\n", 1, "longer than 2826 bytes"},
      {"--password-stdin", "caf\xE9\n", 1, "not UTF-8"},
      {"--password-stdin", "\n", 1, "the password is empty"},
      {"--password-stdin", "\r\n", 1, "the password is empty"},
      {"--password-stdin", std::string("ab\0cd", 5), 1, "holds a NUL byte"},
      {"--password-stdin", std::string("ab\0cd\n", 6), 1, "holds a NUL byte"},
      {"--script " + cancel, "", 1, "nobody logged in: the login was cancelled"},
      {"--script " + noPassword, "", 1, "nobody logged in: the login was cancelled"},
      {"--script " + ends, "", 1, "nobody logged in: the script ended first"},
      {"--operator", "", 2, "--operator needs a name"},
      {"--demo --script " + cancel, "", 2, "does not take --script"},
      {"--demo --password-stdin", "pw\n", 2, "does not take --password-stdin"},
      {"--out", "", 2, "--out needs a directory"},
  };
  for (const auto& c : cases) {
    const Outcome run = RunHost(c.arguments, "", c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
}

TEST(HostCliTest, EnterInThePasswordBoxLogsIn) {
  // No click comes between the name and the password, so the first RETURN has to lead to the
  // password box; the second one logs in.
  const std::string script = WriteFile("enter.vps", "type ann\nkey RETURN\ntype Zebra-1\nkey RETURN\nwait 1000\n");
  const Outcome run = RunHost("--trace --script " + script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The plug-in's start opens the trace. A login that failed would have ended the run with exit
  // code 1 instead.
  EXPECT_EQ(run.out.rfind("0 _Veilpane _Initialize 300000\n", 0), 0u) << run.out;
}

TEST(HostCliTest, OperatorNameReachesTheLoginRecordAsGbk) {
  // Seven times U+4E00: 21 bytes of UTF-8, 14 of GBK, within the record's 15.
  std::string name;
  for (int i = 0; i < 7; ++i) name += "\xE4\xB8\x80";
  const std::string script = WriteFile("operator.vps", "timeout 1000\nwait 2500\n");
  const Outcome run = RunLoggedIn("--trace --operator " + name + " --script " + script);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The trace shows the name with the same UTF-8 bytes that went in, so it survived the way into
  // GBK and back.
  EXPECT_NE(run.out.find(" audit lock " + name + "\n"), std::string::npos) << run.out;
}

TEST(HostCliTest, DemoFailureNamesTheDemonstrationNotALineOfItsScript) {
  // A directory where the first picture should go: no snapshot can write it, not even as root.
  const std::string dir = TempPath("demo-blocked");
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "/01-login.png'").c_str()), 0);
  const Outcome run = RunHost("--demo --out " + dir);
  EXPECT_EQ(run.exitCode, 1);
  // The user wrote no script here, so the message must not send them to a line number as it does
  // for --script.
  EXPECT_EQ(run.err,
            "veilpane-host: --demo: the demonstration stopped: snapshot cannot write " + dir + "/01-login.png\n");
  // A demonstration that stopped early must not claim that its pictures are there.
  EXPECT_EQ(run.out.find("the pictures of each stage"), std::string::npos) << run.out;
}

TEST(HostCliTest, DemoOutputIsMadeOneLevelDeepAndNeverOverAFile) {
  const std::string dir = TempPath("demo-out");
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  const std::string file = WriteFile("in-the-way", "x");
  const struct {
    std::string out;
    std::string error;  // empty: the pictures go there
  } cases[] = {
      {dir + "/new", ""},
      {dir + "/new/", ""},  // there now, and fine as it is
      {dir + "/missing/new", "veilpane-host: --out: cannot create the directory " + dir +
                                 "/missing/new: The system cannot find the path "
                                 "specified.\n"},
      {file, "veilpane-host: --out " + file + ": a file is in the way of the directory\n"},
  };
  // The order of the cases counts: the second one finds the directory that the first one made.
  for (const auto& c : cases) {
    const Outcome run = RunHost("--demo --out=" + c.out);
    EXPECT_EQ(run.err, c.error) << c.out;
    EXPECT_EQ(run.exitCode, c.error.empty() ? 0 : 1) << c.out;
    if (c.error.empty()) {
      unsigned width = 0, height = 0;
      // This is the last stage's picture, so finding it shows that the demonstration ran to its
      // end.
      EXPECT_TRUE(PngSize(c.out + "/09-unlocked.png", width, height)) << c.out;
    }
  }
  struct stat st {};
  // The failed case must leave nothing behind, not even the parent directory it would have needed.
  EXPECT_NE(stat((dir + "/missing").c_str(), &st), 0) << "no parent is made";
}

TEST(HostCliTest, DemoTellsTheWholeStoryAndPicturesEachStage) {
  const std::string dir = TempPath("demo");  // made by the first run, there for the second
  ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
  ASSERT_EQ(RunHost("--demo --out " + dir).exitCode, 0);
  // Kept in memory now, since the second run writes the same file again.
  const std::string firstKeyboard = ReadFile(dir + "/07-keyboard.png");
  const Outcome run = RunHost("--demo --out " + dir);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(firstKeyboard.empty());
  EXPECT_EQ(ReadFile(dir + "/07-keyboard.png"), firstKeyboard) << "the same keyboard on every run";
  EXPECT_NE(run.out.find("the pictures of each stage are in " + dir + "\n"), std::string::npos) << run.out;
  size_t at = 0;
  for (const char* call :
       {" _FrameWindow _Veilpane\n", " _GlobalData _GetLoginInfo ", " _FrameWindow _CallRandomKeyBoard ",
        " _GlobalData _GetLoginInfo ", " _FrameWindow _UnVeilpane\n"}) {
    // Each search starts where the previous match was found, so the calls must appear in this
    // order. The login query stands on both sides of the keyboard call and thus has to occur
    // twice, once before it and once after.
    at = run.out.find(call, at);
    ASSERT_NE(at, std::string::npos) << call << "\n" << run.out;
  }
  EXPECT_EQ(run.out.find("veil2024"), std::string::npos);
  for (const char* stage : {"01-login", "02-login-filled", "03-workspace", "04-idle", "05-locked", "06-wrong-password",
                            "07-keyboard", "08-keyboard-typed", "09-unlocked"}) {
    unsigned width = 0, height = 0;
    EXPECT_TRUE(PngSize(dir + "/" + stage + ".png", width, height)) << stage;
  }
}

TEST(HostCliTest, ExampleScriptLogsInAndLocks) {
  // RunHost gives no password here, because the script fills in the login dialog itself.
  const Outcome run = RunHost("--trace --script " + std::string(VEILPANE_SOURCE_DIR) + "/examples/idle-lock.vps");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(" _FrameWindow _Veilpane\n"), std::string::npos) << run.out;
}

TEST(HostCliTest, HelpDescribesTheOptions) {
  const Outcome run = RunHost("--help");
  // Asking for help succeeds although there is neither a desktop nor a login, and the text goes to
  // standard output, where a pager can take it.
  EXPECT_EQ(run.exitCode, 0);
  for (const char* option : {"--plugin", "--timeout-ms", "--trace", "--display", "--script", "--start-tick"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

TEST(HostCliTest, VersionIsTheProjectsVersion) {
  const Outcome run = RunHost("--version");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "veilpane-host " VEILPANE_PROJECT_VERSION "\n");
}

// The host's script verbs driving this thread's loop in virtual time, as a scripted run does.
std::vector<BYTE> g_chars;
// Global, since a window procedure has no other simple way to hand results to a test. Nothing
// empties the two lists, so a second test that records would have to clear them first.
std::vector<UINT> g_mouse;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // An ANSI window gets one byte per WM_CHAR, so a double-byte character arrives as two messages,
  // lead byte first.
  if (msg == WM_CHAR) g_chars.push_back(static_cast<BYTE>(wParam));
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) g_mouse.push_back(msg);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RunScript(const std::string& text) {
  std::vector<host::ScriptStep> steps;
  std::string error;
  // A fatal assertion leaves only this function, and the calling test goes on; after a parse error
  // its own expectations fail too.
  ASSERT_TRUE(host::ParseScript(text, host::BasicScriptVerbs([](long) {}), steps, error)) << error;
  host::ScriptRunner runner(std::move(steps));
  // The clock is switched before the runner is installed, so that the script's waits count in
  // virtual time from 0 and take no real time.
  VpUseVirtualClock(0);
  runner.Install();
  MSG msg;
  // The loop ends on WM_QUIT, which nothing here posts, so it relies on the runner to end it after
  // the last step. The comparison with 0 also ends it when GetMessage fails with -1.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Parsing reports its errors through the string above; a step that fails while it runs is
  // reported only here.
  EXPECT_EQ(runner.failure(), "");
}

TEST(ScriptVerbsTest, TypeDeliversTheTextAsGbkCharactersAndButtonsReachTheWindowUnderThem) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ScriptVerbsRecorder";
  RegisterClassA(&wc);
  // The window covers 100 to 300 across and 100 to 200 down, so the script's point 150,150 lies
  // inside it.
  HWND window = CreateWindowExA(0, "ScriptVerbsRecorder", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                                nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  // Typed text goes to the window that has the focus; without this call the recorder might see
  // none of it.
  SetFocus(window);
  RunScript(
      "type \xE4\xB8\xAD\xE6\x96\x87 ok\n"  // 中文 ok
      "down 150 150\nwait 10\nup 150 150\n");
  // Each of the two Chinese characters becomes two GBK bytes, so five more letters' worth of UTF-8
  // would not pass: seven bytes are expected in all.
  EXPECT_EQ(g_chars, (std::vector<BYTE>{0xD6, 0xD0, 0xCE, 0xC4, ' ', 'o', 'k'}));
  EXPECT_EQ(g_mouse, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  DestroyWindow(window);
}

TEST(PluginExportsTest, DynamicSymbolTableHoldsOnlyTheBusEntriesAndTheDllEntry) {
  const std::string listing = TempPath("symbols");
  const std::string command = std::string("nm -D --defined-only ") + VEILPANE_PLUGIN_PATH + " >" + listing;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream lines(ReadFile(listing));
  std::set<std::string> names;
  // Each line of the listing has an address, a type and a name. Undefined symbols have no address
  // and would shift the columns, which is why the command leaves them out.
  for (std::string address, type, name; lines >> address >> type >> name;) names.insert(name);
  // Comparing whole sets catches an extra export as well as a missing one.
  EXPECT_EQ(names, (std::set<std::string>{"DllMain", "DoDataTransfer", "SADoDataTransfer"}));
}

}  // namespace

TEST(ScriptNumbersTest, OnlyTheWholeTextAsADecimalNumberWithinTheBoundsIsANumber) {
  using namespace std::string_literals;
  // The bounds are -1000 and 1000, so 1001 is the first value too large, and the twenty nines do
  // not even fit a long long. The literal with 34 behind the NUL is split in two, because the
  // digits would otherwise be read as part of the octal escape.
  const struct {
    std::string text;
    bool ok;
    long long value;
  } cases[] = {
      {"12", true, 12},
      {"-0", true, 0},
      {"-1000", true, -1000},
      {"1001", false, 0},
      {"12\0"s, false, 0},  // a NUL byte ends no number
      {"12\0"s
       "34",
       false, 0},
      {"1 2", false, 0},
      {" 12", false, 0},
      {"+5", false, 0},
      {"0x10", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects -7, so finding it afterwards proves that a refused text leaves the caller's
    // variable untouched.
    long long value = -7;
    EXPECT_EQ(host::ParseNumber(c.text, -1000, 1000, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -7) << c.text;
  }
  std::vector<host::ScriptStep> steps;
  std::string error;
  // The suffix keeps the characters after the NUL in the string; without it the script would end
  // at 12 and parse.
  EXPECT_FALSE(host::ParseScript("wait 12\0junk\n"s, host::BasicScriptVerbs([](long) {}), steps, error));
  EXPECT_EQ(error.rfind("line 1: wait bad number", 0), 0u) << error;
}
