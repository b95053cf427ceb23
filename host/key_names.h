// Virtual-key names for scripts: RETURN, ESCAPE, TAB, A ... Z, 0 ... 9, F1 ... F12 and the
// other VK_ names without their prefix, or a hexadecimal code such as 0x41.
#pragma once

#include <string>

#include <windows.h>

namespace host {

// 0 when the name is neither a known key nor a code from 0x01 to 0xFE.
BYTE VirtualKeyFromName(const std::string& name);

}  // namespace host
