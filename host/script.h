// Scripted runs: one command a line, '#' starts a comment line. The script drives the UI thread's
// message loop in virtual time as its idle driver, so it keeps working inside nested loops.
//
//   wait MS          advance virtual time by MS, running the message loop
//   key NAME         a key down and up (a virtual-key name such as RETURN, or a code such as 0x41)
//   type TEXT        the rest of the line (UTF-8) as GBK characters to the focus window (WM_CHAR)
//   move X Y         move the mouse to screen coordinates X, Y
//   click X Y        move there, then press and release the left button
//   down X Y         move there, then press the left button
//   up X Y           move there, then release the left button
//   snapshot FILE    write the screen to FILE as a PNG (the rest of the line; relative to the
//                    current directory)
//   click-control ID click the middle of the visible control with that id, looked for in the
//                    active window first, then in the top-level windows from the top down
//   timeout MS       send "_Initialize" with MS again (a new timeout, the idle clock restarts)
//
// The host adds expect and click-key (see host_run.cpp).
//
// The run ends after the last line, or at the first step that fails.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace host {

class ScriptRunner;
using ScriptAction = std::function<void(ScriptRunner&)>;
// Turns a verb's arguments into its action, or says in error what is wrong with them.
using ScriptVerb = std::function<std::optional<ScriptAction>(const std::vector<std::string>& args, std::string& error)>;
// The same for a verb that takes the rest of its line as one text.
using ScriptTextVerb = std::function<std::optional<ScriptAction>(const std::string& text, std::string& error)>;

class ScriptVerbs {
 public:
  void Add(const std::string& name, ScriptVerb verb) { verbs_[name] = std::move(verb); }
  void AddText(const std::string& name, ScriptTextVerb verb) { textVerbs_[name] = std::move(verb); }
  const ScriptVerb* Find(const std::string& name) const;
  const ScriptTextVerb* FindText(const std::string& name) const;

 private:
  std::map<std::string, ScriptVerb> verbs_;
  std::map<std::string, ScriptTextVerb> textVerbs_;
};

// wait, key, type, move, click, down, up, click-control, snapshot; timeout calls reinitialize
// with its milliseconds.
ScriptVerbs BasicScriptVerbs(std::function<void(long)> reinitialize);

struct ScriptStep {
  int line;
  ScriptAction action;
};

// Parses the whole script before anything runs. False with "line N: ..." in error.
bool ParseScript(const std::string& text, const ScriptVerbs& verbs, std::vector<ScriptStep>& steps, std::string& error);
// Scripts are written by hand: a file larger than this is refused rather than read.
inline constexpr size_t kMaxScriptBytes = size_t{8} << 20;
// False with the whole problem, the path and the system's reason, in error.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// Moves the mouse to the screen point, then presses and releases the left button.
void ClickScreenPoint(LONG x, LONG y);

class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Becomes the calling thread's idle driver; posts WM_QUIT after the last step.
  void Install();
  // Lets virtual time run for ms before the next step.
  void WaitFor(DWORD ms);
  // Ends the run after the current step, which failed for the reason given.
  void Fail(const std::string& why);
  // "line N: why" for the step that failed; empty while none has.
  std::string failure() const { return reason_.empty() ? "" : "line " + std::to_string(failedLine_) + ": " + reason_; }
  // Only the why, for a script that the user has not seen.
  const std::string& reason() const { return reason_; }

 private:
  static BOOL CALLBACK Drive(void* self);
  BOOL Step();

  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  DWORD waitUntil_ = 0;
  bool waiting_ = false;
  bool installed_ = false;
  bool done_ = false;
  int failedLine_ = 0;
  std::string reason_;
};

}  // namespace host
