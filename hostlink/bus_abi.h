// The host bus calling convention, shared by the host and every module: both entry points take a
// target module name, a command name, a parameter list and three buffer arguments, and return 1
// for done and 0 for refused or unknown. Numbers and addresses travel as decimal text.
#pragma once

#include <windows.h>

#include <cstddef>

#include "hostlink/param_list.h"

typedef int(WINAPI* PFN_DATA_TRANSFER)(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                       char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);

// The widths the bus relies on, checked where it is built. Win32's BOOL, DWORD and LONG are 32 bits
// on every platform; the seven arguments are five addresses and two 32-bit numbers, so on 32-bit
// Windows seven 32-bit words, the 28 bytes that the stdcall callee pops (DoDataTransfer@28).
template <class Proc>
struct BusCallArgs;
template <class R, class... Args>
struct BusCallArgs<R(WINAPI*)(Args...)> {
  static constexpr std::size_t kCount = sizeof...(Args);
  static constexpr std::size_t kBytes = (sizeof(Args) + ... + 0);
};
static_assert(sizeof(BOOL) == 4 && sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(UINT) == 4);
static_assert(BusCallArgs<PFN_DATA_TRANSFER>::kCount == 7);
static_assert(BusCallArgs<PFN_DATA_TRANSFER>::kBytes == 5 * sizeof(void*) + 2 * 4);
#if defined(_WIN32) && !defined(_WIN64)
static_assert(BusCallArgs<PFN_DATA_TRANSFER>::kBytes == 7 * 4);
#endif

// The handshake command: four entries, entries 1 and 2 the decimal addresses of the interface
// module's DoDataTransfer and SADoDataTransfer; the module writes its name into the result.
inline constexpr char kBusCreateDllLink[] = "_CreateDllLink";
// Room for a module's name in the handshake's result buffer.
inline constexpr int kBusResultSize = 1024;
