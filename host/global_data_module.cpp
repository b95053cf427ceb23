#include "host/global_data_module.h"

#include "host/bus.h"

namespace host {

void GlobalDataModule::Register() { Bus::Instance().Register(kName, &DoDataTransfer, &DoDataTransfer, true); }

int WINAPI GlobalDataModule::DoDataTransfer(const char*, const char*, CParamList*, char*, DWORD, char* pszError,
                                            int nErrorLen) {
  // No operator is logged in on this host yet, so there is no login record to give.
  ReportBusError(pszError, nErrorLen, "veilpane-host: no operator is logged in");
  return 0;
}

}  // namespace host
