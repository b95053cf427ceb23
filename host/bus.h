// The host bus: the interface module. It keeps a registry of modules by name and delivers every
// call to the module that the call names, returning that module's result. Plug-ins learn its two
// entry points in the handshake.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"

namespace host {

class Bus {
 public:
  static Bus& Instance();

  // A host module's name cannot be taken by a plug-in in the handshake.
  void Register(const std::string& name, VpDataTransferProc doTransfer, VpDataTransferProc saTransfer, bool hostModule);
  void Unregister(const std::string& name);
  bool Has(const std::string& name) const;

  // The handshake with a plug-in's DoDataTransfer. On success the plug-in is registered under the
  // name it gave and that name is returned; on failure the returned name is empty and error says
  // why.
  std::string Link(VpDataTransferProc doTransfer, VpDataTransferProc saTransfer, std::string& error);

  // Prints one line per delivered call, to a host module or a plug-in: "<ms since start> <module> <command>
  // <entry 0> <entry 1> ...". Null stops tracing.
  void SetTrace(std::FILE* out, DWORD startTick);
  // Also hands each such call, as "<module> <command> <entries>", to observer (empty: none).
  void SetTraceObserver(std::function<void(const std::string&)> observer);
  // Puts a module's own remark (OutputDebugStringA) into the trace: "<ms since start> note <text>".
  void TraceNote(const char* text) const;
  // A line of the host's own in the trace ("<ms since start> <text>"), which the observer gets too.
  void TraceLine(const std::string& text) const;

  // The bus entry points that plug-ins call.
  static int WINAPI DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                   char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);
  static int WINAPI SADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                     char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);

 private:
  struct Module {
    std::string name;
    VpDataTransferProc doTransfer;
    VpDataTransferProc saTransfer;
    bool hostModule;
  };

  int Deliver(bool standAlone, const char* pszModule, const char* pszFunction, CParamList* pParamList, char* pszResult,
              DWORD dwExtra, char* pszError, int nErrorLen);
  const Module* Find(const char* name) const;
  void TraceCall(const char* module, const char* function, const CParamList* params) const;

  std::vector<Module> modules_;
  std::FILE* trace_ = nullptr;
  std::function<void(const std::string&)> observer_;
  DWORD traceStart_ = 0;
};

// Copies text into a caller's error buffer: at most size - 1 bytes and a terminator.
void ReportBusError(char* buffer, int size, const std::string& text);

}  // namespace host
