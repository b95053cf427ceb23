/*
 * Turns a text script into a list of actions and plays them as injected input from the platform's
 * idle driver. ParseScript looks up each line's verb, whose parser checks the arguments at once
 * and returns a closure, so bad arguments are reported before any step runs. ScriptRunner then
 * carries out one closure per call of Step and lets waits pass by advancing the clock. The first
 * failure or the end of the steps posts the quit message.
 */
#include "host/script.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <vpplatform.h>

#include "host/display_text.h"
#include "host/key_names.h"
#include "host/parse_number.h"
#include "host/system_error.h"

namespace host {
namespace {

constexpr long long kMaxCoordinate = 32767;
// The largest signed 32-bit value, because Step compares ticks by signed difference: a wait of
// 0x80000000 would come out negative and end at once.
constexpr long long kMaxMilliseconds = 0x7FFFFFFF;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ExpectArgs(const std::vector<std::string>& args, size_t n, const char* usage, std::string& error) {
  if (args.size() == n) return true;
  error = std::string("expects ") + usage;
  return false;
}

bool Number(const std::string& text, long long min, long long max, long long& value, std::string& error) {
  if (ParseNumber(text, min, max, value)) return true;
  error = "bad number '" + text + "' (expected " + std::to_string(min) + " to " + std::to_string(max) + ")";
  return false;
}

// ms is captured by value, as args is gone when the step runs. WaitFor only records the end; Step
// lets the time pass.
std::optional<ScriptAction> Wait(const std::vector<std::string>& args, std::string& error) {
  long long ms = 0;
  if (!ExpectArgs(args, 1, "MS", error) || !Number(args[0], 0, kMaxMilliseconds, ms, error)) return std::nullopt;
  return [ms](ScriptRunner& r) { r.WaitFor(static_cast<DWORD>(ms)); };
}

std::optional<ScriptAction> Key(const std::vector<std::string>& args, std::string& error) {
  if (!ExpectArgs(args, 1, "NAME", error)) return std::nullopt;
  const BYTE vk = VirtualKeyFromName(args[0]);
  if (!vk) {
    error = "unknown key '" + args[0] + "'";
    return std::nullopt;
  }
  return [vk](ScriptRunner&) {
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
  };
}

bool Point(const std::vector<std::string>& args, long long& x, long long& y, std::string& error) {
  return ExpectArgs(args, 2, "X Y", error) && Number(args[0], -kMaxCoordinate, kMaxCoordinate, x, error) &&
         Number(args[1], -kMaxCoordinate, kMaxCoordinate, y, error);
}

std::optional<ScriptAction> Move(const std::vector<std::string>& args, std::string& error) {
  long long x = 0, y = 0;
  if (!Point(args, x, y, error)) return std::nullopt;
  return [x, y](ScriptRunner&) { VpInjectMouseMove(static_cast<LONG>(x), static_cast<LONG>(y)); };
}

// Moves to the point, then presses and releases the left button as asked.
ScriptVerb Button(bool press, bool release) {
  // The flags make three verbs: both for click, press alone for down, release alone for up. A drag
  // is therefore down, move, up.
  return [press, release](const std::vector<std::string>& args, std::string& error) -> std::optional<ScriptAction> {
    long long x = 0, y = 0;
    if (!Point(args, x, y, error)) return std::nullopt;
    return [x, y, press, release](ScriptRunner&) {
      VpInjectMouseMove(static_cast<LONG>(x), static_cast<LONG>(y));
      if (press) VpInjectMouseButton(VK_LBUTTON, TRUE);
      if (release) VpInjectMouseButton(VK_LBUTTON, FALSE);
    };
  };
}

// The visible window with the id among the descendants of parent, depth first.
HWND FindControl(HWND parent, int id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Skips the whole subtree, since the children of a hidden window are not on the screen either.
    if (!IsWindowVisible(child)) continue;
    if (GetDlgCtrlID(child) == id) return child;
    if (HWND inner = FindControl(child, id)) return inner;
  }
  return nullptr;
}

// The active window comes first, so that an id used in two windows means the one in use; the
// others follow from the top of the Z order.
HWND FindControlOnScreen(int id) {
  if (HWND active = GetActiveWindow()) {
    if (HWND control = FindControl(active, id)) return control;
  }
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
    if (!IsWindowVisible(top)) continue;
    if (HWND control = FindControl(top, id)) return control;
  }
  return nullptr;
}

