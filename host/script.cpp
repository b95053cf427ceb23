#include "host/script.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <vpplatform.h>

#include "host/key_names.h"

namespace host {
namespace {

constexpr long long kMaxCoordinate = 32767;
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

std::optional<ScriptAction> Click(const std::vector<std::string>& args, std::string& error) {
  long long x = 0, y = 0;
  if (!Point(args, x, y, error)) return std::nullopt;
  return [x, y](ScriptRunner&) {
    VpInjectMouseMove(static_cast<LONG>(x), static_cast<LONG>(y));
    VpInjectMouseButton(VK_LBUTTON, TRUE);
    VpInjectMouseButton(VK_LBUTTON, FALSE);
  };
}

}  // namespace

const ScriptVerb* ScriptVerbs::Find(const std::string& name) const {
  auto it = verbs_.find(name);
  return it == verbs_.end() ? nullptr : &it->second;
}

ScriptVerbs BasicScriptVerbs(std::function<void(long)> reinitialize) {
  ScriptVerbs verbs;
  verbs.Add("wait", Wait);
  verbs.Add("key", Key);
  verbs.Add("move", Move);
  verbs.Add("click", Click);
  verbs.Add("timeout", [reinitialize](const std::vector<std::string>& args, std::string& error)
                -> std::optional<ScriptAction> {
    long long ms = 0;
    if (!ExpectArgs(args, 1, "MS", error) || !Number(args[0], -1, 0xFFFFFFFFll, ms, error)) return std::nullopt;
    return [reinitialize, ms](ScriptRunner&) { reinitialize(static_cast<long>(ms)); };
  });
  return verbs;
}

bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
  if (text.empty() || text.size() > 20) return false;
  const char* begin = text.c_str();
  if (!(*begin == '-' || (*begin >= '0' && *begin <= '9'))) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(begin, &end, 10);
  if (errno != 0 || *end != '\0' || end == begin || v < min || v > max) return false;
  value = v;
  return true;
}

bool ParseScript(const std::string& text, const ScriptVerbs& verbs, std::vector<ScriptStep>& steps,
                 std::string& error) {
  std::istringstream in(text);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    const std::string verb = words[0];
    words.erase(words.begin());
    const ScriptVerb* parse = verbs.Find(verb);
    if (!parse) {
      error = "line " + std::to_string(lineNumber) + ": unknown verb '" + verb + "'";
      return false;
    }
    std::string why;
    std::optional<ScriptAction> action = (*parse)(words, why);
    if (!action) {
      error = "line " + std::to_string(lineNumber) + ": " + verb + " " + why;
      return false;
    }
    steps.push_back(ScriptStep{lineNumber, std::move(*action)});
  }
  return true;
}

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the script " + path;
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  text = content.str();
  return true;
}

ScriptRunner::~ScriptRunner() {
  if (installed_) VpSetIdleDriver(nullptr, nullptr);
}

void ScriptRunner::Install() {
  VpSetIdleDriver(&ScriptRunner::Drive, this);
  installed_ = true;
}

void ScriptRunner::WaitFor(DWORD ms) {
  waitUntil_ = GetTickCount() + ms;
  waiting_ = true;
}

BOOL CALLBACK ScriptRunner::Drive(void* self) { return static_cast<ScriptRunner*>(self)->Step(); }

BOOL ScriptRunner::Step() {
  if (waiting_) {
    const DWORD now = GetTickCount();
    if (static_cast<int32_t>(waitUntil_ - now) > 0) {
      // Jump to the next timer inside the wait, or to its end.
      DWORD due = 0;
      DWORD target = waitUntil_;
      if (VpGetNextTimerDue(&due) && static_cast<int32_t>(due - now) > 0 &&
          static_cast<int32_t>(due - waitUntil_) < 0)
        target = due;
      VpAdvanceClock(target - now);
      return TRUE;
    }
    waiting_ = false;
  }
  if (next_ < steps_.size()) {
    steps_[next_++].action(*this);
    return TRUE;
  }
  if (done_) return FALSE;  // the quit message is on its way; let time run as usual
  done_ = true;
  PostQuitMessage(0);
  return TRUE;
}

}  // namespace host
