#include "host/host_run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <vpplatform.h>

#include "host/bus.h"
#include "host/demo.h"
#include "host/frame_module.h"
#include "host/host_platform.h"
#include "host/global_data_module.h"
#include "host/login_dialog.h"
#include "host/login_session.h"
#include "host/plugin.h"
#include "host/run_steps.h"
#include "host/script.h"

namespace host {
namespace {

constexpr char kWindowTitle[] = "veilpane-host";

// A desktop to open a window on: an X or Wayland display named in the environment.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool Scripted(const HostOptions& options) { return options.demo || !options.scriptPath.empty(); }

// Opens the window the options ask for; false (with the problem reported) when it must be there
// and cannot be opened.
bool SelectDisplay(const HostOptions& options) {
  if (Scripted(options) || options.display == DisplayChoice::kHeadless) return true;
  const DWORD flags = options.fullScreen ? VP_DISPLAY_FULLSCREEN : 0;
  if (options.display == DisplayChoice::kAuto && !options.fullScreen) {
    if (DisplayNamed() && VpUseSdlDisplayEx(kWindowTitle, flags)) return true;
    ReportProblem("no display to open a window on; --display headless runs without one");
    return false;
  }
  if (VpUseSdlDisplayEx(kWindowTitle, flags)) return true;
  ReportProblem(std::string(options.fullScreen ? "--fullscreen" : "--display sdl") +
                ": no display to open a window on");
  return false;
}

// What the host's scripts can do beyond the basic verbs: restart the plug-in with a timeout,
// expect a call in the trace, press a key of the on-screen keyboard.
class HostScriptVerbs {
 public:
  explicit HostScriptVerbs(const std::string& plugin) : plugin_(plugin) {}

  ScriptVerbs Make() {
    ScriptVerbs verbs = BasicScriptVerbs([this](long ms) {
      char digits[32];
      StartPlugin(plugin_, _ltoa(ms, digits, 10));
    });
    verbs.AddText("expect", [this](const std::string& text, std::string& error) -> std::optional<ScriptAction> {
      if (text.empty()) {
        error = "expects a traced call: MODULE COMMAND [ENTRIES]";
        return std::nullopt;
      }
      return [this, text](ScriptRunner& r) {
        if (!Expect(text)) r.Fail("expect: no call '" + text + "' since the last expect");
      };
    });
    verbs.AddText("click-key", [](const std::string& label, std::string& error) -> std::optional<ScriptAction> {
      if (label.empty()) {
        error = "expects LABEL";
        return std::nullopt;
      }
      return [label](ScriptRunner& r) {
        RECT key;
        if (!FrameModule::Instance().Keyboard().KeyRect(label.c_str(), &key)) {
          r.Fail("click-key: no key '" + label + "' on the on-screen keyboard");
          return;
        }
        ClickScreenPoint((key.left + key.right) / 2, (key.top + key.bottom) / 2);
      };
    });
    return verbs;
  }

  // Watches the calls that reach the host's modules, for expect.
  void Observe() {
    Bus::Instance().SetTraceObserver([this](const std::string& line) { calls_.push_back(line); });
  }

 private:
  // A call since the last expect that is the text, or starts with it and a blank.
  bool Expect(const std::string& text) {
    for (size_t i = next_; i < calls_.size(); ++i) {
      const std::string& call = calls_[i];
      if (call == text ||
          (call.size() > text.size() && call.compare(0, text.size(), text) == 0 && call[text.size()] == ' ')) {
        next_ = i + 1;
        return true;
      }
    }
    return false;
  }

  const std::string& plugin_;
  std::vector<std::string> calls_;
  size_t next_ = 0;
};

// A scripted run's part in the session.
class ScriptDriver : public SessionDriver {
 public:
  ScriptDriver(std::unique_ptr<ScriptRunner> runner, HostScriptVerbs& verbs, const HostOptions& options)
      : runner_(std::move(runner)), verbs_(verbs), options_(options) {}
  void Observe() override { verbs_.Observe(); }
  void Install() override { runner_->Install(); }
  // A script file's failure names its line; the demonstration's script is nobody's file.
  std::string Failure() override {
    if (runner_->reason().empty()) return "";
    if (options_.demo) return "--demo: the demonstration stopped: " + runner_->reason();
    return options_.scriptPath + ": " + runner_->failure();
  }
  void Finish() override { runner_.reset(); }

 private:
  std::unique_ptr<ScriptRunner> runner_;
  HostScriptVerbs& verbs_;
  const HostOptions& options_;
};

}  // namespace

int RunHost(const HostOptions& options) {
  VpSetInputThread(GetCurrentThreadId());
  ProvideHostResources(GetModuleHandleA(nullptr));

  std::string pluginName;
  HostScriptVerbs hostVerbs(pluginName);
  std::unique_ptr<ScriptRunner> runner;
  if (Scripted(options)) {
    std::string text, error;
    if (options.demo) {
      if (!MakeDemoOutput(options.outDir, error)) {
        ReportProblem(error);
        return 1;
      }
      text = DemoScript(options.outDir);
    } else if (!ReadScriptFile(options.scriptPath, text, error)) {
      ReportProblem(error);
      return 1;
    }
    std::vector<ScriptStep> steps;
    if (!ParseScript(text, hostVerbs.Make(), steps, error)) {
      ReportProblem(options.demo ? "--demo: its own script is faulty (" + error + ")"
                                 : options.scriptPath + ": " + error);
      return 1;
    }
    runner = std::make_unique<ScriptRunner>(std::move(steps));
    VpUseVirtualClock(options.startTick);
  }
  if (!SelectDisplay(options)) return 1;

  // While the console is veiled, the desktop's keyboard and mouse belong to the host's window, so
  // that the desktop's own shortcuts do not lead away from the lock.
  FrameModule& frame = FrameModule::Instance();
  frame.SetVeilObserver([](bool veiled) { VpGrabDisplayInput(veiled ? TRUE : FALSE); });
  if (options.demo) frame.SeedKeyboard(kDemoKeyboardSeed);
  int exitCode = 0;
  if (!runner) {
    exitCode = RunSession(options, pluginName, nullptr);
  } else {
    ScriptDriver driver(std::move(runner), hostVerbs, options);
    exitCode = RunSession(options, pluginName, &driver);
  }
  frame.SetVeilObserver(nullptr);
  if (options.demo && exitCode == 0) std::printf("the pictures of each stage are in %s\n", options.outDir.c_str());
  return exitCode;
}

}  // namespace host