std::optional<ScriptAction> ClickControl(const std::vector<std::string>& args, std::string& error) {
  long long id = 0;
  if (!ExpectArgs(args, 1, "ID", error) || !Number(args[0], 0, 0xFFFF, id, error)) return std::nullopt;
  // The lookup waits until the step runs, because earlier steps may open or close the window that
  // holds the control.
  return [id](ScriptRunner& r) {
    HWND control = FindControlOnScreen(static_cast<int>(id));
    if (!control) {
      r.Fail("click-control: no control " + std::to_string(id) + " on the screen");
      return;
    }
    RECT rect;
    GetWindowRect(control, &rect);
    ClickScreenPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  };
}

std::optional<ScriptAction> Type(const std::string& text, std::string& error) {
  if (text.empty()) {
    error = "expects TEXT";
    return std::nullopt;
  }
  std::string gbk;
  // Converted while parsing, so that text that cannot be converted is refused before any step
  // runs.
  if (!GbkOfText(text, CP_UTF8, gbk, error)) {
    error = "text " + error;
    return std::nullopt;
  }
  return [gbk](ScriptRunner&) { VpInjectText(gbk.c_str()); };
}

std::optional<ScriptAction> Snapshot(const std::string& text, std::string& error) {
  // Trailing blanks are hard to see in a script and would become part of the file name; blanks
  // inside the path stay.
  std::string path = text;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  if (path.empty()) {
    error = "expects FILE";
    return std::nullopt;
  }
  return [path](ScriptRunner& r) {
    if (!VpWriteScreenPng(path.c_str())) r.Fail("snapshot cannot write " + path);
  };
}

}  // namespace

void ClickScreenPoint(LONG x, LONG y) {
  VpInjectMouseMove(x, y);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
}

const ScriptVerb* ScriptVerbs::Find(const std::string& name) const {
  auto it = verbs_.find(name);
  return it == verbs_.end() ? nullptr : &it->second;
}

const ScriptTextVerb* ScriptVerbs::FindText(const std::string& name) const {
  auto it = textVerbs_.find(name);
  return it == textVerbs_.end() ? nullptr : &it->second;
}

ScriptVerbs BasicScriptVerbs(std::function<void(long)> reinitialize) {
  ScriptVerbs verbs;
  verbs.Add("wait", Wait);
  verbs.Add("key", Key);
  verbs.Add("move", Move);
  verbs.Add("click", Button(true, true));
  verbs.Add("down", Button(true, false));
  verbs.Add("up", Button(false, true));
  verbs.Add("click-control", ClickControl);
  verbs.AddText("type", Type);
  verbs.AddText("snapshot", Snapshot);
  verbs.Add("timeout",
            [reinitialize](const std::vector<std::string>& args, std::string& error) -> std::optional<ScriptAction> {
              long long ms = 0;
              // Takes 32 bits in signed or unsigned spelling: in a Windows long, -1 and 4294967295
              // become the same value.
              if (!ExpectArgs(args, 1, "MS", error) || !Number(args[0], -1, 0xFFFFFFFFll, ms, error))
                return std::nullopt;
              return [reinitialize, ms](ScriptRunner&) { reinitialize(static_cast<long>(ms)); };
            });
  return verbs;
}

