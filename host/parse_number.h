// Numbers of the command line and of scripts.
#pragma once

#include <string>

namespace host {

// Strict decimal numbers: the whole text, within [min, max].
bool ParseNumber(const std::string& text, long long min, long long max, long long& value);

}  // namespace host
