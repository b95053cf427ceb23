/*
 * Implements the host's platform needs by forwarding to the Vp functions, the resource
 * registration and the bus.
 */
#include <vpplatform.h>

#include "host/bus.h"
#include "host/host_platform.h"
#include "host/resources.h"

namespace host {

std::string LoaderErrorText(DWORD, const std::string&) { return VpGetLoaderErrorText(); }

std::string DefaultPluginPath() {
  char exe[MAX_PATH * 4] = {};
  const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  // A result that fills the buffer means a truncated path; it is dropped, and the "." fallback
  // below applies.
  std::string path(exe, n < sizeof exe ? n : 0);
  // <prefix>/bin/veilpane-host -> <prefix>/lib/veilpane/libveilpane.so, in the build tree as
  // installed
  const size_t slash = path.rfind('/');
  path = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  return path + "/" VEILPANE_PLUGIN_FROM_BIN;
}

bool ProvideHostResources(HINSTANCE hInstance) { return RegisterHostResources(hInstance); }

void RefuseDumps() { VpSetProcessDumpable(FALSE); }

void RouteDebugOutputToTrace(bool on) {
  // Without captures the lambda converts to a plain function pointer; it reaches the bus through
  // its singleton.
  const VPDEBUGOUTPUT toTrace = [](LPCSTR text, void*) { Bus::Instance().TraceNote(text); };
  VpSetDebugOutput(on ? toTrace : nullptr, nullptr);
}

}  // namespace host
