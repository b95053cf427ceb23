// CxTabCtrl: a tab control that lays its page windows over its page area whenever it is resized,
// fills its background in one colour, and, when it creates its window itself, draws its tabs flat
// in a smaller copy of its font and shows the selected tab's page.
#pragma once

#include "afxcmn.h"

class CxTabCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(CxTabCtrl)

 public:
  static constexpr int kMaxPages = 32;

  CxTabCtrl();

  // Puts pPage in slot nSlot (0 to 31; slot i is the page of tab i) and, when its window exists,
  // lays it out at once. The page is a child window of the tab control; the caller keeps the
  // object and must call RemovePage before deleting it (a destroyed window is merely skipped).
  // FALSE for a slot out of range or a null page.
  BOOL AddPage(int nSlot, CWnd* pPage);
  // Empties the slot; the control never touches that page again.
  void RemovePage(int nSlot);
  // The page in the slot, or null.
  CWnd* GetPage(int nSlot) const;

  // The colour of the background; the dialog background by default.
  void SetBkColor(COLORREF crBk);
  COLORREF GetBkColor() const { return m_crBk; }

  // A flat tab with its text, the selected one lighter and bold (TCS_OWNERDRAWFIXED).
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  CWnd* m_pPages[kMaxPages];
  COLORREF m_crBk;
  CFont m_font;  // the control's font with a cell height of 12, made at creation

  // Owner-drawn tabs and the small font.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // Every page to the page area.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  // On TCN_SELCHANGE, shows the selected tab's page and hides the others; the parent still gets
  // the notification.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  DECLARE_MESSAGE_MAP()

 private:
  void LayOutPages();
  void ShowSelectedPage();
};
