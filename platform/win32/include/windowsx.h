// The message-cracking helpers that Win32 code takes from <windowsx.h> (GET_X_LPARAM, GET_Y_LPARAM):
// here they come with the basic types, so this header only includes them.
#pragma once

#include <windows.h>