bool ParseScript(const std::string& text, const ScriptVerbs& verbs, std::vector<ScriptStep>& steps,
                 std::string& error) {
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // getline splits at \n only, so a line ending in CRLF leaves a \r that would become part of a
    // text verb's argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = Words(line);
    // Blank lines and # lines are skipped but counted, so the numbers in messages match the file.
    if (words.empty() || words[0][0] == '#') continue;
    const std::string verb = words[0];
    words.erase(words.begin());
    const ScriptVerb* parse = verbs.Find(verb);
    const ScriptTextVerb* parseText = verbs.FindText(verb);
    if (!parse && !parseText) {
      error = "line " + std::to_string(lineNumber) + ": unknown verb '" + verb + "'";
      return false;
    }
    std::string why;
    std::optional<ScriptAction> action;
    if (parse) {
      action = (*parse)(words, why);
    } else {
      // The text starts after the verb and the blanks behind it.
      size_t start = line.find(verb) + verb.size();
      while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
      // Cut from the raw line, because joining the words would lose runs of blanks inside the
      // text.
      action = (*parseText)(line.substr(start), why);
    }
    // After a false return, steps still holds the lines before the bad one.
    if (!action) {
      error = "line " + std::to_string(lineNumber) + ": " + verb + " " + why;
      return false;
    }
    steps.push_back(ScriptStep{lineNumber, std::move(*action)});
  }
  return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  const std::string cannot = "cannot read the script " + path + ": ";
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Opening a directory with CreateFileA fails as access denied, which would mislead the user, so
  // it is told apart first.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error = cannot + "it is a directory";
    return false;
  }
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = cannot + SystemErrorText(GetLastError());
    return false;
  }
  // Read in chunks up to the bound, so that neither a huge file nor an endless one (a device, a
  // pipe) is ever held whole.
  char chunk[64 * 1024];
  DWORD got = 0;
  bool ok = true;
  while (ok) {
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      const DWORD code = GetLastError();
      if (code == ERROR_BROKEN_PIPE) break;  // the writer of a pipe is done
      error = cannot + SystemErrorText(code);
      ok = false;
    } else if (got == 0) {
      break;
    } else if (got > kMaxScriptBytes - text.size()) {
      error = "the script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
      ok = false;
    } else {
      // Only a chunk that fits gets here, so text.size() never passes kMaxScriptBytes and the
      // subtraction above cannot wrap.
      text.append(chunk, got);
    }
  }
  CloseHandle(file);
  if (!ok) text.clear();
  return ok;
}

// The platform holds a raw pointer to this object, so the driver must be removed before the object
// goes.
ScriptRunner::~ScriptRunner() {
  if (installed_) VpSetIdleDriver(nullptr, nullptr);
}

void ScriptRunner::Install() {
  VpSetIdleDriver(&ScriptRunner::Drive, this);
  installed_ = true;
}

void ScriptRunner::WaitFor(DWORD ms) {
  // The sum may wrap, which the signed difference in Step allows for: 32 ms from 0xFFFFFFF0 ends
  // at 0x10, and 0x10 - 0xFFFFFFF0 is 32 again.
  waitUntil_ = GetTickCount() + ms;
  waiting_ = true;
}

BOOL CALLBACK ScriptRunner::Drive(void* self) { return static_cast<ScriptRunner*>(self)->Step(); }

// Keeps the first reason only. An empty why becomes "failed", because an empty reason_ means that
// nothing went wrong.
void ScriptRunner::Fail(const std::string& why) {
  if (!reason_.empty()) return;
  failedLine_ = next_ > 0 ? steps_[next_ - 1].line : 0;
  reason_ = why.empty() ? std::string("failed") : why;
}

// Does one thing per call and returns TRUE for it, or FALSE when nothing is left. A failure is
// tested before waits and steps, so no further step runs after it.
BOOL ScriptRunner::Step() {
  if (!reason_.empty()) {
    if (done_) return FALSE;
    done_ = true;
    PostQuitMessage(1);
    return TRUE;
  }
  if (waiting_) {
    const DWORD now = GetTickCount();
    if (static_cast<int32_t>(waitUntil_ - now) > 0) {
      // Jump to the next timer inside the wait, or to its end.
      DWORD due = 0;
      DWORD target = waitUntil_;
      // A timer inside the wait gets its turn at its own time: at tick 1000, with the wait ending
      // at 1500 and a timer due at 1200, the clock moves by 200 and a later call covers the rest.
      if (VpGetNextTimerDue(&due) && static_cast<int32_t>(due - now) > 0 && static_cast<int32_t>(due - waitUntil_) < 0)
        target = due;
      VpAdvanceClock(target - now);
      return TRUE;
    }
    waiting_ = false;
  }
  if (next_ < steps_.size()) {
    // next_ moves on before the action runs, so Fail finds the running step at next_ - 1.
    steps_[next_++].action(*this);
    return TRUE;
  }
  if (done_) return FALSE;  // the quit message is on its way; let time run as usual
  done_ = true;
  PostQuitMessage(0);
  return TRUE;
}

}  // namespace host
