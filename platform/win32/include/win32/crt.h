// Microsoft C run-time functions that the modules use and glibc does not have. On Windows these
// come from the C run-time library itself.
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(_WIN32)
extern "C" {
// Formats value in the given radix (2 to 36) into buffer and returns buffer. Radix 10 writes a
// minus sign for negative values; other radices format the value as unsigned.
char* _ltoa(long value, char* buffer, int radix);
char* _itoa(int value, char* buffer, int radix);
char* _ultoa(unsigned long value, char* buffer, int radix);
}
#define _snprintf snprintf
#endif
