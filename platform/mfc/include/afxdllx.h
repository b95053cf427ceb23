// Extension-module support: the record of an extension module, its registration in the
// process-wide chain of CDynLinkLibrary objects (the chain that resource and class lookups walk),
// and its release when the module unloads.
#pragma once

#include "afx.h"

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
};

class CDynLinkLibrary : public CObject {
  DECLARE_DYNAMIC(CDynLinkLibrary)

 public:
  // Puts the module at the head of the chain.
  explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
  ~CDynLinkLibrary() override;

  HMODULE m_hModule;
  HMODULE m_hResource;
  BOOL m_bSystem;
  CDynLinkLibrary* m_pNextDLL;
};

// The process-wide module state: the head of the CDynLinkLibrary chain.
struct AFX_MODULE_STATE {
  CDynLinkLibrary* m_pFirstDLL;
};
AFX_MODULE_STATE* AfxGetModuleState();

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Deletes the CDynLinkLibrary objects of this module (of every module when bAll is TRUE).
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);
