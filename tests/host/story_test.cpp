// The console lock end to end, as an operator meets it: veilpane-host loads the real plug-in, logs
// the operator in from standard input and plays a script in virtual time; the tests read the bus
// trace and the snapshots of the screen. Each test keeps its pictures for a look in
// story-snapshots/<test>/ under the working directory (the build's tests/host under ctest).
#include <gtest/gtest.h>

#include <png.h>
#include <windows.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kPassword[] = "Zebra-Quartz-42";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An empty directory for this test, or for one case of it.
fs::path StoryDir(const std::string& caseName = "") {
  fs::path dir =
      fs::current_path() / "story-snapshots" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  if (!caseName.empty()) dir /= caseName;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct HostRun {
  int exitCode = -1;
  std::string trace;
  std::string err;
  fs::path dir;
};

// Runs the host headless in dir on the script, the password on its standard input through a pipe
// (it never lands in a file); relative snapshot names land in dir.
HostRun RunHost(const fs::path& dir, const std::string& password, const std::string& script,
                const std::string& options = "--timeout-ms 5000") {
  std::ofstream(dir / "story.vps", std::ios::binary) << script;
  const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              VEILPANE_HOST_PATH + " --password-stdin --trace " + options +
                              " --script story.vps >trace.txt 2>stderr.txt";
  HostRun run;
  run.dir = dir;
  FILE* pipe = popen(command.c_str(), "w");
  if (!pipe) return run;
  std::fputs((password + "\n").c_str(), pipe);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.trace = ReadFile(dir / "trace.txt");
  run.err = ReadFile(dir / "stderr.txt");
  return run;
}

struct Call {
  long ms;
  std::string text;  // "MODULE COMMAND [ENTRIES]", with an address entry as ADDR
};

// The trace's calls. The decimal addresses that _GetLoginInfo and _CallRandomKeyBoard carry
// differ from run to run; a non-zero one reads ADDR.
std::vector<Call> Calls(const std::string& trace) {
  std::vector<Call> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    Call call{-1, ""};
    words >> call.ms;
    std::getline(words >> std::ws, call.text);
    for (const char* command : {" _GetLoginInfo ", " _CallRandomKeyBoard "}) {
      const size_t at = call.text.find(command);
      if (at == std::string::npos) continue;
      const size_t entry = at + std::strlen(command);
      const std::string address = call.text.substr(entry);
      if (!address.empty() && address.find_first_not_of("0123456789") == std::string::npos && address != "0")
        call.text.replace(entry, std::string::npos, "ADDR");
    }
    calls.push_back(call);
  }
  return calls;
}

bool IdleReport(const Call& call) {
  return call.text.rfind("_FrameWindow _SetLockTime", 0) == 0 || call.text == "_FrameWindow _ResetLockTime";
}

// The calls that tell the story: everything but the idle monitor's reports.
std::vector<std::string> StoryCalls(const std::string& trace) {
  std::vector<std::string> story;
  for (const Call& call : Calls(trace))
    if (!IdleReport(call)) story.push_back(call.text);
  return story;
}

// The times of the calls whose text is text.
std::vector<long> TimesOf(const std::string& trace, const std::string& text) {
  std::vector<long> times;
  for (const Call& call : Calls(trace))
    if (call.text == text) times.push_back(call.ms);
  return times;
}

// The idle time that the first "_SetLockTime" after ms reports; -1 when none comes.
long IdleReportedAfter(const std::string& trace, long ms) {
  for (const Call& call : Calls(trace)) {
    if (call.ms > ms && call.text.rfind("_FrameWindow _SetLockTime ", 0) == 0)
      return std::stol(call.text.substr(std::strlen("_FrameWindow _SetLockTime ")));
  }
  return -1;
}

// A snapshot's pixels. A failing pixel check names the snapshot, which is the actual picture.
struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgb;

  COLORREF At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
  }
  // The pixels inside rect that have the colour.
  int Count(const RECT& rect, COLORREF color) const {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) n += At(x, y) == color;
    return n;
  }
};

