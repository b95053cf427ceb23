// The host bus calling convention, shared by the host and every module: both entry points take a
// target module name, a command name, a parameter list and three buffer arguments, and return 1
// for done and 0 for refused or unknown. Numbers and addresses travel as decimal text.
#pragma once

#include <windows.h>

#include "hostlink/param_list.h"

typedef int(WINAPI* PFN_DATA_TRANSFER)(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                       char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);

// The handshake command: four entries, entries 1 and 2 the decimal addresses of the interface
// module's DoDataTransfer and SADoDataTransfer; the module writes its name into the result.
inline constexpr char kBusCreateDllLink[] = "_CreateDllLink";
// Room for a module's name in the handshake's result buffer.
inline constexpr int kBusResultSize = 1024;
