// Loads the real plug-in with LoadLibraryA and stands in for the host's interface module: the
// plug-in's outgoing calls land in a record that tests read. Works on every platform; the virtual
// time of our own is in virtual_time_harness.h.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"

namespace testing_support {

struct BusCall {
  bool standAlone;
  std::string module;
  std::string command;
  std::vector<std::string> entries;  // empty for a null list
  bool nullList;
  const CParamList* list;
  char* result;
  DWORD extra;
  char* error;
  int errorLength;

  std::string Text() const;  // "module command entry0 entry1 ..."
};

class PluginHarness {
 public:
  // Loads the plug-in (not linked yet).
  PluginHarness();
  ~PluginHarness();
  PluginHarness(const PluginHarness&) = delete;
  PluginHarness& operator=(const PluginHarness&) = delete;

  bool loaded() const { return module_ != nullptr; }
  HMODULE module() const { return module_; }

  // The handshake with this harness's entry points; returns the plug-in's result.
  int Link();
  // Sends a command to the plug-in with the given entries (none: a null list).
  int Send(const char* command, const std::vector<std::string>& entries = {}, bool nullList = true);

  // Delivers what is queued now, without moving the clock.
  void Pump();

  int DoDataTransfer(const char* module, const char* command, CParamList* list, char* result, DWORD extra, char* error,
                     int errorLength);
  int SADoDataTransfer(const char* module, const char* command, CParamList* list, char* result, DWORD extra,
                       char* error, int errorLength);

  std::vector<BusCall> calls;  // every call that reached this stand-in bus
  int answer = 1;              // what the stand-in bus returns

  // Texts of the recorded calls, then clears them.
  std::vector<std::string> TakeCalls();

 private:
  HMODULE module_ = nullptr;
  VpDataTransferProc doTransfer_ = nullptr;
  VpDataTransferProc saTransfer_ = nullptr;
};

}  // namespace testing_support
