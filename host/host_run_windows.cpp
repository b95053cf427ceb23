#include "host/host_platform.h"
#include "host/host_run.h"
#include "host/run_steps.h"

namespace host {

// On Windows the host runs on the system's desktop, in real time; main refuses what needs our own
// platform before this.
int RunHost(const HostOptions& options) {
  if (!ProvideHostResources(GetModuleHandleA(nullptr))) {
    ReportProblem("the executable lacks its resources (dialogs 147 and 160, bitmap 232 of veilpane-host.rc)");
    return 1;
  }
  std::string pluginName;
  return RunSession(options, pluginName, nullptr);
}

}  // namespace host
