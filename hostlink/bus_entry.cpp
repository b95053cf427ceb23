// The two bus entry points, the handshake, the routing of calls to this module or onward to the
// interface module, and the DLL entry.
#include "hostlink/bus_entry.h"

#include <afxdllx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "consolelock/idle_monitor.h"
#include "consolelock/lock_command.h"
#include "hostlink/gbk_texts.h"

namespace {

DllLinkInfo g_link = {nullptr, nullptr};
AFX_EXTENSION_MODULE g_extensionModule = {FALSE, nullptr, nullptr};

// Copies at most nErrorLen - 1 bytes of text and a terminator; nothing without a buffer.
void ReportError(char* pszError, int nErrorLen, const char* text) {
  if (!pszError || nErrorLen <= 0) return;
  const size_t room = static_cast<size_t>(nErrorLen) - 1;
  const size_t n = std::min(std::strlen(text), room);
  std::memcpy(pszError, text, n);
  pszError[n] = '\0';
}

bool NameIs(const char* name, const char* expected) { return name && std::strcmp(name, expected) == 0; }

int CreateDllLink(CParamList* params, char* pszResult, char* pszError, int nErrorLen) {
  if (!params) {
    ReportError(pszError, nErrorLen, gbk::kParamListMissing);
    return 0;
  }
  if (params->GetCount() < 4) {
    ReportError(pszError, nErrorLen, gbk::kParamListNeedsFour);
    return 0;
  }
  // Addresses travel as decimal text; long holds a pointer on this platform.
  g_link.m_pfnDoDataTransfer = reinterpret_cast<PFN_DATA_TRANSFER>(std::atol(params->GetAt(1)));
  g_link.m_pfnSADoDataTransfer = reinterpret_cast<PFN_DATA_TRANSFER>(std::atol(params->GetAt(2)));
  if (pszResult) std::memcpy(pszResult, kModuleIdentity, sizeof kModuleIdentity);
  return 1;
}

int Initialize(CParamList* params) {
  // Without a timeout entry the current timeout stays; monitoring starts either way.
  const char* timeout = params ? params->GetAt(0) : nullptr;
  if (timeout) g_dwLockTimeout = static_cast<DWORD>(std::atol(timeout));
  StartLockMonitor();
  return 1;
}

int Terminate(CParamList*) {
  StopLockMonitor();
  return 1;
}

// Blocks until the unlock dialog has closed; done in every case.
int LockCommand(CParamList*) {
  RunLockDialog();
  return 1;
}

int QueryVeilpane(CParamList*) { return g_pUnlockDlg ? 1 : 0; }

struct Command {
  const char* name;
  int (*handler)(CParamList* params);
};

constexpr Command kCommands[] = {
    {"_Initialize", Initialize},
    {"_Terminate", Terminate},
    {"_Veilpane", LockCommand},
    {"_QueryVeilpane", QueryVeilpane},
};

int Dispatch(const char* pszFunction, CParamList* params) {
  for (const Command& c : kCommands)
    if (NameIs(pszFunction, c.name)) return c.handler(params);
  return 0;
}

int Forward(PFN_DATA_TRANSFER target, const char* pszModule, const char* pszFunction, CParamList* pParamList,
            char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen) {
  if (!target) {
    ReportError(pszError, nErrorLen, gbk::kNotLinked);
    return 0;
  }
  return target(pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError, nErrorLen);
}

}  // namespace

VEILPANE_EXPORT int WINAPI DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                          char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen) {
  try {
    if (NameIs(pszFunction, kBusCreateDllLink)) return CreateDllLink(pParamList, pszResult, pszError, nErrorLen);
    if (!NameIs(pszModule, kModuleIdentity))
      return Forward(g_link.m_pfnDoDataTransfer, pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError,
                     nErrorLen);
    return Dispatch(pszFunction, pParamList);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return 0;
}

VEILPANE_EXPORT int WINAPI SADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                            char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen) {
  try {
    // This module offers nothing through this entry, the handshake included.
    if (NameIs(pszModule, kModuleIdentity)) return 0;
    return Forward(g_link.m_pfnSADoDataTransfer, pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError,
                   nErrorLen);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return 0;
}

VEILPANE_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  try {
    if (dwReason == DLL_PROCESS_ATTACH) {
      if (!AfxInitExtensionModule(g_extensionModule, hInstance)) return FALSE;
      new CDynLinkLibrary(g_extensionModule);  // owned by the chain; released by the detach below
      g_link = DllLinkInfo{nullptr, nullptr};
    } else if (dwReason == DLL_PROCESS_DETACH) {
      AfxTermExtensionModule(g_extensionModule, FALSE);
    }
    return TRUE;
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return FALSE;
}
