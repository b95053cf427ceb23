// The kit's controls as the unlock dialog shows them, drawn by the platform's GDI: a modeless
// CxDialog on the host's template 147 with its prompt (CxStatic), password box (CxEdit), keyboard
// button (CeqButton with bitmap 232) and OK button (CxButton). With VEILPANE_PICTURE_DIR set, each
// picture goes there as <control>.bmp, with the rectangle of its text in <control>.txt, for the
// comparison between platforms (kit_pictures_compare_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "controls/CeqButton.h"
#include "controls/CxButton.h"
#include "controls/CxDialog.h"
#include "controls/CxEdit.h"
#include "controls/CxStatic.h"
#include "host/host_platform.h"
#include "host/resources.h"
#include "support/window_picture.h"

namespace {

using testing_support::WindowPicture;

constexpr char kPrompt[] = "\xCA\xE4\xC8\xEB\xBD\xE2\xC6\xC1\xC3\xDC\xC2\xEB";  // "输入解屏密码"
constexpr COLORREF kBackground = 0x00F5F3F0;

class PictureDlg : public CxDialog {
 public:
  PictureDlg() : CxDialog(host::kUnlockDialogId, nullptr) {}
  ~PictureDlg() override {
    if (m_hWnd) DestroyWindow();
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, host::kUnlockPromptId, m_stPrompt);
    DDX_Control(pDX, host::kUnlockKeyboardId, m_btnKeyboard);
    DDX_Control(pDX, host::kUnlockOkId, m_btnOK);
    DDX_Control(pDX, host::kUnlockPasswordId, m_edPassword);
  }

  BOOL OnInitDialog() override {
    CxDialog::OnInitDialog();
    m_btnKeyboard.SendMessage(BM_SETSTYLE, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, TRUE);
    m_btnKeyboard.SetFlat(0);
    m_bmpKeyboard.Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(host::kKeyboardBitmapId)));
    m_btnKeyboard.SetBitmap(static_cast<HBITMAP>(m_bmpKeyboard.GetSafeHandle()), host::kKeyboardBitmapWidth,
                            host::kKeyboardBitmapHeight);
    m_stPrompt.SetWindowText(kPrompt);
    return TRUE;
  }

 private:
  CxStatic m_stPrompt;
  CeqButton m_btnKeyboard;
  CxButton m_btnOK;
  CxEdit m_edPassword;
  CBitmap m_bmpKeyboard;
};

// Where the control's text is drawn: its extent in its font, left and top in a static, centred in
// a button; empty without text.
RECT TextRect(HWND control, bool centred) {
  char text[256] = {};
  GetWindowTextA(control, text, sizeof text);
  RECT client{}, extent{0, 0, 0, 0};
  GetClientRect(control, &client);
  if (!text[0]) return extent;
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
  DrawTextA(dc, text, -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  if (!centred) return extent;
  const LONG w = extent.right, h = extent.bottom;
  return RECT{(client.right - w) / 2, (client.bottom - h) / 2, (client.right + w + 1) / 2, (client.bottom + h + 1) / 2};
}

TEST(KitPicturesTest, UnlockDialogsControlsDrawTheirPictures) {
  ASSERT_TRUE(host::ProvideHostResources(GetModuleHandleA(nullptr)));
  PictureDlg dialog;
  ASSERT_TRUE(dialog.Create(host::kUnlockDialogId, nullptr));
  dialog.ShowWindow(SW_SHOWNA);
  dialog.UpdateWindow();
  MSG msg;
  for (int i = 0; i < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ::RedrawWindow(dialog.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  HideCaret(nullptr);

  const char* dir = std::getenv("VEILPANE_PICTURE_DIR");
  const struct {
    const char* name;
    int id;        // 0: the dialog itself
    bool text;     // draws its window text
    bool centred;  // in the middle, as a button does
    bool empty;    // one colour: the empty password box's client area
  } controls[] = {{"dialog", 0, false, false, false},
                  {"prompt", host::kUnlockPromptId, true, false, false},
                  {"password", host::kUnlockPasswordId, false, false, true},
                  {"keyboard", host::kUnlockKeyboardId, false, true, false},  // shows bitmap 232
                  {"ok", host::kUnlockOkId, true, true, false}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    HWND window = c.id ? ::GetDlgItem(dialog.m_hWnd, c.id) : dialog.m_hWnd;
    ASSERT_NE(window, nullptr);
    WindowPicture picture;
    ASSERT_TRUE(picture.Capture(window));
    const std::set<uint32_t> colours(picture.pixels.begin(), picture.pixels.end());
    EXPECT_EQ(colours.size() == 1, c.empty) << colours.size() << " colours";
    if (c.id == 0) {
      EXPECT_EQ(picture.pixels[0], (kBackground & 0xFF) << 16 | (kBackground & 0xFF00) | kBackground >> 16);
    }
    if (!dir) continue;
    const std::string base = std::string(dir) + "/" + c.name;
    EXPECT_TRUE(picture.WriteBmp(base + ".bmp"));
    const RECT text = c.text ? TextRect(window, c.centred) : RECT{0, 0, 0, 0};
    std::ofstream(base + ".txt") << text.left << " " << text.top << " " << text.right << " " << text.bottom << "\n";
  }
}

}  // namespace
