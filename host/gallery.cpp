/*
 * Shows a dialog built from a template in memory and runs it modally, in real time or driven by a
 * script. RunGallery settles the script or the display first, so that a faulty script or a missing
 * display ends the run before any dialog exists. It then constructs GalleryDialog, whose
 * constructor registers the template that creation finds by id. OnInitDialog binds the template's
 * items to member objects through DoDataExchange, gives them their looks and creates the controls
 * that the template does not hold.
 */
#include "host/gallery.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include "host/script.h"

namespace host {
namespace {

constexpr UINT kGalleryTemplate = 900;
// In pixels. The width must divide by 4, or MakeFacePicture's stripes leave columns unpainted.
constexpr WORD kFaceWidth = 32, kFaceHeight = 16;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;

// Positions in dialog units of the dialog's font.
const VpDialogItem kItems[] = {
    {"BUTTON", "CxButton", kGalleryGroupButtons, kChild | BS_GROUPBOX, 0, 4, 2, 332, 46},
    {"BUTTON", "Focused", kGalleryButtonFocused, kPush, 0, 226, 14, 48, 26},
    {"BUTTON", "Normal", kGalleryButtonNormal, kPush, 0, 10, 14, 48, 26},
    {"BUTTON", "Hover", kGalleryButtonHover, kPush, 0, 64, 14, 48, 26},
    {"BUTTON", "Pressed", kGalleryButtonPressed, kPush, 0, 118, 14, 48, 26},
    {"BUTTON", "Disabled", kGalleryButtonDisabled, kPush | WS_DISABLED, 0, 172, 14, 48, 26},
    {"BUTTON", "Two\nlines", kGalleryButtonTwoLines, kPush, 0, 280, 14, 48, 26},
    {"BUTTON", "CeqButton", kGalleryGroupEq, kChild | BS_GROUPBOX, 0, 4, 50, 180, 40},
    {"BUTTON", "", kGalleryEqBitmapFlat, kPush, 0, 10, 64, 38, 20},
    {"BUTTON", "", kGalleryEqBitmapFramed, kPush, 0, 54, 64, 38, 20},
    {"BUTTON", "Text", kGalleryEqTextFlat, kPush, 0, 98, 64, 38, 20},
    {"BUTTON", "Framed", kGalleryEqTextFramed, kPush, 0, 142, 64, 38, 20},
    {"BUTTON", "CxStatic", kGalleryGroupStatic, kChild | BS_GROUPBOX, 0, 190, 50, 146, 40},
    {"STATIC", "A label", kGalleryLabel, kChild, 0, 198, 68, 56, 10},
    {"STATIC", "Highlighted", kGalleryLabelHighlighted, kChild, 0, 264, 68, 64, 10},
    {"BUTTON", "Boxes, highlighted", kGalleryGroupHighlighted, kChild | BS_GROUPBOX, 0, 4, 92, 332, 30},
    {"BUTTON", "Check", kGalleryCheck, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 10, 104, 70, 12},
    {"BUTTON", "Highlighted", kGalleryCheckHighlighted, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 86, 104, 76, 12},
    {"BUTTON", "Radio", kGalleryRadio, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 170, 104, 70, 12},
    {"BUTTON", "Highlighted", kGalleryRadioHighlighted, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 0, 246, 104, 80, 12},
    {"BUTTON", "CxEdit: password, whole number, decimal", kGalleryGroupEdit, kChild | BS_GROUPBOX, 0, 4, 124, 332, 32},
    {"EDIT", "", kGalleryPassword, kChild | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, 10, 137, 80, 13},
    {"EDIT", "", kGalleryWhole, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 110, 137, 70, 13},
    {"EDIT", "", kGalleryDecimal, kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 210, 137, 70, 13},
};
// The items end at y = 124 + 32 = 156; the space below, down to 232, is for the controls of
// SetUpExtraControls.
const VpDialogTemplate kTemplate({WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_CENTER, 0, 0, 0,
                                  340, 232, "veilpane kit gallery", "DejaVu Sans", 9, sizeof kItems / sizeof kItems[0],
                                  kItems});

const char* const kFruit[] = {"Apple", "Banana", "Cherry", "Damson"};
// One text for each entry of m_pages, in the order of the tab names.
const char* const kPageTexts[] = {"The first page", "The second page", "The third page"};

// Set before the console handler is installed, since the handler runs on another thread and needs
// the target's id.
DWORD g_uiThread = 0;

// PostQuitMessage would reach only the calling thread, so WM_QUIT is posted to the UI thread by
// id. TRUE marks the event as handled, which keeps the default handler from ending the process.
BOOL WINAPI OnConsoleControl(DWORD) {
  PostThreadMessageA(g_uiThread, WM_QUIT, 0, 0);
  return TRUE;
}

void Fail(const std::string& problem) { std::fprintf(stderr, "veilpane-host: %s\n", problem.c_str()); }

// A variable that is set but empty counts as absent.
bool DisplayNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

// Mouse handling may have changed the flags since the last drawing, so both are overwritten before
// the base class reads them.
void GalleryLookButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  m_bHover = m_bFixedHover;
  m_bPressed = m_bFixedPressed;
  CxButton::DrawItem(lpDrawItemStruct);
}

BEGIN_MESSAGE_MAP(GalleryPage, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void GalleryPage::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, 0x00FFFFFF);
  // The parent is the tab control, which SetUpExtraControls gives the dialog's font. Without a
  // parent or a font the text appears in the DC's default font.
  CFont* font = GetParent() ? GetParent()->GetFont() : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  char text[64] = "";
  GetWindowText(text, sizeof text);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0x00000000);
  // DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX draws an ampersand as it is.
  dc.DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old) dc.SelectObject(old);
}

