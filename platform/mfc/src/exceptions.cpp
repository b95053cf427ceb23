/*
 * Supplies the exception classes, their fixed message texts and the functions that throw them.
 * Exceptions are thrown as pointers to heap objects, so whoever catches one without rethrowing it
 * calls Delete.
 */
#include <cstring>

#include "afx.h"

namespace {

// Cuts the text to fit and always terminates it: size 4 turns "Out of memory." into "Out".
BOOL CopyMessage(const char* text, LPSTR out, UINT size) {
  if (!out || size == 0) return FALSE;
  std::strncpy(out, text, size - 1);
  out[size - 1] = '\0';
  return TRUE;
}

}  // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

void CException::Delete() {
  // Only objects flagged for it are freed, so the pointer must not be used afterwards.
  if (m_bAutoDelete) delete this;
}

// The base class has no text: it empties the buffer and reports FALSE.
BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError) *lpszError = '\0';
  return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  return CopyMessage("Out of memory.", lpszError, nMaxError);
}

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  return CopyMessage("A required resource was unavailable.", lpszError, nMaxError);
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  return CopyMessage("The request is not supported.", lpszError, nMaxError);
}

void AfxThrowMemoryException() { throw new CMemoryException; }

void AfxThrowNotSupportedException() { throw new CNotSupportedException; }

void AfxThrowResourceException() { throw new CResourceException; }
