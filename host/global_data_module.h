// "_GlobalData", the host's global data module: the record of the operator who is logged in.
// Until an operator logs in, "_GetLoginInfo" is refused.
#pragma once

#include "hostlink/bus_abi.h"

namespace host {

class GlobalDataModule {
 public:
  static constexpr char kName[] = "_GlobalData";

  static void Register();

  static int WINAPI DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                   char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);
};

}  // namespace host
