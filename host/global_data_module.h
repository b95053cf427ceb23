// "_GlobalData", the host's global data module. "_GetLoginInfo" fills the caller's login record
// with the operator who is logged in and answers 1, or answers 0 while nobody is.
//
// The record (VEILPANE_LOGIN_RECORD_SIZE bytes, zeroed by the caller):
//   byte 0       kLoginRecordVersion
//   bytes 1-16   the operator's name, NUL-terminated GBK
//   byte 17 on   the password, NUL-terminated GBK (VEILPANE_LOGIN_PASSWORD_OFFSET)
//   the rest     zero
#pragma once

#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"

namespace host {

class GlobalDataModule {
 public:
  static constexpr char kName[] = VEILPANE_GLOBAL_DATA_MODULE;
  static constexpr unsigned char kLoginRecordVersion = 1;
  static constexpr int kLoginNameOffset = 1;

  static void Register();
  static void Unregister();

  static int WINAPI DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                   char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);
};

}  // namespace host
