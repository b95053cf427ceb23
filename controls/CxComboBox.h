// CxComboBox: a combo box that, when it creates its window itself, takes its edit window over with
// a window object of its own and draws and measures its items itself in the dialog's font.
#pragma once

#include "afxwin.h"

class CxComboBox : public CComboBox {
  DECLARE_DYNAMIC(CxComboBox)

 public:
  CxComboBox() = default;
  // Gives the edit window back before the object goes.
  ~CxComboBox() override;

  // The item's text in the parent's font, selected items in the system highlight colours.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // A line of the parent's font.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 protected:
  CWnd m_edit;  // the edit window of a CBS_SIMPLE or CBS_DROPDOWN combo box, from creation on

  // Owner-drawn items that keep their texts, from the start, so that the list is owner-drawn too.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Takes the edit window over; no sorting, owner-drawn items of their own heights.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  // Gives the edit window back while both still exist.
  afx_msg void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  // The parent's font (the dialog's), or null.
  HFONT ParentFont() const;
};
