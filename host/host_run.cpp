#include "host/host_run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <vpplatform.h>

#include "host/bus.h"
#include "host/demo.h"
#include "host/frame_module.h"
#include "host/global_data_module.h"
#include "host/login_dialog.h"
#include "host/login_session.h"
#include "host/plugin.h"
#include "host/resources.h"
#include "host/script.h"

namespace host {
namespace {

DWORD g_uiThread = 0;

BOOL WINAPI OnConsoleControl(DWORD) {
  PostThreadMessageA(g_uiThread, WM_QUIT, 0, 0);
  return TRUE;
}

void Fail(const std::string& problem) { std::fprintf(stderr, "veilpane-host: %s\n", problem.c_str()); }

// Sends a command with an optional single entry to the plug-in through the bus.
int SendToPlugin(const std::string& plugin, const char* command, const char* entry) {
  CParamList params(10);
  if (entry && !params.Add(entry)) return 0;
  return Bus::DoDataTransfer(plugin.c_str(), command, entry ? &params : nullptr, nullptr, 0, nullptr, 0);
}

// Starts the plug-in with a timeout and shows that timeout on the status line.
int StartPlugin(const std::string& plugin, const std::string& timeout) {
  FrameModule::Instance().SetTimeout(static_cast<DWORD>(std::atol(timeout.c_str())));
  return SendToPlugin(plugin, VEILPANE_INITIALIZE, timeout.c_str());
}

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
  if (options.display == DisplayChoice::kAuto) {
    if (DisplayNamed()) VpUseSdlDisplay(kWindowTitle);
    return true;
  }
  if (VpUseSdlDisplay(kWindowTitle)) return true;
  Fail("--display sdl: no display to open a window on");
  return false;
}

void RunMessageLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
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

}  // namespace

int RunHost(const HostOptions& options) {
  g_uiThread = GetCurrentThreadId();
  VpSetInputThread(g_uiThread);
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterHostResources(instance);

  std::string pluginName;
  HostScriptVerbs hostVerbs(pluginName);
  std::unique_ptr<ScriptRunner> runner;
  const std::string source = options.demo ? std::string("--demo") : options.scriptPath;
  if (Scripted(options)) {
    std::string text, error;
    if (options.demo) {
      text = DemoScript(options.outDir);
    } else if (!ReadScriptFile(options.scriptPath, text, error)) {
      Fail(source + ": " + error);
      return 1;
    }
    std::vector<ScriptStep> steps;
    if (!ParseScript(text, hostVerbs.Make(), steps, error)) {
      Fail(source + ": " + error);
      return 1;
    }
    runner = std::make_unique<ScriptRunner>(std::move(steps));
    VpUseVirtualClock(options.startTick);
  }
  if (!SelectDisplay(options)) return 1;

  Bus& bus = Bus::Instance();
  FrameModule& frame = FrameModule::Instance();
  frame.Register();
  GlobalDataModule::Register();
  const DWORD start = GetTickCount();
  if (options.trace || options.demo) bus.SetTrace(stdout, start);
  if (runner) hostVerbs.Observe();

  int exitCode = 0;
  std::string error;
  std::unique_ptr<Plugin> plugin =
      Plugin::Load(options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath, error);
  if (!plugin) {
    Fail(error);
    exitCode = 1;
  } else {
    pluginName = plugin->name();
    // The script drives every loop from here on, the login dialog's included.
    if (runner) {
      runner->Install();
    } else {
      SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
    }
    LoginSession& session = LoginSession::Instance();
    std::string problem;
    if (!session.LoggedIn() && !RunLoginDialog(options.operatorName)) {
      problem = "nobody logged in: the login was cancelled";
    } else if (!frame.Create(start, session.Name())) {
      problem = "cannot open the frame window";
    } else if (!StartPlugin(pluginName, options.timeout)) {
      problem = "the plug-in " + pluginName + " refused to start (\"_Initialize\")";
    } else {
      RunMessageLoop();
    }
    // A failed step also ends the loops above; it is the one problem to tell.
    if (runner && !runner->failure().empty()) problem = source + ": " + runner->failure();
    runner.reset();
    SendToPlugin(pluginName, VEILPANE_TERMINATE, nullptr);
    frame.Destroy();
    plugin.reset();
    if (!problem.empty()) {
      Fail(problem);
      exitCode = 1;
    }
  }
  LoginSession::Instance().LogOut();
  bus.SetTraceObserver(nullptr);
  bus.SetTrace(nullptr, 0);
  GlobalDataModule::Unregister();
  frame.Unregister();
  return exitCode;
}

}  // namespace host
