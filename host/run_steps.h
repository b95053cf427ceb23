// The part of a host run that both platforms share: the session with the plug-in (the host's
// modules, loading and linking the plug-in, the login, the frame, starting the plug-in, the UI
// thread's message loop, stopping and unloading), Ctrl+C, and telling a problem.
#pragma once

#include <string>

#include <windows.h>

#include "host/host_run.h"

namespace host {

// Sends a command with an optional single entry to the plug-in through the bus.
int SendToPlugin(const std::string& plugin, const char* command, const char* entry);
// Starts the plug-in with a timeout and shows that timeout on the status line.
int StartPlugin(const std::string& plugin, const std::string& timeout);
// One line on stderr.
void ReportProblem(const std::string& problem);

// How a scripted run takes part in a session.
class SessionDriver {
 public:
  virtual ~SessionDriver() = default;
  virtual void Observe() = 0;         // the host's modules are registered and traced
  virtual void Install() = 0;         // the plug-in is linked: drive every loop from here on
  virtual std::string Failure() = 0;  // the script's problem, empty when none
  virtual void Finish() = 0;          // stop driving, before the plug-in stops
};

// One session in the UI thread; driver is null for a run in real time (Ctrl+C ends it). pluginName
// receives the linked plug-in's bus name. Returns the exit code; problems go to stderr.
int RunSession(const HostOptions& options, std::string& pluginName, SessionDriver* driver);

}  // namespace host
