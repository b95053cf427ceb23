// A dialog-like parent window for the up-down, tab and combo box tests: it logs what its
// controls tell it (WM_COMMAND codes, WM_NOTIFY, scroll requests, owner-draw requests) in a
// readable form, in virtual time, and checks that every window and GDI object goes at the end.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen_fixture.h"
#include "support/test_platform.h"

using Log = std::vector<std::string>;

// Controls are made as children of parent_ and driven by simulated input. What they send back
// reaches ParentProc, which records it in the running test, and the tests compare Take() and the
// public vectors with what they expect.
class ComplexControlTest : public platform_test::ScreenTest {
 protected:
  static constexpr char kParentClass[] = "ControlTestParent";

  void SetUp() override {
    ScreenTest::SetUp();
    // Set before the window is created, because CreateWindowExA already sends messages to
    // ParentProc.
    current_ = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &ComplexControlTest::ParentProc;
    wc.lpszClassName = kParentClass;
    // A window class takes a system colour in place of a brush as the colour's index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    ASSERT_NE(RegisterClassA(&wc), 0);
    // A plain popup has no frame, so the client area is the full 420 by 320 and starts at (40, 40)
    // on the screen.
    parent_ = CreateWindowExA(0, kParentClass, "parent", WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    test_platform::MouseMove(0, 0);  // where no list drops under it
    Pump();
  }

  // Destroying the parent takes its child controls with it. The class can be unregistered only
  // once no window of it is left, and current_ stays set until then so that messages sent during
  // destruction still find the test.
  void TearDown() override {
    DestroyWindow(parent_);
    Pump();
    EXPECT_TRUE(UnregisterClassA(kParentClass, nullptr));
    current_ = nullptr;
    ScreenTest::TearDown();
  }

  // For a child window the menu argument carries the control's id. The parent owns the result, so
  // tests need not destroy it.
  HWND Child(const char* cls, DWORD style, int x, int y, int w, int h, int id, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }

  // The input helpers pump after acting, so the notifications they cause are in the log when they
  // return.
  void MoveTo(POINT p) {
    test_platform::MouseMove(p.x, p.y);
    Pump();
  }
  void Button(bool down) {
    test_platform::MouseButton(VK_LBUTTON, down);
    Pump();
  }
  // The move has to come first, since a button event carries no position and acts where the
  // pointer is.
  void Click(POINT p) {
    MoveTo(p);
    Button(true);
    Button(false);
  }
  // The held keys go down before the key and up after it, so Key(VK_DOWN, {VK_MENU}) is Alt+Down.
  // Messages are pumped once, after the whole combination has been queued.
  void Key(BYTE vk, std::initializer_list<BYTE> held = {}) {
    for (BYTE h : held) test_platform::Key(h, true);
    test_platform::Key(vk, true);
    test_platform::Key(vk, false);
    for (BYTE h : held) test_platform::Key(h, false);
    Pump();
  }

  // Swapping with an empty log hands over the entries and clears them in one step. Each call
  // therefore returns only what has arrived since the last one.
  Log Take() {
    Log out;
    out.swap(log_);
    return out;
  }

  HWND parent_ = nullptr;
  LRESULT notifyResult_ = 0;  // what WM_NOTIFY answers (non-zero refuses UDN_DELTAPOS, TCN_SELCHANGING)
  UINT measureHeight_ = 0;    // what WM_MEASUREITEM answers, plus the item's index; 0: leave it
  // Copies of the requests. The device context in them is valid only while WM_DRAWITEM is being
  // handled, so tests should read the other fields.
  std::vector<DRAWITEMSTRUCT> drawn_;
  // Copied before the answer is filled in, so itemHeight here is what the control proposed.
  std::vector<MEASUREITEMSTRUCT> measured_;
  std::vector<MSG> colorRequests_;  // WM_CTLCOLOREDIT and WM_CTLCOLORLISTBOX, answered by default
  // Called after the code is logged and while the control is still waiting for WM_COMMAND to
  // return, which lets a test act from inside a notification. Empty means nothing is called.
  std::function<void(UINT code)> onCommand_;

 private:
  // The table is indexed by the code itself, so its order must follow the CBN_ values: 7 gives
  // "CBN_DROPDOWN". A code of 11 or more is logged as its number.
  static std::string CommandName(WORD code) {
    static const char* names[] = {"CBN_0",         "CBN_SELCHANGE",  "CBN_DBLCLK",      "CBN_SETFOCUS",
                                  "CBN_KILLFOCUS", "CBN_EDITCHANGE", "CBN_EDITUPDATE",  "CBN_DROPDOWN",
                                  "CBN_CLOSEUP",   "CBN_SELENDOK",   "CBN_SELENDCANCEL"};
    return code < sizeof names / sizeof *names ? names[code] : std::to_string(code);
  }

  // NMHDR is the first member of the larger structures, so the code decides which one the pointer
  // may be cast to. An up-down at 5 about to go up by one reads "UDN_DELTAPOS 5 1".
  static std::string NotifyName(const NMHDR* h) {
    if (h->code == UDN_DELTAPOS) {
      auto* ud = reinterpret_cast<const NMUPDOWN*>(h);
      return "UDN_DELTAPOS " + std::to_string(ud->iPos) + " " + std::to_string(ud->iDelta);
    }
    if (h->code == TCN_SELCHANGING) return "TCN_SELCHANGING";
    if (h->code == TCN_SELCHANGE) return "TCN_SELCHANGE";
    if (h->code == NM_CLICK) return "NM_CLICK";
    if (h->code == TCN_KEYDOWN) return "TCN_KEYDOWN " + std::to_string(reinterpret_cast<const NMTCKEYDOWN*>(h)->wVKey);
    // Notification codes are negative numbers kept in an unsigned field; the cast prints them with
    // their sign.
    return "WM_NOTIFY " + std::to_string(static_cast<int>(h->code));
  }

  static LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComplexControlTest* self = current_;
    // Messages that arrive while no test is set up get the default handling.
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
      case WM_COMMAND:
        // Only the code is logged and not the control's id, so two controls in one test cannot be
        // told apart by the log.
        self->log_.push_back(CommandName(HIWORD(wParam)));
        if (self->onCommand_) self->onCommand_(HIWORD(wParam));
        return 0;
      case WM_NOTIFY:
        self->log_.push_back(NotifyName(reinterpret_cast<const NMHDR*>(lParam)));
        return self->notifyResult_;
      case WM_VSCROLL:
      case WM_HSCROLL:
        // A code other than SB_ENDSCROLL is logged as a thumb position. The position sits in the
        // high word and is read as signed, so 0xFFFB appears as -5.
        self->log_.push_back(std::string(msg == WM_VSCROLL ? "VSCROLL " : "HSCROLL ") +
                             (LOWORD(wParam) == SB_ENDSCROLL
                                  ? "SB_ENDSCROLL"
                                  : "SB_THUMBPOSITION " + std::to_string(static_cast<short>(HIWORD(wParam)))));
        return 0;
      case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        self->measured_.push_back(*mis);
        // The selection field comes with an itemID of -1, which is the largest unsigned value.
        // Adding it would wrap and turn 20 into 19, so it counts as 0.
        if (self->measureHeight_)
          mis->itemHeight = self->measureHeight_ + (mis->itemID == static_cast<UINT>(-1) ? 0 : mis->itemID);
        return TRUE;
      }
      case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        self->drawn_.push_back(*dis);
        // Two colours make the selected item visible on the screen. The brush is made for each
        // request and has to be deleted again, or the GDI objects would pile up.
        HBRUSH brush = CreateSolidBrush(dis->itemState & ODS_SELECTED ? RGB(0, 128, 0) : RGB(255, 255, 160));
        FillRect(dis->hDC, &dis->rcItem, brush);
        DeleteObject(brush);
        return TRUE;
      }
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
        // The time and the point are left at zero. In these messages lParam is the handle of the
        // control that asks, which is what tests compare.
        self->colorRequests_.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
        return DefWindowProcA(hwnd, msg, wParam, lParam);
      default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
  }

  // A window procedure has no object of its own, so it reaches the test through this pointer. This
  // works because one test runs at a time.
  static inline ComplexControlTest* current_ = nullptr;
  Log log_;
};

