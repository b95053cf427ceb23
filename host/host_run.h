// One run of the reference host: pick the display, load and link the plug-in, log the operator
// in, open the frame, start the plug-in, run the UI thread's message loop (in real time, or
// headless in virtual time from a script or the built-in demonstration), stop it and unload it.
#pragma once

#include <string>

#include <windows.h>

namespace host {

// Where the screen goes: a desktop window (SDL) or memory only; kAuto picks the window when
// there is a display to open it on.
enum class DisplayChoice { kAuto, kHeadless, kSdl };

struct HostOptions {
  std::string pluginPath;          // empty: the default plug-in (DefaultPluginPath)
  std::string timeout = "300000";  // decimal milliseconds for "_Initialize"
  bool trace = false;
  std::string scriptPath;                        // empty: real time until Ctrl+C (or the window is closed)
  bool demo = false;                             // the built-in demonstration instead of a script
  std::string outDir = ".";                      // where the demonstration writes its pictures
  DisplayChoice display = DisplayChoice::kAuto;  // scripted runs are always headless
  bool fullScreen = false;                       // the desktop window covers the whole desktop
  DWORD startTick = 0;                           // virtual clock start for scripted runs
  std::string operatorName;                      // the login dialog's first name; unused once logged in
};

// Returns the process exit code; problems are reported on stderr in one line each. When no
// operator is logged in yet (LoginSession), the login dialog asks for one first.
int RunHost(const HostOptions& options);

}  // namespace host
