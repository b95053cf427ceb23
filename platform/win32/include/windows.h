// The Win32 API subset that veilpane uses: types, KERNEL32, USER32, GDI32 and COMCTL32.
// Declarations follow the documented API: names, signatures, constants and type widths.
#pragma once

#include "win32/types.h"
#include "win32/kernel32.h"
#include "win32/advapi32.h"
#include "win32/user32.h"
#include "win32/gdi32.h"
#include "win32/user32_windows.h"
#include "win32/user32_dialogs.h"
#include "win32/commctrl.h"
#include "win32/crt.h"