// Empty unless the file is a PNG of the whole 1024 x 768 screen.
Picture ReadPicture(const fs::path& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  if (image.width != 1024 || image.height != 768) {
    png_image_free(&image);
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb = std::move(rgb);
  return picture;
}

int Area(const RECT& rect) { return (rect.right - rect.left) * (rect.bottom - rect.top); }

// The screen is 1024 x 768. The unlock dialog is centred on it, and its message box on the dialog;
// these areas lie inside each of them. The message box's area ends above the inner bottom line of
// the password box's sunken edge, which is drawn in COLOR_3DLIGHT, the button face's colour.
constexpr RECT kDialogMiddle{412, 334, 612, 434};
constexpr RECT kMessageBoxMiddle{482, 364, 542, 399};
// The veil's colour, in a corner that no window covers while the console is locked.
COLORREF VeilColor(const Picture& locked) { return locked.At(1023, 767); }

// A scripted lock with one check of a password, which unlocks or not; the audit trail tells which.
const std::vector<std::string> kUnlockedStory = {
    "_Veilpane _Initialize 5000",     "_FrameWindow _Veilpane",   "audit lock operator",   "_Veilpane _Veilpane",
    "_GlobalData _GetLoginInfo ADDR", "_FrameWindow _UnVeilpane", "audit unlock operator", "_Veilpane _Terminate"};
const std::vector<std::string> kRefusedStory = {
    "_Veilpane _Initialize 5000",     "_FrameWindow _Veilpane",       "audit lock operator", "_Veilpane _Veilpane",
    "_GlobalData _GetLoginInfo ADDR", "audit failed-unlock operator", "_Veilpane _Terminate"};

// "line N: ..." at the first line where actual and expected part; empty when they are the same.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string lineA, lineE;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA));
    const bool moreE = static_cast<bool>(std::getline(e, lineE));
    if (!moreA && !moreE) return "";
    if (!moreA || !moreE || lineA != lineE)
      return "line " + std::to_string(n) + ": got '" + (moreA ? lineA : "<end>") + "', expected '" +
             (moreE ? lineE : "<end>") + "'";
  }
}

TEST(StoryTest, IdleLocksTheRightPasswordUnlocksAndTheIdleClockStartsAgain) {
  // The host's own five-minute timeout, twice over, in virtual time.
  const HostRun run = RunHost(StoryDir(), kPassword,
                              "wait 301500\n"
                              "snapshot 01-locked.png\n"
                              "type " +
                                  std::string(kPassword) +
                                  "\n"
                                  "snapshot 02-typed.png\n"
                                  "key RETURN\n"
                                  "key RETURN\n"
                                  "wait 1000\n"
                                  "snapshot 03-unlocked.png\n"
                                  "wait 300000\n"
                                  "snapshot 04-locked-again.png\n",
                              "");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  auto line = [&](long ms, const std::string& call) { expected += std::to_string(ms) + " " + call + "\n"; };
  line(0, "_Veilpane _Initialize 300000");
  for (long ms = 1000; ms <= 300000; ms += 1000) line(ms, "_FrameWindow _SetLockTime " + std::to_string(ms));
  line(301000, "_FrameWindow _Veilpane");          // idle past the timeout: the lock request
  line(301000, "audit lock operator");             // the veil is up
  line(301000, "_Veilpane _Veilpane");             // the frame's lock command: the unlock dialog
  line(301500, "_GlobalData _GetLoginInfo ADDR");  // the second Enter checks the password
  line(301500, "_FrameWindow _UnVeilpane");
  line(301500, "audit unlock operator");
  line(301500, "_FrameWindow _ResetLockTime");  // that Enter's key-up, in the workspace again
  // The dialog's closing restarted the idle clock at 301500.
  for (long ms = 302000; ms <= 601000; ms += 1000) line(ms, "_FrameWindow _SetLockTime " + std::to_string(ms - 301500));
  line(602000, "_FrameWindow _Veilpane");
  line(602000, "audit lock operator");
  line(602000, "_Veilpane _Veilpane");
  line(602500, "_Veilpane _Terminate");
  std::ostringstream actual;
  for (const Call& c : Calls(run.trace)) actual << c.ms << ' ' << c.text << '\n';
  EXPECT_EQ(FirstDifference(actual.str(), expected), "");
}

