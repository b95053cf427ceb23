// The host's trace as the real-window tests read it: "<ms> <module> <command> <entries>" a line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace traced_calls {

// The calls of the trace's text, without their times.
inline std::vector<std::string> TracedCalls(const std::string& trace) {
  std::vector<std::string> calls;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) calls.push_back(line.substr(blank + 1));
  }
  return calls;
}

// The traced call is the call, or the call with entries after it.
inline bool IsCall(const std::string& traced, const std::string& call) {
  return traced == call ||
         (traced.size() > call.size() && traced.compare(0, call.size(), call) == 0 && traced[call.size()] == ' ');
}

inline int CountOf(const std::vector<std::string>& calls, const std::string& call) {
  int n = 0;
  for (const std::string& c : calls) n += IsCall(c, call) ? 1 : 0;
  return n;
}

}  // namespace traced_calls
