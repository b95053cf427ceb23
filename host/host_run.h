// One run of the reference host: pick the display, load and link the plug-in, start it, run the
// UI thread's message loop (in real time, or headless in virtual time from a script), stop it and
// unload it.
#pragma once

#include <string>

#include <windows.h>

namespace host {

// Where the screen goes: a desktop window (SDL) or memory only; kAuto picks the window when
// there is a display to open it on.
enum class DisplayChoice { kAuto, kHeadless, kSdl };

struct HostOptions {
  std::string pluginPath;        // empty: the built libveilpane.so
  std::string timeout = "300000";  // decimal milliseconds for "_Initialize"
  bool trace = false;
  std::string scriptPath;        // empty: real time until Ctrl+C (or the window is closed)
  DisplayChoice display = DisplayChoice::kAuto;  // scripted runs are always headless
  DWORD startTick = 0;           // virtual clock start for scripted runs
};

// Returns the process exit code; problems are reported on stderr in one line each.
int RunHost(const HostOptions& options);

}  // namespace host
