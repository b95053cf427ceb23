// What this module sends to the host's modules and relies on them for (the commands and the login
// record are named in the bus header). All calls go through the module's own DoDataTransfer,
// which forwards them to the interface module.
//
//   "_FrameWindow" "_SetLockTime"        entry 0: idle milliseconds, decimal   every second
//   "_FrameWindow" "_ResetLockTime"      none                                  input before the timeout
//   "_FrameWindow" "_Veilpane"           none                                  the lock request
//   "_FrameWindow" "_UnVeilpane"         none                                  after a correct password
//   "_FrameWindow" "_CallRandomKeyBoard" entry 0: address of the password edit, decimal
//   "_GlobalData"  "_GetLoginInfo"       entry 0: address of a zeroed login record, decimal;
//                                        a non-zero result, the password at its offset
#pragma once

#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"

namespace hostmodules {

// Sends a notification to the frame module; the result is not looked at.
void NotifyFrame(const char* command, CParamList* params);

// Asks the global data module to fill the caller's zeroed login record of
// VEILPANE_LOGIN_RECORD_SIZE bytes. Returns the module's result: 0 when the record was not
// delivered, also when the request could not be built.
int RequestLoginRecord(char* record);

}  // namespace hostmodules
