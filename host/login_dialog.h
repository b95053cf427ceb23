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

// How the login dialog ended: the operator logged in, cancelled, or the run ended first (the
// script's end, Ctrl+C), or the dialog could not be made.
enum class LoginOutcome { kLoggedIn, kCancelled, kRunEnded, kNoDialog };

// Runs the dialog modally, with the name box holding defaultName.
LoginOutcome RunLoginDialog(const std::string& defaultName);

}  // namespace host
