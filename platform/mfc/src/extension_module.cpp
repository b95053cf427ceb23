#include <mutex>

#include "afxdllx.h"

namespace {

// A plain static: this library may be unloaded together with the last module that uses it.
std::recursive_mutex& ChainLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

AFX_MODULE_STATE* AfxGetModuleState() {
  static AFX_MODULE_STATE state = {nullptr};
  return &state;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr) {
  std::lock_guard<std::recursive_mutex> guard(ChainLock());
  AFX_MODULE_STATE* module = AfxGetModuleState();
  m_pNextDLL = module->m_pFirstDLL;
  module->m_pFirstDLL = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  std::lock_guard<std::recursive_mutex> guard(ChainLock());
  for (CDynLinkLibrary** link = &AfxGetModuleState()->m_pFirstDLL; *link; link = &(*link)->m_pNextDLL) {
    if (*link == this) {
      *link = m_pNextDLL;
      break;
    }
  }
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (state.bInitialized) return TRUE;  // a second attach of the same module
  if (!hModule) return FALSE;
  state.hModule = hModule;
  state.hResource = hModule;
  state.bInitialized = TRUE;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  std::lock_guard<std::recursive_mutex> guard(ChainLock());
  CDynLinkLibrary** link = &AfxGetModuleState()->m_pFirstDLL;
  while (*link) {
    CDynLinkLibrary* library = *link;
    if (bAll || library->m_hModule == state.hModule) {
      delete library;  // unlinks itself
    } else {
      link = &library->m_pNextDLL;
    }
  }
  state.bInitialized = FALSE;
}
