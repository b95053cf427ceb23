/*
 * Routes calls named by text between host modules and plug-ins through one shared registry. A
 * plug-in enters it through Link, which hands over the two static entry points. Calls made through
 * those land in Deliver, which finds the target, traces the call if a trace or an observer is set,
 * and runs the entry that matches the one called. The registry and the trace settings belong to
 * the single instance and have no lock around them.
 */
#include "host/bus.h"

#include <algorithm>
#include <cstring>

#include "host/display_text.h"
#include "hostlink/catch_all.h"

namespace host {
namespace {

constexpr char kInterfaceName[] = "_Interface";
constexpr char kBusVersion[] = "1";

}  // namespace

void ReportBusError(char* buffer, int size, const std::string& text) {
  // Tested first because a size of 0 would wrap to a huge count in the subtraction below. With
  // size 8 and a text of 20 bytes, 7 bytes are copied and the terminator lands at index 7.
  if (!buffer || size <= 0) return;
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

Bus& Bus::Instance() {
  static Bus bus;
  return bus;
}

void Bus::Register(const std::string& name, VpDataTransferProc doTransfer, VpDataTransferProc saTransfer,
                   bool hostModule) {
  // Dropping the old entry first keeps names unique, so a plug-in that links again replaces its
  // former entry points.
  Unregister(name);
  modules_.push_back(Module{name, doTransfer, saTransfer, hostModule});
}

void Bus::Unregister(const std::string& name) {
  std::erase_if(modules_, [&](const Module& m) { return m.name == name; });
}

bool Bus::Has(const std::string& name) const { return Find(name.c_str()) != nullptr; }

// Names must match exactly, case included. The pointer goes into the vector, so it holds good
// until the next Register or Unregister.
const Bus::Module* Bus::Find(const char* name) const {
  if (!name) return nullptr;
  for (const Module& m : modules_)
    if (m.name == name) return &m;
  return nullptr;
}

std::string Bus::Link(VpDataTransferProc doTransfer, VpDataTransferProc saTransfer, std::string& error) {
  CParamList params(10);
  const bool built = params.Add(kInterfaceName) && params.AddLong(reinterpret_cast<long>(&Bus::DoDataTransfer)) &&
                     params.AddLong(reinterpret_cast<long>(&Bus::SADoDataTransfer)) && params.Add(kBusVersion);
  if (!built) {
    error = "out of memory while building the handshake";
    return {};
  }
  char result[VEILPANE_BUS_RESULT_SIZE] = {};
  char reason[VEILPANE_BUS_RESULT_SIZE] = {};
  if (!doTransfer("", VEILPANE_CREATE_DLL_LINK, &params, result, 0, reason, sizeof reason)) {
    error =
        reason[0] ? "the plug-in refused the handshake: " + DisplayText(reason) : "the plug-in refused the handshake";
    return {};
  }
  // The buffer goes over without its size, so the last byte is forced to a terminator before the
  // text is read as a string.
  result[sizeof result - 1] = '\0';
  const std::string name = result;
  if (name.empty()) {
    error = "the plug-in did not give its name in the handshake";
    return {};
  }
  // A name held by another plug-in may be taken over, and Register then replaces that entry; a
  // host module's name is refused before the registry changes.
  const Module* existing = Find(name.c_str());
  if (existing && existing->hostModule) {
    error = "the plug-in calls itself \"" + DisplayText(name.c_str()) + "\", the name of a host module";
    return {};
  }
  Register(name, doTransfer, saTransfer, false);
  return name;
}

void Bus::SetTrace(std::FILE* out, DWORD startTick) {
  trace_ = out;
  traceStart_ = startTick;
}

void Bus::SetTraceObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

void Bus::TraceCall(const char* module, const char* function, const CParamList* params) const {
  std::string line = DisplayText(module);
  line += ' ';
  line += DisplayText(function);
  for (int i = 0; params && i < params->GetCount(); ++i) {
    line += ' ';
    line += DisplayText(params->GetAt(i));
  }
  TraceLine(line);
}

// The observer gets the bare text even when no trace file is set; the time is added for the file
// alone. The unsigned subtraction stays right when the tick counter wraps.
void Bus::TraceLine(const std::string& text) const {
  std::string line = text;
  if (observer_) observer_(line);
  if (!trace_) return;
  line = std::to_string(GetTickCount() - traceStart_) + ' ' + line + '\n';
  std::fputs(line.c_str(), trace_);
  std::fflush(trace_);
}

void Bus::TraceNote(const char* text) const {
  if (!trace_ || !text) return;
  std::string note = DisplayText(text);
  while (!note.empty() && (note.back() == '\n' || note.back() == '\r')) note.pop_back();
  const std::string line = std::to_string(GetTickCount() - traceStart_) + " note " + note + '\n';
  std::fputs(line.c_str(), trace_);
  std::fflush(trace_);
}

// Returns the target's own result. 0 also stands for an unknown module or one without the entry
// asked for, and pszError is filled here for the unknown module alone.
int Bus::Deliver(bool standAlone, const char* pszModule, const char* pszFunction, CParamList* pParamList,
                 char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen) {
  const Module* target = Find(pszModule);
  if (!target) {
    ReportBusError(pszError, nErrorLen,
                   std::string("veilpane-host: no module named \"") + DisplayText(pszModule) + "\" on the bus");
    return 0;
  }
  if (trace_ || observer_) TraceCall(pszModule, pszFunction, pParamList);
  // Copied out of the registry before the call, since the module's code may link or unregister
  // modules and so move what target points to.
  VpDataTransferProc entry = standAlone ? target->saTransfer : target->doTransfer;
  return entry ? entry(pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError, nErrorLen) : 0;
}

int WINAPI Bus::DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList, char* pszResult,
                               DWORD dwExtra, char* pszError, int nErrorLen) {
  return CatchAll(0, [&] {
    return Instance().Deliver(false, pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError, nErrorLen);
  });
}

int WINAPI Bus::SADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                 char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen) {
  return CatchAll(0, [&] {
    return Instance().Deliver(true, pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError, nErrorLen);
  });
}

}  // namespace host
