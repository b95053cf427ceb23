// "_FrameWindow", the host's frame module. It keeps what the plug-in tells it: the idle time it
// last reported, whether the console is due for locking, and how often each command arrived.
#pragma once

#include <map>
#include <string>

#include "hostlink/bus_abi.h"

namespace host {

class FrameModule {
 public:
  static constexpr char kName[] = "_FrameWindow";

  static FrameModule& Instance();
  void Register();

  DWORD lastIdleTime() const { return lastIdleTime_; }
  bool lockRequested() const { return lockRequested_; }
  int count(const std::string& command) const;

  static int WINAPI DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                   char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);

 private:
  int Handle(const char* command, const CParamList* params);

  DWORD lastIdleTime_ = 0;
  bool lockRequested_ = false;
  std::map<std::string, int> counts_;
};

}  // namespace host