TEST(StoryTest, EscapeKeepsTheVeilAndAKeyOnItOpensTheDialogAgain) {
  const HostRun run = RunHost(StoryDir(), kPassword,
                              "wait 6500\n"
                              "snapshot 01-locked.png\n"
                              "type Zebra\n"
                              "key ESCAPE\n"
                              "wait 500\n"
                              "snapshot 02-escaped.png\n"
                              "key A\n"
                              "wait 500\n"
                              "snapshot 03-reopened.png\n"
                              // The reopened box is empty: neither the earlier text nor the A is in it.
                              "type " +
                                  std::string(kPassword) +
                                  "\n"
                                  "key RETURN\n"
                                  "key RETURN\n"
                                  "wait 100\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(StoryCalls(run.trace),
            (std::vector<std::string>{"_Veilpane _Initialize 5000", "_FrameWindow _Veilpane", "audit lock operator",
                                      "_Veilpane _Veilpane", "_Veilpane _Veilpane", "_GlobalData _GetLoginInfo ADDR",
                                      "_FrameWindow _UnVeilpane", "audit unlock operator", "_Veilpane _Terminate"}))
      << run.trace;
  // Escape at 6500 restarted the idle clock; the key on the veil at 7000 brought the dialog back.
  EXPECT_EQ(IdleReportedAfter(run.trace, 6500), 500) << run.trace;
  EXPECT_EQ(TimesOf(run.trace, "_Veilpane _Veilpane"), (std::vector<long>{6000, 7000})) << run.trace;

  const Picture locked = ReadPicture(run.dir / "01-locked.png");
  const Picture escaped = ReadPicture(run.dir / "02-escaped.png");
  const Picture reopened = ReadPicture(run.dir / "03-reopened.png");
  ASSERT_FALSE(locked.rgb.empty() || escaped.rgb.empty() || reopened.rgb.empty());
  const COLORREF veil = VeilColor(locked);
  EXPECT_EQ(locked.Count(kDialogMiddle, veil), 0) << run.dir / "01-locked.png";
  EXPECT_EQ(escaped.Count(kDialogMiddle, veil), Area(kDialogMiddle))
      << "the dialog is gone, the veil stays: " << run.dir / "02-escaped.png";
  EXPECT_EQ(reopened.Count(kDialogMiddle, veil), 0) << run.dir / "03-reopened.png";
}

TEST(StoryTest, FirstEnterInThePasswordBoxMovesToOkAndTheSecondChecks) {
  // Between the Enters the focus is on the OK button: the x goes to the button, not into the box.
  const HostRun run = RunHost(StoryDir(), kPassword,
                              "wait 6500\n"
                              "type " +
                                  std::string(kPassword) +
                                  "\n"
                                  "key RETURN\n"
                                  "wait 500\n"
                                  "snapshot 01-first-enter.png\n"
                                  "type x\n"
                                  "key RETURN\n"
                                  "wait 100\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(TimesOf(run.trace, "_GlobalData _GetLoginInfo ADDR"), std::vector<long>{7000}) << run.trace;
  EXPECT_EQ(TimesOf(run.trace, "_FrameWindow _UnVeilpane"), std::vector<long>{7000}) << run.trace;
}

TEST(StoryTest, WrongPasswordShowsTheMessageBoxAndKeepsTheTypedText) {
  // After the message box the focus is back in the box with the kept text selected, as a dialog
  // selects an edit's text when it moves the focus there: typing replaces it, End appends.
  const struct {
    const char* name;
    const char* then;
    bool unlocks;
  } cases[] = {
      {"appended", "key END\ntype -Quartz-42\n", true},
      {"replaced", "type -Quartz-42\n", false},
      {"retyped", "type Zebra-Quartz-42\n", true},
  };
  for (const auto& c : cases) {
    const HostRun run = RunHost(StoryDir(c.name), kPassword,
                                "wait 6500\n"
                                "type Zebra\n"
                                "snapshot 01-typed.png\n"
                                "click-control 1102\n"
                                "snapshot 02-message-box.png\n"
                                "key RETURN\n"
                                "snapshot 03-closed.png\n" +
                                    std::string(c.then) +
                                    "key RETURN\n"
                                    "key RETURN\n"
                                    "wait 100\n"
                                    "snapshot 04-after.png\n");
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
    EXPECT_EQ(TimesOf(run.trace, "_GlobalData _GetLoginInfo ADDR"), (std::vector<long>{6500, 6500})) << c.name;
    EXPECT_EQ(TimesOf(run.trace, "_FrameWindow _UnVeilpane").size(), c.unlocks ? 1u : 0u) << c.name << "\n"
                                                                                          << run.trace;

    // The message box's face is the system's button face; the dialog shows none of it there.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const struct {
      const char* snapshot;
      bool box;
    } pictures[] = {{"01-typed.png", false}, {"02-message-box.png", true}, {"03-closed.png", false}};
    for (const auto& p : pictures) {
      const Picture picture = ReadPicture(run.dir / p.snapshot);
      ASSERT_FALSE(picture.rgb.empty()) << run.dir / p.snapshot;
      const int faces = picture.Count(kMessageBoxMiddle, face);
      if (p.box)
        EXPECT_GT(faces, Area(kMessageBoxMiddle) / 2) << run.dir / p.snapshot;
      else
        EXPECT_EQ(faces, 0) << run.dir / p.snapshot;
    }
  }
}