GalleryDialog::GalleryDialog() : CxDialog(kGalleryTemplate, nullptr) {
  // Registered here because both Open and DoModal look the template up by its id when they create
  // the window.
  VpAddResource(GetModuleHandleA(nullptr), RT_DIALOG, MAKEINTRESOURCEA(kGalleryTemplate), kTemplate.Get(),
                kTemplate.Size());
}

GalleryDialog::~GalleryDialog() {
  // The window must go while the control objects and the bitmap are still alive, as members are
  // destroyed after this body. After DoModal the handle is already null; this serves a dialog
  // opened with Open.
  if (m_hWnd) DestroyWindow();
}

BOOL GalleryDialog::Open(CWnd* pParentWnd) { return Create(kGalleryTemplate, pParentWnd); }

// The first exchange subclasses each template item to its member, so every id here must appear in
// kItems. The tab, its pages and the combo boxes are missing because their objects create their
// own windows.
void GalleryDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, kGalleryButtonNormal, m_btnNormal);
  DDX_Control(pDX, kGalleryButtonHover, m_btnHover);
  DDX_Control(pDX, kGalleryButtonPressed, m_btnPressed);
  DDX_Control(pDX, kGalleryButtonDisabled, m_btnDisabled);
  DDX_Control(pDX, kGalleryButtonFocused, m_btnFocused);
  DDX_Control(pDX, kGalleryButtonTwoLines, m_btnTwoLines);
  DDX_Control(pDX, kGalleryEqBitmapFlat, m_eqBitmapFlat);
  DDX_Control(pDX, kGalleryEqBitmapFramed, m_eqBitmapFramed);
  DDX_Control(pDX, kGalleryEqTextFlat, m_eqTextFlat);
  DDX_Control(pDX, kGalleryEqTextFramed, m_eqTextFramed);
  DDX_Control(pDX, kGalleryLabel, m_stLabel);
  DDX_Control(pDX, kGalleryLabelHighlighted, m_stHighlighted);
  DDX_Control(pDX, kGalleryCheck, m_chkPlain);
  DDX_Control(pDX, kGalleryCheckHighlighted, m_chkHighlighted);
  DDX_Control(pDX, kGalleryRadio, m_rdoPlain);
  DDX_Control(pDX, kGalleryRadioHighlighted, m_rdoHighlighted);
  DDX_Control(pDX, kGalleryGroupHighlighted, m_grpHighlighted);
  DDX_Control(pDX, kGalleryGroupButtons, m_grpButtons);
  DDX_Control(pDX, kGalleryGroupEq, m_grpEq);
  DDX_Control(pDX, kGalleryGroupStatic, m_grpStatic);
  DDX_Control(pDX, kGalleryGroupEdit, m_grpEdit);
  DDX_Control(pDX, kGalleryPassword, m_edPassword);
  DDX_Control(pDX, kGalleryWhole, m_edWhole);
  DDX_Control(pDX, kGalleryDecimal, m_edDecimal);
}

