// Bus texts are GBK bytes; the host's console speaks UTF-8.
#pragma once

#include <string>

namespace host {

// The GBK text as UTF-8 for the console, with control bytes and bytes that are not GBK written
// as \xNN, so what a module sends can never steer the terminal.
std::string DisplayText(const char* gbk);

}  // namespace host
