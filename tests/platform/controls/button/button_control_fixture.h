// A parent window for standard-control tests, in virtual time: it records the notifications,
// owner-draw requests and colour requests of its children, answers colour requests with its own
// brush when given one, and drives the controls with injected mouse and keyboard input.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen_fixture.h"
#include "support/test_platform.h"

class ButtonControlTest : public platform_test::ScreenTest {
 protected:
  static constexpr char kParentClass[] = "ControlTestParent";
  static constexpr COLORREF kOwnerNormal = 0x0000A000;    // what the parent paints an owner-drawn
  static constexpr COLORREF kOwnerSelected = 0x000000C0;  // button with, by its ODS_SELECTED state

  struct Command {
    int id;
    WORD code;
    HWND control;
  };
  struct ColorRequest {
    UINT message;
    HWND control;
  };

  void SetUp() override {
    ScreenTest::SetUp();
    current_ = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ButtonControlTest::ParentProc;
    wc.lpszClassName = kParentClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassA(&wc), 0);
    parent_ = CreateWindowExA(0, kParentClass, "parent", WS_POPUP | WS_VISIBLE, 40, 40, 480, 360, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    monoFont_ = CreateFontA(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY,
                            0, "DejaVu Sans");
    test_platform::MouseMove(0, 0);
    Pump();
  }

  void TearDown() override {
    if (IsWindow(parent_)) DestroyWindow(parent_);
    Pump();
    EXPECT_TRUE(UnregisterClassA(kParentClass, nullptr));
    if (brush_) DeleteObject(brush_);
    DeleteObject(monoFont_);
    current_ = nullptr;
    ScreenTest::TearDown();
  }

  // A visible child of the parent, in the stock GUI font.
  HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 100) {
    HWND hwnd = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    if (hwnd) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return hwnd;
  }

  void MoveTo(HWND w, int x, int y) {
    const POINT p = OnScreen(w, x, y);
    test_platform::MouseMove(p.x, p.y);
    Pump();
  }
  void Button(bool down) {
    test_platform::MouseButton(VK_LBUTTON, down);
    Pump();
  }
  void Click(HWND w, int x, int y) {
    MoveTo(w, x, y);
    Button(true);
    Button(false);
  }
  void Key(BYTE vk, bool down) {
    test_platform::Key(vk, down);
    Pump();
  }

  // The screen pixel at a point of the window's client area.
  static COLORREF At(HWND w, int x, int y) {
    const POINT p = OnScreen(w, x, y);
    return ScreenAt(p.x, p.y);
  }
  // How many pixels of the window's client rectangle r have the colour.
  static int CountColor(HWND w, const RECT& r, COLORREF color) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(w, x, y) == color;
    return n;
  }

  // The bounding box of the pixels of r that have the colour (empty: none).
  static RECT InkBox(HWND w, const RECT& r, COLORREF ink) {
    RECT box{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (At(w, x, y) == ink)
          box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                     std::max<LONG>(box.bottom, y + 1)};
    return box.left < box.right ? box : RECT{0, 0, 0, 0};
  }

  // The screen pixels of the window's client area, row by row.
  static std::vector<COLORREF> ClientPixels(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    std::vector<COLORREF> out;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) out.push_back(At(w, x, y));
    return out;
  }

  // Pumps until the condition holds, a bounded number of times: on our platform the first pump
  // shows everything; under Wine a repaint can reach the screen a moment after it was drawn.
  bool PumpUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 100; ++i) {
      Pump();
      if (condition()) return true;
      if (!test_platform::OnOurPlatform()) Sleep(20);
    }
    return false;
  }

  // Whether the window shows something else after the change, once what it queued is delivered:
  // painted at once or through WM_PAINT, either way.
  bool Repaints(HWND w, const std::function<void()>& change) {
    Pump();
    const std::vector<COLORREF> before = ClientPixels(w);
    change();
    Pump();
    return ClientPixels(w) != before;
  }

  std::vector<Command> Clicks(HWND control) const {
    std::vector<Command> out;
    for (const Command& c : commands_)
      if (c.control == control && c.code == BN_CLICKED) out.push_back(c);
    return out;
  }

  // The parent answers colour requests with this brush (and, if set, this text colour on a
  // transparent background) instead of the default colours.
  void UseParentBrush(COLORREF color, COLORREF text = CLR_INVALID) {
    if (brush_) DeleteObject(brush_);
    brush_ = CreateSolidBrush(color);
    textColor_ = text;
  }

  HWND parent_ = nullptr;
  HFONT monoFont_ = nullptr;  // glyphs without anti-aliasing: every ink pixel has the text colour
  std::vector<Command> commands_;
  std::vector<DRAWITEMSTRUCT> drawItems_;
  std::vector<ColorRequest> colorRequests_;
  std::vector<POINT> parentPresses_;               // WM_LBUTTONDOWN that reached the parent
  std::function<void(const Command&)> onCommand_;  // runs inside the parent's WM_COMMAND

 private:
  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ButtonControlTest* self = current_;
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
      case WM_COMMAND: {
        const Command c{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)};
        self->commands_.push_back(c);
        if (self->onCommand_) self->onCommand_(c);
        return 0;
      }
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        self->drawItems_.push_back(*item);
        HBRUSH b = CreateSolidBrush((item->itemState & ODS_SELECTED) ? kOwnerSelected : kOwnerNormal);
        FillRect(item->hDC, &item->rcItem, b);
        DeleteObject(b);
        return TRUE;
      }
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORSTATIC:
        self->colorRequests_.push_back(ColorRequest{msg, reinterpret_cast<HWND>(lParam)});
        if (!self->brush_) break;
        if (self->textColor_ != CLR_INVALID) {
          SetTextColor(reinterpret_cast<HDC>(wParam), self->textColor_);
          SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        }
        return reinterpret_cast<LRESULT>(self->brush_);
      case WM_LBUTTONDOWN:
        self->parentPresses_.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

  static inline ButtonControlTest* current_ = nullptr;
  HBRUSH brush_ = nullptr;
  COLORREF textColor_ = CLR_INVALID;
};
