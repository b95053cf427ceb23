// The host bus as this module sees it: the two exported entry points (declared by the bus header),
// the link record that the handshake fills, and the DLL entry.
#pragma once

#include <windows.h>

#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"

#if defined(_WIN32)
#define VEILPANE_EXPORT extern "C"  // veilpane.def names the DLL's exports
#else
#define VEILPANE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The interface module's entry points; null until the handshake.
struct DllLinkInfo {
  VpDataTransferProc m_pfnDoDataTransfer;
  VpDataTransferProc m_pfnSADoDataTransfer;
};

VEILPANE_EXPORT int WINAPI DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                          char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);
VEILPANE_EXPORT int WINAPI SADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                            char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);
VEILPANE_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);
