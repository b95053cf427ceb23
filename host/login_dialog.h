// The host's login dialog: the operator's name and password, built with the kit. A name and a
// password that fit the login record log the operator in (LoginSession); the edits are emptied
// before the dialog ends.
#pragma once

#include <string>

#include <windows.h>

namespace host {

inline constexpr WORD kLoginDialogId = 160;
inline constexpr char kLoginCaption[] = "veilpane-host: log in";
inline constexpr WORD kLoginNameLabelId = 1201;
inline constexpr WORD kLoginNameId = 1202;
inline constexpr WORD kLoginPasswordLabelId = 1203;
inline constexpr WORD kLoginPasswordId = 1204;
// The buttons are IDOK (log in) and IDCANCEL.

// Runs the dialog modally, with the name box holding defaultName; true once the operator is
// logged in, false when the dialog was cancelled or could not be made.
bool RunLoginDialog(const std::string& defaultName);

}  // namespace host
