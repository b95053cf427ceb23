// MFC-shaped dialogs and the standard control wrappers: CDialog with its modal loop and data
// exchange (DDX_Control binds a template control to a CWnd object), CButton, CStatic, CEdit
// and CComboBox.
#pragma once

#include "afxdllx.h"
#include "afxwin_wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  // The control with the id; throws a CNotSupportedException when the dialog has none.
  HWND PrepareCtrl(int nIDC);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl;
};

// Subclasses the dialog's control nIDC with rControl (once): its messages then go through
// rControl's message map. A missing control or one that cannot be subclassed throws a
// CNotSupportedException.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
 protected:
  using CWnd::Create;  // out of callers' reach: the class's own Create takes its place

  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Runs the dialog modally: its owner (the parent's top-level window, or the main window) is
  // disabled until it ends. The result of EndDialog, or -1 when the dialog could not be made.
  virtual INT_PTR DoModal();
  // A modeless dialog.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  BOOL CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);

  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  virtual BOOL OnInitDialog();
  // Called before OnInitDialog, while the dialog's controls exist but are not bound yet.
  virtual void PreInitDialog();

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* pDX);

  // The window that owns the modal dialog (disabled while it runs).
  HWND PreModal();
  void PostModal();
  BOOL CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  LPCSTR m_lpszTemplateName;
  CWnd* m_pParentWnd;

  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CButton : public CWnd {
 protected:
  using CWnd::Create;  // out of callers' reach: the class's own Create takes its place

  DECLARE_DYNAMIC(CButton)

 public:
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetCheck() const;
  void SetCheck(int nCheck);
  UINT GetState() const;
  void SetState(BOOL bHighlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
  // Owner-drawn buttons override this; the parent's WM_DRAWITEM is reflected to it.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CStatic : public CWnd {
 protected:
  using CWnd::Create;  // out of callers' reach: the class's own Create takes its place

  DECLARE_DYNAMIC(CStatic)

 public:
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
  HBITMAP SetBitmap(HBITMAP hBitmap);
  HBITMAP GetBitmap() const;
};

class CEdit : public CWnd {
 protected:
  using CWnd::Create;  // out of callers' reach: the class's own Create takes its place

  DECLARE_DYNAMIC(CEdit)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  DWORD GetSel() const;
  void GetSel(int& nStartChar, int& nEndChar) const;
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE);
  void LimitText(int nChars = 0);
  UINT GetLimitText() const;
  void SetPasswordChar(char ch);
  char GetPasswordChar() const;
  BOOL SetReadOnly(BOOL bReadOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL bModified = TRUE);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};

class CComboBox : public CWnd {
 protected:
  using CWnd::Create;  // out of callers' reach: the class's own Create takes its place

  DECLARE_DYNAMIC(CComboBox)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int AddString(LPCSTR lpszString);
  int InsertString(int nIndex, LPCSTR lpszString);
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  int GetLBText(int nIndex, LPSTR lpszText) const;
  int GetLBTextLen(int nIndex) const;
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCSTR lpszString);
  void ShowDropDown(BOOL bShowIt = TRUE);
  BOOL GetDroppedState() const;
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetItemHeight(int nIndex) const;
  BOOL LimitText(int nMaxChars);
  // Owner-drawn combo boxes override these; the parent's WM_DRAWITEM and WM_MEASUREITEM are
  // reflected to them.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