// Needs the dialog's window, since the scale depends on its font. Units(4, 160, 160, 68) first
// becomes the corners (4, 160, 164, 228); with base units of 8 by 16 pixels that maps to (8, 320,
// 328, 456).
CRect GalleryDialog::Units(int x, int y, int cx, int cy) {
  CRect r(x, y, x + cx, y + cy);
  ::MapDialogRect(m_hWnd, &r);
  return r;
}

// Stripes of four colours, which the buttons put on their faces with SRCAND.
void GalleryDialog::MakeFacePicture() {
  // The bitmap is made compatible with this DC and not with the memory DC, which starts with a
  // monochrome bitmap and would yield another one.
  CClientDC screen(this);
  if (!m_bmpFace.CreateCompatibleBitmap(&screen, kFaceWidth, kFaceHeight)) return;
  CDC dc;
  if (!dc.CreateCompatibleDC(&screen)) return;
  CBitmap* old = dc.SelectObject(&m_bmpFace);
  // A COLORREF is 0x00BBGGRR, so the first stripe has red D0, green 50 and blue 30.
  const COLORREF stripes[] = {0x003050D0, 0x0030B0F0, 0x0040C060, 0x00D08030};
  // Stripe 2 starts at 2 * 32 / 4 = 16 and is 8 pixels wide.
  for (int i = 0; i < 4; ++i) dc.FillSolidRect(i * kFaceWidth / 4, 0, kFaceWidth / 4, kFaceHeight, stripes[i]);
  // A white band over rows 7 and 8; ANDing with white leaves the button's face unchanged there.
  dc.FillSolidRect(0, kFaceHeight / 2 - 1, kFaceWidth, 2, 0x00FFFFFF);
  // Deselected before the memory DC goes, so that the bitmap is free to be selected elsewhere.
  dc.SelectObject(old);
}

void GalleryDialog::SetUpExtraControls() {
  // Controls created in code do not inherit the dialog's font as template items do, so each gets
  // it explicitly.
  CFont* font = GetFont();
  m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, Units(4, 160, 160, 68), this, kGalleryTab);
  m_tab.SetFont(font);
  for (int i = 0; i < 3; ++i) {
    static const char* const names[] = {"First", "Second", "Third"};
    m_tab.InsertItem(i, names[i]);
    // Only the first page starts visible, matching the first tab. The tab control is the parent,
    // which is where OnPaint looks for the font.
    m_pages[i].CreateEx(0, nullptr, kPageTexts[i], WS_CHILD | (i == 0 ? WS_VISIBLE : 0), CRect(0, 0, 10, 10), &m_tab,
                        0);
    m_tab.AddPage(i, &m_pages[i]);
  }
  struct Combo {
    CxComboBox* box;
    DWORD type;
    UINT id;
    int x;
  } combos[] = {{&m_cbSimple, CBS_SIMPLE, kGalleryComboSimple, 170},
                {&m_cbDropDown, CBS_DROPDOWN, kGalleryComboDropDown, 226},
                {&m_cbDropDownList, CBS_DROPDOWNLIST, kGalleryComboDropDownList, 282}};
  for (const Combo& c : combos) {
    // For the two drop-down types the height of 68 includes the opened list. The boxes are 52 wide
    // and start 56 units apart, which leaves gaps of 4.
    c.box->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | c.type, Units(c.x, 160, 52, 68), this, c.id);
    c.box->SetFont(font);
    for (const char* fruit : kFruit) c.box->AddString(fruit);
    // Index 1 is "Banana".
    c.box->SetCurSel(1);
  }
}

