// Windows of a recording class for tests: each window's procedure logs the messages it gets (by
// the window's name) and paints its client area in its own colour.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/screen_fixture.h"

// Gives tests windows that can be told apart by name in a message log. Create leaves the name and
// colour in pending fields, because the handle is first seen when WM_NCCREATE arrives inside
// CreateWindowExA; Proc then files both under that handle. Proc is static and reaches the running
// test through current_, which therefore has to be set before the first window is made and stay
// set until the last is destroyed. Messages chosen with Record go to the log, which Take hands
// over and empties, and with their parameters to received_, which Take leaves alone.
class WindowTest : public platform_test::ScreenTest {
 protected:
  static constexpr char kClass[] = "RecordingWindow";

  void SetUp() override {
    ScreenTest::SetUp();
    current_ = this;
    WNDCLASSA wc{};
    // Without this style the system sends no WM_LBUTTONDBLCLK to the class's windows.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &WindowTest::Proc;
    wc.lpszClassName = kClass;
    // A system colour stands in for a brush as its index plus one, so that index 0 is not taken
    // for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_NE(RegisterClassA(&wc), 0);
  }

  void TearDown() override {
    // The map is ordered by handle, not by age, so a parent may go before its child; IsWindow
    // skips windows already destroyed that way.
    for (auto it = names_.rbegin(); it != names_.rend(); ++it)
      if (IsWindow(it->first)) DestroyWindow(it->first);
    Pump();
    EXPECT_TRUE(UnregisterClassA(kClass, nullptr));
    current_ = nullptr;
    ScreenTest::TearDown();
  }

  HWND Create(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
              COLORREF color = 0xFFFFFF, DWORD exStyle = 0, int id = 0) {
    pendingName_ = name;
    pendingColor_ = color;
    HWND hwnd = CreateWindowExA(exStyle, kClass, name.c_str(), style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    pendingName_.clear();
    return hwnd;
  }

  // The log of the chosen messages, then cleared.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log_);
    return out;
  }

  // Replaces the previous choice; an empty set stops the recording but keeps what is already
  // logged.
  void Record(std::set<UINT> messages) { recorded_ = std::move(messages); }

  // Entries stay after a window is destroyed, so its last messages and its old handle still
  // resolve to the name.
  std::string NameOf(HWND h) {
    auto it = names_.find(h);
    return it == names_.end() ? (h ? "?" : "null") : it->second;
  }

  std::map<HWND, std::string> names_;
  std::map<HWND, COLORREF> colors_;
  std::vector<MSG> received_;  // every recorded message with its parameters
  // Makes WM_CREATE return -1, upon which CreateWindowExA destroys the window and returns null.
  // The name is known by then, as WM_NCCREATE comes first.
  bool refuseCreate_ = false;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowTest* self = current_;
    // Falls through to DefWindowProcA, whose TRUE lets the creation go on. A message that arrives
    // before this one is logged under "?".
    if (self && msg == WM_NCCREATE) {
      self->names_[hwnd] = self->pendingName_;
      self->colors_[hwnd] = self->pendingColor_;
    }
    // Recorded before it is handled, so messages sent during the handling appear after the one
    // that caused them.
    if (self && self->recorded_.count(msg)) {
      self->log_.push_back(self->NameOf(hwnd) + " " + Name(msg));
      self->received_.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
    }
    if (self && msg == WM_CREATE && self->refuseCreate_) return -1;
    // Windows named "glass..." are transparent to the mouse.
    if (self && msg == WM_NCHITTEST && self->NameOf(hwnd).rfind("glass", 0) == 0) return HTTRANSPARENT;
    if (self && msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH brush = CreateSolidBrush(self->colors_[hwnd]);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

  static std::string Name(UINT msg) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_PAINT, "WM_PAINT"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
        {WM_TIMER, "WM_TIMER"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_USER, "WM_USER"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    };
    auto it = names.find(msg);
    // A message missing from the table is logged as its decimal number: WM_USER + 1 gives "1025".
    return it == names.end() ? std::to_string(msg) : it->second;
  }

  static inline WindowTest* current_ = nullptr;
  std::string pendingName_;
  COLORREF pendingColor_ = 0;
  std::set<UINT> recorded_;
  std::vector<std::string> log_;
};
