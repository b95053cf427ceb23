// A dialog-like parent window for the up-down, tab and combo box tests: it logs what its
// controls tell it (WM_COMMAND codes, WM_NOTIFY, scroll requests, owner-draw requests) in a
// readable form, in virtual time, and checks that every window and GDI object goes at the end.
#pragma once

#include <gtest/gtest.h>
#include <vpplatform.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen_fixture.h"
#include "support/test_output.h"

using Log = std::vector<std::string>;

class ComplexControlTest : public platform_test::ScreenTest {
 protected:
  static constexpr char kParentClass[] = "ControlTestParent";

  void SetUp() override {
    ScreenTest::SetUp();
    current_ = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ComplexControlTest::ParentProc;
    wc.lpszClassName = kParentClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    ASSERT_NE(RegisterClassA(&wc), 0);
    parent_ = CreateWindowExA(0, kParentClass, "parent", WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    Pump();
  }

  void TearDown() override {
    DestroyWindow(parent_);
    Pump();
    EXPECT_TRUE(UnregisterClassA(kParentClass, nullptr));
    current_ = nullptr;
    ScreenTest::TearDown();
  }

  HWND Child(const char* cls, DWORD style, int x, int y, int w, int h, int id, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  void MoveTo(POINT p) {
    VpInjectMouseMove(p.x, p.y);
    Pump();
  }
  void Button(bool down) {
    VpInjectMouseButton(VK_LBUTTON, down);
    Pump();
  }
  void Click(POINT p) {
    MoveTo(p);
    Button(true);
    Button(false);
  }
  void Key(BYTE vk, std::initializer_list<BYTE> held = {}) {
    for (BYTE h : held) VpInjectKey(h, 0, TRUE);
    VpInjectKey(vk, 0, TRUE);
    VpInjectKey(vk, 0, FALSE);
    for (BYTE h : held) VpInjectKey(h, 0, FALSE);
    Pump();
  }

  Log Take() {
    Log out;
    out.swap(log_);
    return out;
  }

  void Snapshot(const char* name) {
    Pump();
    const std::string path = testing_support::TestOutputPath(name);
    EXPECT_TRUE(VpWriteScreenPng(path.c_str()));
    std::printf("snapshot: %s\n", path.c_str());
  }

  HWND parent_ = nullptr;
  LRESULT notifyResult_ = 0;  // what WM_NOTIFY answers (non-zero refuses UDN_DELTAPOS, TCN_SELCHANGING)
  UINT measureHeight_ = 0;    // what WM_MEASUREITEM answers, plus the item's index; 0: leave it
  std::vector<DRAWITEMSTRUCT> drawn_;
  std::vector<MEASUREITEMSTRUCT> measured_;
  std::vector<MSG> colorRequests_;  // WM_CTLCOLOREDIT and WM_CTLCOLORLISTBOX, answered by default
  std::function<void(UINT code)> onCommand_;

 private:
  static std::string CommandName(WORD code) {
    static const char* names[] = {"CBN_0",         "CBN_SELCHANGE",  "CBN_DBLCLK",      "CBN_SETFOCUS",
                                  "CBN_KILLFOCUS", "CBN_EDITCHANGE", "CBN_EDITUPDATE",  "CBN_DROPDOWN",
                                  "CBN_CLOSEUP",   "CBN_SELENDOK",   "CBN_SELENDCANCEL"};
    return code < sizeof names / sizeof *names ? names[code] : std::to_string(code);
  }

  static std::string NotifyName(const NMHDR* h) {
    if (h->code == UDN_DELTAPOS) {
      auto* ud = reinterpret_cast<const NMUPDOWN*>(h);
      return "UDN_DELTAPOS " + std::to_string(ud->iPos) + " " + std::to_string(ud->iDelta);
    }
    if (h->code == TCN_SELCHANGING) return "TCN_SELCHANGING";
    if (h->code == TCN_SELCHANGE) return "TCN_SELCHANGE";
    return "WM_NOTIFY " + std::to_string(static_cast<int>(h->code));
  }

  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComplexControlTest* self = current_;
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
      case WM_COMMAND:
        self->log_.push_back(CommandName(HIWORD(wParam)));
        if (self->onCommand_) self->onCommand_(HIWORD(wParam));
        return 0;
      case WM_NOTIFY:
        self->log_.push_back(NotifyName(reinterpret_cast<const NMHDR*>(lParam)));
        return self->notifyResult_;
      case WM_VSCROLL:
      case WM_HSCROLL:
        self->log_.push_back(std::string(msg == WM_VSCROLL ? "VSCROLL " : "HSCROLL ") +
                             (LOWORD(wParam) == SB_ENDSCROLL
                                  ? "SB_ENDSCROLL"
                                  : "SB_THUMBPOSITION " + std::to_string(static_cast<short>(HIWORD(wParam)))));
        return 0;
      case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        self->measured_.push_back(*mis);
        if (self->measureHeight_)
          mis->itemHeight = self->measureHeight_ + (mis->itemID == static_cast<UINT>(-1) ? 0 : mis->itemID);
        return TRUE;
      }
      case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        self->drawn_.push_back(*dis);
        HBRUSH brush = CreateSolidBrush(dis->itemState & ODS_SELECTED ? RGB(0, 128, 0) : RGB(255, 255, 160));
        FillRect(dis->hDC, &dis->rcItem, brush);
        DeleteObject(brush);
        return TRUE;
      }
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
        self->colorRequests_.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
        return DefWindowProcA(hwnd, msg, wParam, lParam);
      default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
  }

  static inline ComplexControlTest* current_ = nullptr;
  Log log_;
};