TEST(StoryTest, OnlyAnExactMatchUnlocks) {
  std::string longPassword;
  while (longPassword.size() < 100) longPassword += "Abc123-xY";
  longPassword.resize(100);
  const struct {
    const char* name;
    std::string stored;
    std::string typed;
    bool unlocks;
  } cases[] = {
      {"right", kPassword, kPassword, true},
      {"letter-case", kPassword, "zebra-quartz-42", false},
      {"hundred-characters", longPassword, longPassword, true},
      {"prefix", longPassword, longPassword.substr(0, 63), false},
      {"one-more-character", kPassword, std::string(kPassword) + "x", false},
  };
  for (const auto& c : cases) {
    const HostRun run =
        RunHost(StoryDir(c.name), c.stored,
                "wait 6500\ntype " + c.typed + "\nkey RETURN\nkey RETURN\nwait 100\nsnapshot checked.png\n");
    ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
    EXPECT_EQ(StoryCalls(run.trace), c.unlocks ? kUnlockedStory : kRefusedStory) << c.name << "\n" << run.trace;
  }
}

TEST(StoryTest, OnScreenKeyboardTypesThePasswordAndIsGoneAfterTheUnlock) {
  // Two unlocks at the same moments with "Gate7Key": on the on-screen keyboard, and typed.
  const std::string unlockedThen = "key RETURN\nkey RETURN\nwait 1200\nmove 700 400\nsnapshot 03-unlocked.png\n";
  const HostRun keyboard = RunHost(StoryDir("keyboard"), "Gate7Key",
                                   "wait 6500\n"
                                   "click-control 1103\n"
                                   "expect _FrameWindow _CallRandomKeyBoard\n"
                                   "snapshot 01-keyboard.png\n"
                                   "click-key Shift\nclick-key G\nclick-key Shift\n"
                                   "click-key a\nclick-key t\nclick-key e\nclick-key 7\n"
                                   "click-key Shift\nclick-key K\nclick-key Shift\n"
                                   "click-key e\nclick-key y\n"
                                   "snapshot 02-keyboard-typed.png\n" +
                                       unlockedThen);
  const HostRun typed = RunHost(StoryDir("typed"), "Gate7Key", "wait 6500\ntype Gate7Key\n" + unlockedThen);
  ASSERT_EQ(keyboard.exitCode, 0) << keyboard.err;
  ASSERT_EQ(typed.exitCode, 0) << typed.err;
  EXPECT_EQ(StoryCalls(keyboard.trace),
            (std::vector<std::string>{"_Veilpane _Initialize 5000", "_FrameWindow _Veilpane", "audit lock operator",
                                      "_Veilpane _Veilpane", "_FrameWindow _CallRandomKeyBoard ADDR",
                                      "_GlobalData _GetLoginInfo ADDR", "_FrameWindow _UnVeilpane",
                                      "audit unlock operator", "_Veilpane _Terminate"}))
      << keyboard.trace;
  // Where the keyboard stood, as everywhere else, the screen is the one an unlock by typing leaves.
  const fs::path after = keyboard.dir / "03-unlocked.png";
  const std::string picture = ReadFile(after);
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(picture, ReadFile(typed.dir / "03-unlocked.png")) << after;
  EXPECT_NE(ReadFile(keyboard.dir / "01-keyboard.png"), picture);
}

