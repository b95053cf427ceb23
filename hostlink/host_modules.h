// What this module sends to the host's modules and relies on them for. All calls go through the
// module's own DoDataTransfer, which forwards them to the interface module.
//
//   "_FrameWindow" "_SetLockTime"        entry 0: idle milliseconds, decimal   every second
//   "_FrameWindow" "_ResetLockTime"      none                                  input before the timeout
//   "_FrameWindow" "_Veilpane"           none                                  the lock request
//   "_FrameWindow" "_UnVeilpane"         none                                  after a correct password
//   "_FrameWindow" "_CallRandomKeyBoard" entry 0: address of the password edit, decimal
//   "_GlobalData"  "_GetLoginInfo"       entry 0: address of a zeroed login record, decimal;
//                                        a non-zero result, the password at kLoginPasswordOffset
#pragma once

#include "hostlink/param_list.h"

namespace hostmodules {

inline constexpr char kFrameWindow[] = "_FrameWindow";
inline constexpr char kGlobalData[] = "_GlobalData";

inline constexpr char kSetLockTime[] = "_SetLockTime";
inline constexpr char kResetLockTime[] = "_ResetLockTime";
inline constexpr char kLockRequest[] = "_Veilpane";
inline constexpr char kUnlocked[] = "_UnVeilpane";
inline constexpr char kCallRandomKeyBoard[] = "_CallRandomKeyBoard";
inline constexpr char kGetLoginInfo[] = "_GetLoginInfo";

// The login record that "_GetLoginInfo" fills.
inline constexpr int kLoginRecordSize = 2844;
inline constexpr int kLoginPasswordOffset = 17;

// Sends a notification to the frame module; the result is not looked at.
void NotifyFrame(const char* command, CParamList* params);

}  // namespace hostmodules
