#include "hostlink/host_modules.h"

#include "hostlink/bus_entry.h"

namespace hostmodules {

void NotifyFrame(const char* command, CParamList* params) {
  DoDataTransfer(VEILPANE_FRAME_MODULE, command, params, nullptr, 0, nullptr, 0);
}

int RequestLoginRecord(char* record) {
  CParamList params(10);
  // Without its address the record cannot be filled: not delivered.
  if (!params.AddLong(reinterpret_cast<long>(record))) return 0;
  return DoDataTransfer(VEILPANE_GLOBAL_DATA_MODULE, VEILPANE_GLOBAL_GET_LOGIN_INFO, &params, nullptr, 0, nullptr, 0);
}

}  // namespace hostmodules
