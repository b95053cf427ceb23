// The MFC-shaped core: CObject and the exception classes that the wrappers throw, as MFC throws
// them (by pointer; the catcher calls Delete).
#pragma once

#include <windows.h>

class CObject {
 public:
  virtual ~CObject() = default;

 protected:
  CObject() = default;

 public:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

class CException : public CObject {
 public:
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
  // Deletes a heap exception; an exception on the stack (m_bAutoDelete FALSE) is left alone.
  void Delete();
  virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

 protected:
  BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
 public:
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CResourceException : public CException {
 public:
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