// Each control's own helpers, for its shared tests and for the pictures of our look.

class UpDownTest : public ComplexControlTest {
 protected:
  // The range goes in first because a position is held within the range in force when it is set.
  HWND Make(DWORD style, int lower, int upper, int pos) {
    HWND h = Child(UPDOWN_CLASSA, style, 100, 50, 18, 40, 7);
    SendMessageA(h, UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    SendMessageA(h, UDM_SETPOS32, 0, pos);
    Pump();
    return h;
  }
  // Aims at the middle of one half of the control. For 18 by 40 pixels, up is (9, 10) and down is
  // (9, 30) before the change to screen coordinates. In a horizontal control up is the right half.
  POINT Arrow(HWND h, bool up) {
    RECT r;
    GetClientRect(h, &r);
    return (GetWindowLongA(h, GWL_STYLE) & UDS_HORZ) ? OnScreen(h, up ? r.right * 3 / 4 : r.right / 4, r.bottom / 2)
                                                     : OnScreen(h, r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4);
  }
  int Pos(HWND h) { return static_cast<int>(SendMessageA(h, UDM_GETPOS32, 0, 0)); }
};

class TabControlTest : public ComplexControlTest {
 protected:
  // Tabs are added in the given order with 100 plus the index as their data, so the third tab
  // carries 102.
  HWND Make(DWORD style, int w, int h, std::initializer_list<const char*> names) {
    HWND tab = Child(WC_TABCONTROLA, style, 10, 10, w, h, 5);
    int i = 0;
    for (const char* name : names) {
      Insert(tab, i, name, 100 + i);
      ++i;
    }
    Pump();
    return tab;
  }
  // The text pointer is not const because the same structure is also used for reading text back.
  static int Insert(HWND tab, int at, const char* text, LPARAM param) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(text);
    item.lParam = param;
    return static_cast<int>(
        SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
  }
  static RECT ItemRect(HWND tab, int i) {
    RECT r{};
    EXPECT_TRUE(SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // Gives back the text and, if param is not null, the tab's data from the same request.
  static std::string Text(HWND tab, int i, LPARAM* param = nullptr) {
    char buffer[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    if (param) *param = item.lParam;
    return buffer;
  }
  POINT Middle(HWND tab, int i) {
    const RECT r = ItemRect(tab, i);
    return OnScreen(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  static int Cur(HWND tab) { return static_cast<int>(SendMessageA(tab, TCM_GETCURSEL, 0, 0)); }
};

class ComboBoxTest : public ComplexControlTest {
 protected:
  // The drop-down styles count the list in the height, while CBS_SIMPLE takes it as the height of
  // the window. The id 9 is what the owner-draw test expects in CtlID.
  HWND Make(DWORD style, std::initializer_list<const char*> items = {}, int height = 120) {
    HWND combo = Child("COMBOBOX", style, 20, 20, 150, height, 9);
    for (const char* item : items) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    Pump();
    return combo;
  }
  // CB_GETLBTEXT is not told the buffer's size, so test strings must be shorter than 64
  // characters. A bad index gives CB_ERR, which differs from the length 0 of the untouched buffer
  // and fails the check.
  static std::string Item(HWND combo, int i) {
    char text[64] = {};
    const LRESULT length = SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(length, static_cast<LRESULT>(std::strlen(text)));
    return text;
  }
  static Log Items(HWND combo) {
    Log out;
    for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) out.push_back(Item(combo, i));
    return out;
  }
  static int Cur(HWND combo) { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
  static bool Dropped(HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != FALSE; }
  // The shown drop-down list: a visible top-level ComboLBox window.
  HWND DropList() {
    // A drop-down list is a sibling of the parent among the top-level windows. Closed lists stay
    // there hidden, so visibility has to be checked along with the class.
    for (HWND w = GetWindow(parent_, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
      char cls[32] = {};
      GetClassNameA(w, cls, sizeof cls);
      if (std::strcmp(cls, "ComboLBox") == 0 && IsWindowVisible(w)) return w;
    }
    return nullptr;
  }
  // The rectangle is in the list's client coordinates and follows its scrolling, so the item must
  // be in view for the point to hit it.
  POINT ListItem(HWND list, int i) {
    RECT r{};
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return OnScreen(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Well to the left of the button in a box 150 wide.
  POINT Face(HWND combo) { return OnScreen(combo, 40, 8); }
};
