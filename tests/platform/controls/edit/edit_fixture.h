// Edit controls in a recording parent, in virtual time: the parent logs the notifications and
// colour requests of its children and may answer the colour requests with a brush of its own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen_fixture.h"
#include "support/test_platform.h"

// Where Wine 8 departs from Windows in every edit control of a code page 936 system (the
// documentation counts an ANSI edit control's positions and limits in bytes).
constexpr char kWineCountsCharacters[] =
    "Wine 8's ANSI edit control on code page 936 counts characters, not bytes, and takes a lead byte and its trail "
    "byte sent as two WM_CHAR for two characters";

class EditTest : public platform_test::ScreenTest {
 protected:
  static constexpr char kParentClass[] = "EditTestParent";
  enum Mods { kNone = 0, kShift = 1, kCtrl = 2 };

  struct Event {
    HWND from;
    bool command;  // a notification code of WM_COMMAND, or else a WM_CTLCOLORxxx message
    UINT what;
  };

  void SetUp() override {
    ScreenTest::SetUp();
    current_ = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &EditTest::ParentProc;
    wc.lpszClassName = kParentClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    ASSERT_NE(RegisterClassA(&wc), 0);
    parent_ = CreateWindowExA(0, kParentClass, "", WS_POPUP | WS_VISIBLE, 40, 40, 520, 360, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(parent_, nullptr);
    Pump();
  }

  void TearDown() override {
    DestroyWindow(parent_);
    Pump();
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    EXPECT_TRUE(UnregisterClassA(kParentClass, nullptr));
    if (brush_) DeleteObject(brush_);
    current_ = nullptr;
    ScreenTest::TearDown();
  }

  HWND CreateEdit(const char* text, DWORD style = 0, int x = 10, int y = 10, int w = 200, int h = 24, int id = 100) {
    return CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
  }

  void Press(BYTE vk, int mods = kNone) {
    if (mods & kShift) test_platform::Key(VK_SHIFT, true);
    if (mods & kCtrl) test_platform::Key(VK_CONTROL, true);
    test_platform::Key(vk, true);
    test_platform::Key(vk, false);
    if (mods & kCtrl) test_platform::Key(VK_CONTROL, false);
    if (mods & kShift) test_platform::Key(VK_SHIFT, false);
    Pump();
  }

  void Type(const char* gbk) {
    test_platform::Text(gbk);
    Pump();
  }

  // The client x of the boundary before character index `pos` of the edit's text.
  int XOf(HWND edit, int pos) {
    const LRESULT r = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(pos), 0);
    return GET_X_LPARAM(r);
  }

  // A press and release at a client point; far enough in time from the last one not to be a
  // double click.
  void Click(HWND w, int x, int y, int mods = kNone) {
    Clock().Advance(GetDoubleClickTime() + 1);
    const POINT p = OnScreen(w, x, y);
    test_platform::MouseMove(p.x, p.y);
    if (mods & kShift) test_platform::Key(VK_SHIFT, true);
    test_platform::MouseButton(VK_LBUTTON, true);
    test_platform::MouseButton(VK_LBUTTON, false);
    if (mods & kShift) test_platform::Key(VK_SHIFT, false);
    Pump();
  }

  static std::string TextOf(HWND w) {
    std::string s(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(w, s.data(), static_cast<int>(s.size()))));
    return s;
  }

  static std::pair<DWORD, DWORD> SelOf(HWND w) {
    DWORD start = 0, end = 0;
    SendMessageA(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  std::vector<UINT> NotificationsOf(HWND from) {
    std::vector<UINT> out;
    for (const Event& e : events_)
      if (e.from == from && e.command) out.push_back(e.what);
    return out;
  }

  std::vector<UINT> ColorRequestsOf(HWND from) {
    std::vector<UINT> out;
    for (const Event& e : events_)
      if (e.from == from && !e.command) out.push_back(e.what);
    return out;
  }

  // From now on the parent answers colour requests with a solid brush of this colour.
  void AnswerColors(COLORREF back, COLORREF text) {
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(back);
    back_ = back;
    text_ = text;
  }

  static std::string ClipboardText() {
    std::string s;
    if (!OpenClipboard(nullptr)) return "<busy>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
      s = static_cast<const char*>(GlobalLock(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return s;
  }

  static void PutOnClipboard(const char* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const size_t n = strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    CloseClipboard();
  }

  // The pixels of a window's client area on the screen, row by row.
  static std::vector<COLORREF> ClientPixels(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    std::vector<COLORREF> out;
    HDC screen = GetDC(nullptr);
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) out.push_back(GetPixel(screen, o.x + x, o.y + y));
    ReleaseDC(nullptr, screen);
    return out;
  }

  HWND parent_ = nullptr;
  std::vector<Event> events_;
  std::vector<std::string> textAtNotification_;  // the edit's text at each EN_UPDATE and EN_CHANGE
  std::vector<BOOL> pendingPaintAtChange_;       // whether the edit still had to paint, at EN_CHANGE

 private:
  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditTest* self = current_;
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_COMMAND && lParam) {
      HWND from = reinterpret_cast<HWND>(lParam);
      const UINT code = HIWORD(wParam);
      self->events_.push_back(Event{from, true, code});
      if (code == EN_UPDATE || code == EN_CHANGE) self->textAtNotification_.push_back(TextOf(from));
      if (code == EN_CHANGE) {
        RECT r;
        self->pendingPaintAtChange_.push_back(GetUpdateRect(from, &r, FALSE));
      }
      return 0;
    }
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
      self->events_.push_back(Event{reinterpret_cast<HWND>(lParam), false, msg});
      if (self->brush_) {
        SetTextColor(reinterpret_cast<HDC>(wParam), self->text_);
        SetBkColor(reinterpret_cast<HDC>(wParam), self->back_);
        return reinterpret_cast<LRESULT>(self->brush_);
      }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

  static inline EditTest* current_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF back_ = 0, text_ = 0;
};
