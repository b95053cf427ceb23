/*
 * Runs one host session from registration to teardown. In RunSession each step needs the one
 * before it: the first that fails sets problem and skips the rest, while a successful start leads
 * into the message loop. Teardown follows on either path, and an optional driver is called at
 * fixed points between the steps.
 */
#include "host/run_steps.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/bus.h"
#include "host/frame_module.h"
#include "host/global_data_module.h"
#include "host/host_platform.h"
#include "host/login_dialog.h"
#include "host/login_session.h"
#include "host/plugin.h"

namespace host {
namespace {

DWORD g_uiThread = 0;

// Windows calls console handlers on a thread of their own, so the quit goes to the stored UI
// thread as a message. TRUE keeps the default handler from ending the process on Ctrl+C.
BOOL WINAPI OnConsoleControl(DWORD) {
  PostThreadMessageA(g_uiThread, WM_QUIT, 0, 0);
  return TRUE;
}

// Ctrl+C (or closing the console) ends the message loop of the thread uiThread.
void QuitOnConsoleControl(DWORD uiThread) {
  // Set before the handler is registered, since the handler may run at once on another thread.
  g_uiThread = uiThread;
  SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
}

void RunMessageLoop() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; the test ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

int SendToPlugin(const std::string& plugin, const char* command, const char* entry) {
  CParamList params(10);
  if (entry && !params.Add(entry)) return 0;
  return Bus::DoDataTransfer(plugin.c_str(), command, entry ? &params : nullptr, nullptr, 0, nullptr, 0);
}

int StartPlugin(const std::string& plugin, const std::string& timeout) {
  // The text "-1" becomes 0xFFFFFFFF as a DWORD here, while the plug-in gets the text itself.
  FrameModule::Instance().SetTimeout(static_cast<DWORD>(std::atol(timeout.c_str())));
  return SendToPlugin(plugin, VEILPANE_INITIALIZE, timeout.c_str());
}

void ReportProblem(const std::string& problem) { std::fprintf(stderr, "veilpane-host: %s\n", problem.c_str()); }

int RunSession(const HostOptions& options, std::string& pluginName, SessionDriver* driver) {
  Bus& bus = Bus::Instance();
  FrameModule& frame = FrameModule::Instance();
  frame.Register();
  GlobalDataModule::Register();
  const DWORD start = GetTickCount();
  if (options.trace || options.demo) {
    bus.SetTrace(stdout, start);
    RouteDebugOutputToTrace(true);
  }
  if (driver) driver->Observe();

  int exitCode = 0;
  std::string error;
  std::unique_ptr<Plugin> plugin =
      Plugin::Load(options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath, error);
  if (!plugin) {
    ReportProblem(error);
    exitCode = 1;
  } else {
    pluginName = plugin->name();
    // The script drives every loop from here on, the login dialog's included.
    if (driver) {
      driver->Install();
    } else {
      QuitOnConsoleControl(GetCurrentThreadId());
    }
    LoginSession& session = LoginSession::Instance();
    std::string problem;
    // A session that is already logged in skips the dialog.
    const LoginOutcome login = session.LoggedIn() ? LoginOutcome::kLoggedIn : RunLoginDialog(options.operatorName);
    if (login == LoginOutcome::kCancelled) {
      problem = "nobody logged in: the login was cancelled";
    } else if (login == LoginOutcome::kRunEnded) {
      problem = driver ? "nobody logged in: the script ended first" : "nobody logged in: the run was stopped first";
    } else if (login == LoginOutcome::kNoDialog) {
      problem = "cannot open the login dialog";
    } else if (!frame.Create(session.Name())) {
      problem = "cannot open the frame window";
    } else if (!StartPlugin(pluginName, options.timeout)) {
      problem = "the plug-in " + pluginName + " refused to start (\"_Initialize\")";
    } else {
      RunMessageLoop();
    }
    // A failed step also ends the loops above; it is the one problem to tell.
    if (driver) {
      if (const std::string failure = driver->Failure(); !failure.empty()) problem = failure;
      driver->Finish();
    }
    // Sent even when the login or the start failed. The module must still be loaded to receive it,
    // so plugin.reset() comes later.
    SendToPlugin(pluginName, VEILPANE_TERMINATE, nullptr);
    frame.Destroy();
    plugin.reset();
    if (!problem.empty()) {
      ReportProblem(problem);
      exitCode = 1;
    }
  }
  // Reached after a failed load too, since the modules and the trace were set up before it.
  LoginSession::Instance().LogOut();
  bus.SetTraceObserver(nullptr);
  RouteDebugOutputToTrace(false);
  bus.SetTrace(nullptr, 0);
  GlobalDataModule::Unregister();
  frame.Unregister();
  return exitCode;
}

}  // namespace host
