/*
 * Keeps the module state and a linked chain of extension libraries, and finds which module holds a
 * given resource. CDynLinkLibrary objects add themselves to the chain when constructed and remove
 * themselves when destroyed, under one lock.
 */
#include <mutex>

#include "afxdllx.h"

namespace {

// A plain static: this library may be unloaded together with the last module that uses it.
std::recursive_mutex& ChainLock() {
  // Recursive because AfxTermExtensionModule holds the lock while deleting a library, whose
  // destructor takes it again on the same thread.
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

AFX_MODULE_STATE* AfxGetModuleState() {
  static AFX_MODULE_STATE state = {nullptr, GetModuleHandleA(nullptr), GetModuleHandleA(nullptr)};
  return &state;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE hInstResource) {
  if (hInstResource) AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
  HINSTANCE current = AfxGetResourceHandle();
  if (FindResourceA(current, lpszName, lpszType)) return current;
  std::lock_guard<std::recursive_mutex> guard(ChainLock());
  // Two passes over the chain: libraries not marked as system come first, so their resources win
  // over system ones of the same name and type.
  for (BOOL system : {FALSE, TRUE})
    for (CDynLinkLibrary* d = AfxGetModuleState()->m_pFirstDLL; d; d = d->m_pNextDLL)
      if (d->m_bSystem == system && d->m_hResource && FindResourceA(d->m_hResource, lpszName, lpszType))
        return d->m_hResource;
  // Also returned when nothing was found, so the caller still has to check its own FindResource
  // call.
  return current;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr) {
  std::lock_guard<std::recursive_mutex> guard(ChainLock());
  AFX_MODULE_STATE* module = AfxGetModuleState();
  // Added at the front, so the newest is searched first: after A and then B, the order is B, A.
  m_pNextDLL = module->m_pFirstDLL;
  module->m_pFirstDLL = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  std::lock_guard<std::recursive_mutex> guard(ChainLock());
  // Walks the links rather than the nodes, so removing the first entry needs no special case.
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
      // The link is not advanced here, because the destructor has already pointed it at the next
      // entry.
      delete library;  // unlinks itself
    } else {
      link = &library->m_pNextDLL;
    }
  }
  state.bInitialized = FALSE;
}
