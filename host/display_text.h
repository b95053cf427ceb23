// Bus texts are GBK bytes; the host's console speaks UTF-8.
#pragma once

#include <string>

#include <windows.h>

namespace host {

// The GBK text as UTF-8 for the console, with control bytes and bytes that are not GBK written
// as \xNN, so what a module sends can never steer the terminal.
std::string DisplayText(const char* gbk);

// Text of the command line or a script (in codePage: UTF-8 on Linux) as GBK for the bus. False,
// with what is wrong in error, when it is not in that code page or has a character GBK lacks.
bool GbkOfText(const std::string& text, UINT codePage, std::string& gbk, std::string& error);

}  // namespace host
