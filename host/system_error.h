// The system's own words for an error code, as FormatMessageA gives them.
#pragma once

#include <string>

#include <windows.h>

namespace host {

// The message of code without its line end, or "error N" when the system has none.
std::string SystemErrorText(DWORD code);

}  // namespace host