BOOL GalleryDialog::OnInitDialog() {
  // Must come first: it runs the data exchange, and the code below needs the members to have
  // windows.
  CxDialog::OnInitDialog();
  MakeFacePicture();
  const auto hFace = static_cast<HBITMAP>(m_bmpFace.GetSafeHandle());
  // The order carries meaning for the loop: even indexes are flat, odd ones framed, and the first
  // two get the picture. Index 1 is thus framed with a bitmap, index 2 flat with text.
  CeqButton* eqs[] = {&m_eqBitmapFlat, &m_eqBitmapFramed, &m_eqTextFlat, &m_eqTextFramed};
  for (int i = 0; i < 4; ++i) {
    // The template creates these as plain push buttons; only the owner-draw style makes the dialog
    // receive drawing requests for them.
    eqs[i]->SendMessage(BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    eqs[i]->SetFlat(i % 2 == 0 ? 1 : 0);
    if (i < 2) eqs[i]->SetBitmap(hFace, kFaceWidth, kFaceHeight);
  }
  m_stHighlighted.m_bHover = TRUE;
  m_chkHighlighted.m_bHover = TRUE;
  m_rdoHighlighted.m_bHover = TRUE;
  m_grpHighlighted.m_bHover = TRUE;
  m_chkPlain.SetCheck(BST_CHECKED);
  m_rdoHighlighted.SetCheck(BST_CHECKED);

  m_edPassword.SetWindowText("secret");
  m_edWhole.SetRange(0, 100);
  m_edWhole.SetWindowText("42");
  m_edWhole.CreateSpin(kGalleryWholeSpin);
  m_edDecimal.SetFloat(TRUE);
  m_edDecimal.SetRange(0, 10);
  m_edDecimal.SetStep(0.25);
  m_edDecimal.SetWindowText("2.50");
  m_edDecimal.CreateSpin(kGalleryDecimalSpin);

  SetUpExtraControls();
  GotoDlgCtrl(&m_btnFocused);
  return FALSE;  // the focus is set
}

int RunGallery(const HostOptions& options) {
  g_uiThread = GetCurrentThreadId();
  VpSetInputThread(g_uiThread);
  std::unique_ptr<ScriptRunner> runner;
  if (!options.scriptPath.empty()) {
    std::string text, error;
    std::vector<ScriptStep> steps;
    if (!ReadScriptFile(options.scriptPath, text, error)) {
      Fail(error);
      return 1;
    }
    // The callback is empty because the gallery has no plug-in to start.
    if (!ParseScript(text, BasicScriptVerbs([](long) {}), steps, error)) {
      Fail(options.scriptPath + ": " + error);
      return 1;
    }
    runner = std::make_unique<ScriptRunner>(std::move(steps));
    // Switched before the runner is installed and the dialog created, so the whole scripted run
    // sees virtual time.
    VpUseVirtualClock(options.startTick);
  } else if (options.display == DisplayChoice::kSdl) {
    // A script takes precedence over the display option. kHeadless matches no branch and goes on
    // without opening a window.
    if (!VpUseSdlDisplay("veilpane kit gallery")) {
      Fail("--display sdl: no display to open a window on");
      return 1;
    }
  } else if (options.display == DisplayChoice::kAuto) {
    // The environment is checked first, so SDL is not tried when no display is named.
    if (!DisplayNamed() || !VpUseSdlDisplay("veilpane kit gallery")) {
      Fail("no display to open a window on; --display headless runs without one");
      return 1;
    }
  }
  if (runner) {
    // Has to happen before DoModal, which does not return until the dialog ends.
    runner->Install();
  } else {
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
  }
  {
    // Ends with the close command (the window's close box) or WM_QUIT (the script's end, Ctrl+C,
    // the desktop window closed).
    GalleryDialog gallery;
    // The result is ignored: closing the gallery is success, and only a failed script changes the
    // exit code below.
    gallery.DoModal();
  }
  if (runner && !runner->failure().empty()) {
    Fail(options.scriptPath + ": " + runner->failure());
    return 1;
  }
  return 0;
}

}  // namespace host
