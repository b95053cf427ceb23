// MFC-shaped wrappers of the common controls: the spin (up-down) control and the tab control.
#pragma once

#include "afxwin.h"
// after windows.h, as the common controls header expects
#include <commctrl.h>

class CSpinButtonCtrl : public CWnd {
 protected:
  using CWnd::Create;  // out of callers' reach: the class's own Create takes its place

  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetRange32(int nLower, int nUpper);
  void GetRange32(int& nLower, int& nUpper) const;
  int SetPos32(int nPos);
  int GetPos32(LPBOOL lpbError = nullptr) const;
  CWnd* SetBuddy(CWnd* pWndBuddy);
  CWnd* GetBuddy() const;
};

class CTabCtrl : public CWnd {
 protected:
  using CWnd::Create;  // out of callers' reach: the class's own Create takes its place

  DECLARE_DYNAMIC(CTabCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  LONG InsertItem(int nItem, LPCSTR lpszItem);
  LONG InsertItem(int nItem, TCITEMA* pTabCtrlItem);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const;
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int nItem);
  int GetRowCount() const;
  BOOL GetItemRect(int nItem, LPRECT lpRect) const;
  // bLarger: the window rectangle for a display rectangle; otherwise the other way round.
  void AdjustRect(BOOL bLarger, LPRECT lpRect);
  // Owner-drawn tab controls override this; the parent's WM_DRAWITEM is reflected to it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
