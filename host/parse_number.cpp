/*
 * Turns text into a bounded integer through strtoll, and leaves value untouched on failure.
 */
#include "host/parse_number.h"

#include <cerrno>
#include <cstdlib>

namespace host {

bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
  if (text.empty() || text.size() > 20) return false;
  const char* begin = text.c_str();
  if (!(*begin == '-' || (*begin >= '0' && *begin <= '9'))) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(begin, &end, 10);
  // The end check also refuses "-" and "12x"; errno catches overflow, where strtoll returns a
  // clamped number.
  if (errno != 0 || end != begin + text.size() || v < min || v > max) return false;
  value = v;
  return true;
}

}  // namespace host
