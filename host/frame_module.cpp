#include "host/frame_module.h"

#include <cstdlib>
#include <cstring>

#include "host/bus.h"
#include "hostlink/host_modules.h"

namespace host {

FrameModule& FrameModule::Instance() {
  static FrameModule frame;
  return frame;
}

void FrameModule::Register() { Bus::Instance().Register(kName, &DoDataTransfer, &DoDataTransfer, true); }

int FrameModule::count(const std::string& command) const {
  auto it = counts_.find(command);
  return it == counts_.end() ? 0 : it->second;
}

int FrameModule::Handle(const char* command, const CParamList* params) {
  using namespace hostmodules;
  if (!command) return 0;
  const char* entry = params ? params->GetAt(0) : nullptr;
  if (std::strcmp(command, kSetLockTime) == 0) {
    if (entry) lastIdleTime_ = static_cast<DWORD>(std::atol(entry));
  } else if (std::strcmp(command, kResetLockTime) == 0) {
    lastIdleTime_ = 0;
  } else if (std::strcmp(command, kLockRequest) == 0) {
    lockRequested_ = true;
  } else if (std::strcmp(command, kUnlocked) == 0) {
    lockRequested_ = false;
  } else if (std::strcmp(command, kCallRandomKeyBoard) != 0) {
    return 0;
  }
  ++counts_[command];
  return 1;
}

int WINAPI FrameModule::DoDataTransfer(const char*, const char* pszFunction, CParamList* pParamList, char*, DWORD,
                                       char*, int) {
  try {
    return Instance().Handle(pszFunction, pParamList);
  } catch (...) {
    return 0;
  }
}

}  // namespace host
