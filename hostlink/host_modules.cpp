#include "hostlink/host_modules.h"

#include "hostlink/bus_entry.h"

namespace hostmodules {

void NotifyFrame(const char* command, CParamList* params) {
  DoDataTransfer(VEILPANE_FRAME_MODULE, command, params, nullptr, 0, nullptr, 0);
}

}  // namespace hostmodules
