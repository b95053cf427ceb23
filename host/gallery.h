// The kit gallery (veilpane-host --gallery): one CxDialog that shows every control of the kit in
// every look, from a dialog template built in memory, for the eye and for the snapshot of a
// scripted run.
#pragma once

#include "controls/CeqButton.h"
#include "controls/CxButton.h"
#include "controls/CxComboBox.h"
#include "controls/CxDialog.h"
#include "controls/CxEdit.h"
#include "controls/CxStatic.h"
#include "controls/CxTabCtrl.h"
#include "host/host_run.h"

namespace host {

// The ids of the gallery's controls.
enum GalleryId : UINT {
  kGalleryButtonNormal = 2001,
  kGalleryButtonHover,
  kGalleryButtonPressed,
  kGalleryButtonDisabled,
  kGalleryButtonFocused,
  kGalleryButtonTwoLines,
  kGalleryEqBitmapFlat = 2011,
  kGalleryEqBitmapFramed,
  kGalleryEqTextFlat,
  kGalleryEqTextFramed,
  kGalleryLabel = 2021,
  kGalleryLabelHighlighted,
  kGalleryCheck = 2031,
  kGalleryCheckHighlighted,
  kGalleryRadio,
  kGalleryRadioHighlighted,
  kGalleryGroupHighlighted,
  kGalleryGroupButtons,
  kGalleryGroupEq,
  kGalleryGroupStatic,
  kGalleryGroupEdit,
  kGalleryPassword = 2041,
  kGalleryWhole,
  kGalleryWholeSpin,
  kGalleryDecimal,
  kGalleryDecimalSpin,
  kGalleryTab = 2051,
  kGalleryComboSimple = 2061,
  kGalleryComboDropDown,
  kGalleryComboDropDownList,
};

// A CxButton that always shows one look, whatever the mouse does.
class GalleryLookButton : public CxButton {
 public:
  GalleryLookButton(BOOL bHover, BOOL bPressed) : m_bFixedHover(bHover), m_bFixedPressed(bPressed) {}
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 private:
  BOOL m_bFixedHover, m_bFixedPressed;
};

// Labels and boxes whose highlight shows in a colour of its own.
template <class Base>
class GalleryTinted : public Base {
 public:
  GalleryTinted() { this->m_crHover = 0x00C05000; }
};

// A tab page: white, with its text in the middle in its parent's font.
class GalleryPage : public CWnd {
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class GalleryDialog : public CxDialog {
 public:
  GalleryDialog();
  ~GalleryDialog() override;

  // Modeless, for tests and benchmarks.
  BOOL Open(CWnd* pParentWnd = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  CBitmap m_bmpFace;  // the CeqButtons' picture; outlives them
  GalleryLookButton m_btnNormal{FALSE, FALSE}, m_btnHover{TRUE, FALSE}, m_btnPressed{FALSE, TRUE};
  CxButton m_btnDisabled, m_btnFocused, m_btnTwoLines;
  CeqButton m_eqBitmapFlat, m_eqBitmapFramed, m_eqTextFlat, m_eqTextFramed;
  CxStatic m_stLabel;
  GalleryTinted<CxStatic> m_stHighlighted;
  GalleryTinted<CxCheckBox> m_chkPlain, m_chkHighlighted;
  GalleryTinted<CxRadioBox> m_rdoPlain, m_rdoHighlighted;
  GalleryTinted<CxStaticGroup> m_grpHighlighted;
  CxStaticGroup m_grpButtons, m_grpEq, m_grpStatic, m_grpEdit;
  CxEdit m_edPassword, m_edWhole, m_edDecimal;
  CxTabCtrl m_tab;
  GalleryPage m_pages[3];
  CxComboBox m_cbSimple, m_cbDropDown, m_cbDropDownList;

 private:
  // A control's rectangle in pixels from dialog units.
  CRect Units(int x, int y, int cx, int cy);
  void MakeFacePicture();
  void SetUpExtraControls();
};

// Shows the gallery modally: in real time in the window or headless as the options choose, or
// headless in virtual time from options.scriptPath. The process exit code; problems on stderr.
int RunGallery(const HostOptions& options);

}  // namespace host
