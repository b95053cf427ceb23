// Fuzzes the host's script reader: arbitrary bytes as a script, parsed with the basic verbs and,
// when they parse, run in virtual time with the reader's own idle driver (snapshots are parsed as
// the host parses them but write no file).
//
// What is checked besides the sanitizers:
//   - a script that parses has one step per line that is neither blank nor a comment, in line
//     order; one that does not names a line of the script in "line N: ...";
//   - a run ends, and leaves no window, timer, hook or GDI object behind;
//   - ParseNumber takes exactly the decimal texts strtoll reads whole, within the bounds.
#include <windows.h>
#include <vpplatform.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "host/parse_number.h"
#include "host/script.h"

namespace {

constexpr char kTarget[] = "script_fuzz";
constexpr size_t kMaxRunSteps = 64;
constexpr int kMaxRunMessages = 20000;

// Lines that carry a step: not blank, not a comment.
int StepLines(const std::string& text, int& lines) {
  std::istringstream in(text);
  int steps = 0;
  lines = 0;
  for (std::string line; std::getline(in, line);) {
    ++lines;
    std::istringstream words(line);
    std::string first;
    if (words >> first && first[0] != '#') ++steps;
  }
  return steps;
}

host::ScriptVerbs Verbs(int& reinitialized) {
  host::ScriptVerbs verbs = host::BasicScriptVerbs([&reinitialized](long) { ++reinitialized; });
  const host::ScriptTextVerb snapshot = *verbs.FindText("snapshot");
  verbs.AddText("snapshot",
                [snapshot](const std::string& text, std::string& error) -> std::optional<host::ScriptAction> {
                  if (!snapshot(text, error)) return std::nullopt;
                  return [](host::ScriptRunner&) {};
                });
  return verbs;
}

void CheckParse(const std::string& text, bool ok, const std::vector<host::ScriptStep>& steps,
                const std::string& error) {
  int lines = 0;
  const int expected = StepLines(text, lines);
  if (ok) {
    if (static_cast<int>(steps.size()) != expected) fuzz::Fail(kTarget, "a parsed script has a step too many or few");
    for (size_t i = 0; i < steps.size(); ++i)
      if (steps[i].line < 1 || steps[i].line > lines || (i > 0 && steps[i].line <= steps[i - 1].line))
        fuzz::Fail(kTarget, "a step carries a line number outside the script or out of order");
    return;
  }
  if (error.compare(0, 5, "line ") != 0) fuzz::Fail(kTarget, "a parse error does not start with its line");
  const long line = std::strtol(error.c_str() + 5, nullptr, 10);
  if (line < 1 || line > lines) fuzz::Fail(kTarget, "a parse error names a line outside the script");
}

void Run(std::vector<host::ScriptStep> steps) {
  if (steps.size() > kMaxRunSteps) steps.resize(kMaxRunSteps);
  const fuzz::LiveCounts before = fuzz::LiveCounts::Now();
  {
    host::ScriptRunner runner(std::move(steps));
    runner.Install();
    MSG msg;
    int n = 0;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      if (++n > kMaxRunMessages) fuzz::Fail(kTarget, "a script run does not end");
    }
  }
  fuzz::Drain(kTarget);
  before.ExpectSame(kTarget);
}

// The reader's numbers against strtoll on the same text.
void CheckNumber(const std::string& text) {
  long long value = 0;
  const bool ok = host::ParseNumber(text, -1000, 1000, value);
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  const bool digitsFirst = !text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'));
  const bool whole = digitsFirst && end != text.c_str() && *end == '\0' && errno == 0 &&
                     std::strlen(text.c_str()) == text.size() && text.size() <= 20;
  const bool expected = whole && v >= -1000 && v <= 1000;
  if (ok != expected || (ok && value != v)) fuzz::Fail(kTarget, "ParseNumber disagrees with strtoll");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    VpUseVirtualClock(0);
    VpSetInputThread(GetCurrentThreadId());
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  int reinitialized = 0;
  const host::ScriptVerbs verbs = Verbs(reinitialized);
  std::vector<host::ScriptStep> steps;
  std::string error;
  const bool ok = host::ParseScript(text, verbs, steps, error);
  CheckParse(text, ok, steps, error);
  if (ok) Run(std::move(steps));
  CheckNumber(text.substr(0, text.find('\n')));
  return 0;
}