TEST(StoryTest, PhysicalKeysAndTheOnScreenKeyboardTypeAnyPrintablePasswordTogether) {
  // "Ga" typed once the keyboard is open, "te-7 K" and the "!" over the 1 on its keys, "ey" typed.
  const HostRun run = RunHost(StoryDir(), "Gate-7 Key!",
                              "wait 6500\n"
                              "click-control 1103\n"
                              "expect _FrameWindow _CallRandomKeyBoard\n"
                              "type Ga\n"
                              "click-key t\nclick-key e\n"
                              "click-key Symbols\nclick-key -\nclick-key Symbols\n"
                              "click-key 7\nclick-key Space\n"
                              "click-key Shift\nclick-key K\nclick-key Shift\n"
                              "type ey\n"
                              "click-key Shift\nclick-key !\nclick-key Shift\n"
                              "key RETURN\nkey RETURN\nwait 100\nsnapshot checked.png\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(StoryCalls(run.trace),
            (std::vector<std::string>{"_Veilpane _Initialize 5000", "_FrameWindow _Veilpane", "audit lock operator",
                                      "_Veilpane _Veilpane", "_FrameWindow _CallRandomKeyBoard ADDR",
                                      "_GlobalData _GetLoginInfo ADDR", "_FrameWindow _UnVeilpane",
                                      "audit unlock operator", "_Veilpane _Terminate"}))
      << run.trace;
}

TEST(StoryTest, PasswordNeverReachesTheTraceOrTheScreen) {
  // Two passwords of the same shape, each as UTF-8 (standard input, the script) and as GBK (the
  // login record, the password box).
  const struct {
    const char* name;
    std::string utf8;
    std::string gbk;
  } passwords[] = {
      {"first", "\xE5\xAF\x86\xE7\xA0\x81Zebra42", "\xC3\xDC\xC2\xEBZebra42"},   // 密码 ("password")
      {"second", "\xE5\x8F\xA3\xE4\xBB\xA4Otter77", "\xBF\xDA\xC1\xEEOtter77"},  // 口令 ("pass phrase")
  };
  std::string typedPictures[2];
  for (int i = 0; i < 2; ++i) {
    const auto& p = passwords[i];
    const HostRun run = RunHost(StoryDir(p.name), p.utf8,
                                "wait 6500\n"
                                "move 10 10\n"
                                "snapshot 01-locked.png\n"
                                "type " +
                                    p.utf8 +
                                    "\n"
                                    "snapshot 02-typed.png\n"
                                    "key RETURN\n"
                                    "snapshot 03-first-enter.png\n"
                                    "key RETURN\n"
                                    "wait 100\n"
                                    "snapshot 04-unlocked.png\n");
    ASSERT_EQ(run.exitCode, 0) << p.name << "\n" << run.err;
    EXPECT_EQ(StoryCalls(run.trace), kUnlockedStory) << p.name << "\n" << run.trace;
    for (const std::string& secret : {p.utf8, p.gbk, p.utf8.substr(6)}) {
      EXPECT_EQ(run.trace.find(secret), std::string::npos) << p.name;
      EXPECT_EQ(run.err.find(secret), std::string::npos) << p.name;
      for (const char* snapshot : {"01-locked.png", "02-typed.png", "03-first-enter.png", "04-unlocked.png"})
        EXPECT_EQ(ReadFile(run.dir / snapshot).find(secret), std::string::npos) << run.dir / snapshot;
    }
    typedPictures[i] = ReadFile(run.dir / "02-typed.png");
    // The box shows something for the typed text...
    EXPECT_NE(typedPictures[i], ReadFile(run.dir / "01-locked.png")) << p.name;
  }
  // ...and the same for either password: mask characters only.
  EXPECT_FALSE(typedPictures[0].empty());
  EXPECT_EQ(typedPictures[0], typedPictures[1]);
}

}  // namespace
