#include "host/host_run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <vpplatform.h>

#include "host/bus.h"
#include "host/frame_module.h"
#include "host/global_data_module.h"
#include "host/plugin.h"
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

constexpr char kWindowTitle[] = "veilpane-host";

// A desktop to open a window on: an X or Wayland display named in the environment.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Opens the window the options ask for; false (with the problem reported) when it must be there
// and cannot be opened.
bool SelectDisplay(const HostOptions& options) {
  if (!options.scriptPath.empty() || options.display == DisplayChoice::kHeadless) return true;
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

}  // namespace

int RunHost(const HostOptions& options) {
  g_uiThread = GetCurrentThreadId();
  VpSetInputThread(g_uiThread);

  std::unique_ptr<ScriptRunner> runner;
  std::string pluginName;
  if (!options.scriptPath.empty()) {
    std::string text, error;
    std::vector<ScriptStep> steps;
    ScriptVerbs verbs = BasicScriptVerbs([&pluginName](long ms) {
      char digits[32];
      SendToPlugin(pluginName, "_Initialize", _ltoa(ms, digits, 10));
    });
    if (!ReadScriptFile(options.scriptPath, text, error) || !ParseScript(text, verbs, steps, error)) {
      Fail(options.scriptPath + ": " + error);
      return 1;
    }
    runner = std::make_unique<ScriptRunner>(std::move(steps));
    VpUseVirtualClock(options.startTick);
  }
  if (!SelectDisplay(options)) return 1;

  Bus& bus = Bus::Instance();
  FrameModule::Instance().Register();
  GlobalDataModule::Register();
  if (options.trace) bus.SetTrace(stdout, GetTickCount());

  std::string error;
  std::unique_ptr<Plugin> plugin =
      Plugin::Load(options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath, error);
  if (!plugin) {
    Fail(error);
    return 1;
  }
  pluginName = plugin->name();

  if (!SendToPlugin(pluginName, "_Initialize", options.timeout.c_str())) {
    Fail("the plug-in " + pluginName + " refused to start (\"_Initialize\")");
    return 1;
  }
  if (runner) {
    runner->Install();
  } else {
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
  }
  RunMessageLoop();
  const std::string failure = runner ? runner->failure() : std::string();
  runner.reset();
  SendToPlugin(pluginName, "_Terminate", nullptr);
  plugin.reset();
  bus.SetTrace(nullptr, 0);
  if (!failure.empty()) {
    Fail(options.scriptPath + ": " + failure);
    return 1;
  }
  return 0;
}

}  // namespace host
