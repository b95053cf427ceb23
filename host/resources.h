// The host's resources that its plug-ins borrow through the MFC resource chain: the unlock
// dialog's template and the keyboard button's bitmap.
#pragma once

#include <windows.h>

namespace host {

inline constexpr WORD kUnlockDialogId = 147;
inline constexpr WORD kUnlockPasswordId = 1101;
inline constexpr WORD kUnlockOkId = 1102;
inline constexpr WORD kUnlockKeyboardId = 1103;
inline constexpr WORD kUnlockPromptId = 1104;
inline constexpr WORD kKeyboardBitmapId = 232;
inline constexpr int kKeyboardBitmapWidth = 22;
inline constexpr int kKeyboardBitmapHeight = 16;

}  // namespace host

// Adds the resources of veilpane-host.rc (dialog templates 147, unlock, and 160, login, and bitmap
// 232) to hInstance's resource table, on our platform, from the script's .res file that the build
// compiles into the host; the Windows build links the same script in.
bool RegisterHostResources(HINSTANCE hInstance);
