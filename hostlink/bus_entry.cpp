// The two bus entry points, the handshake, the routing of calls to this module or onward to the
// interface module, and the DLL entry.
#include "hostlink/bus_entry.h"

#include <afxdllx.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "hostlink/catch_all.h"
#include "hostlink/gbk_texts.h"
#include "hostlink/module_commands.h"

static_assert(std::is_same_v<decltype(&DoDataTransfer), VpDataTransferProc> &&
                  std::is_same_v<decltype(&SADoDataTransfer), VpDataTransferProc>,
              "the exports have the bus header's signature");

// The widths the bus relies on. Win32's BOOL, DWORD and LONG are 32 bits on every platform; the
// seven arguments are five addresses and two 32-bit numbers, so on 32-bit Windows seven 32-bit
// words, the 28 bytes that the stdcall callee pops (DoDataTransfer@28).
template <class Proc>
struct BusCallArgs;
template <class R, class... Args>
struct BusCallArgs<R(WINAPI*)(Args...)> {
  static constexpr std::size_t kCount = sizeof...(Args);
  static constexpr std::size_t kBytes = (sizeof(Args) + ... + 0);
};
static_assert(sizeof(BOOL) == 4 && sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(UINT) == 4);
static_assert(BusCallArgs<VpDataTransferProc>::kCount == 7);
static_assert(BusCallArgs<VpDataTransferProc>::kBytes == 5 * sizeof(void*) + 2 * 4);
#if defined(_WIN32) && !defined(_WIN64)
static_assert(BusCallArgs<VpDataTransferProc>::kBytes == 7 * 4);
#endif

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
  if (params->GetCount() < VEILPANE_LINK_ENTRY_COUNT) {
    ReportError(pszError, nErrorLen, gbk::kParamListNeedsFour);
    return 0;
  }
  // Addresses travel as decimal text; long holds a pointer on this platform.
  g_link.m_pfnDoDataTransfer =
      reinterpret_cast<VpDataTransferProc>(std::atol(params->GetAt(VEILPANE_LINK_ENTRY_DO_DATA_TRANSFER)));
  g_link.m_pfnSADoDataTransfer =
      reinterpret_cast<VpDataTransferProc>(std::atol(params->GetAt(VEILPANE_LINK_ENTRY_SA_DO_DATA_TRANSFER)));
  if (pszResult) std::memcpy(pszResult, VEILPANE_MODULE, sizeof VEILPANE_MODULE);
  return 1;
}

int Forward(VpDataTransferProc target, const char* pszModule, const char* pszFunction, CParamList* pParamList,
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
  return CatchAll(0, [&] {
    if (NameIs(pszFunction, VEILPANE_CREATE_DLL_LINK)) return CreateDllLink(pParamList, pszResult, pszError, nErrorLen);
    if (!NameIs(pszModule, VEILPANE_MODULE))
      return Forward(g_link.m_pfnDoDataTransfer, pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError,
                     nErrorLen);
    return AnswerModuleCommand(pszFunction, pParamList);
  });
}

VEILPANE_EXPORT int WINAPI SADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                            char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen) {
  return CatchAll(0, [&] {
    // This module offers nothing through this entry, the handshake included.
    if (NameIs(pszModule, VEILPANE_MODULE)) return 0;
    return Forward(g_link.m_pfnSADoDataTransfer, pszModule, pszFunction, pParamList, pszResult, dwExtra, pszError,
                   nErrorLen);
  });
}

VEILPANE_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  return CatchAll(FALSE, [&] {
    if (dwReason == DLL_PROCESS_ATTACH) {
      if (!AfxInitExtensionModule(g_extensionModule, hInstance)) return FALSE;
      new CDynLinkLibrary(g_extensionModule);  // owned by the chain; released by the detach below
      g_link = DllLinkInfo{nullptr, nullptr};
    } else if (dwReason == DLL_PROCESS_DETACH) {
      AfxTermExtensionModule(g_extensionModule, FALSE);
    }
    return TRUE;
  });
}
