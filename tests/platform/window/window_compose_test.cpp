// Composition of only what changed, checked against composing the whole screen anew: after each
// of a long run of random window operations (seeded, so every run does the same), the screen that
// the damage produced equals, pixel for pixel, the one composed from scratch.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen_fixture.h"

namespace {

// Drives one long random sequence of window operations per seed and compares two captures of the
// screen along the way. RandomWindows draws the operations, their arguments and the decisions to
// pump or to check from a single generator, and logs what it did. The test loops over Step and
// PumpAndCompose; when Pass says so, it captures the screen, calls VpRecomposeScreen and captures
// again, in that order, since the second composition replaces the result under test. A mismatch
// writes both pictures and prints the log. The fixture sets the screen size and the window class
// before the first window is made.
constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;
constexpr char kClass[] = "ComposeRandom";

// Each paint fills the client area in a colour of its own and marks its top-left corner, so a
// stale or shifted pixel shows.
LRESULT CALLBACK PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return DefWindowProcA(hwnd, msg, wParam, lParam);
  // Shared by all windows and seeds in the process, so a window painted twice in a row still
  // changes its colour.
  static uint32_t paints = 0;
  ++paints;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  // RGB keeps the low byte of each product, so the colours wrap: paint 1 gives (37, 91, 53), paint
  // 7 gives 259, 637 and 371, kept as (3, 125, 115).
  HBRUSH fill = CreateSolidBrush(RGB(paints * 37, paints * 91, paints * 53));
  HBRUSH mark = CreateSolidBrush(RGB(255 - paints * 37, 0, 255));
  FillRect(dc, &client, fill);
  const RECT corner{0, 0, client.right / 3, client.bottom / 3};
  FillRect(dc, &corner, mark);
  DeleteObject(fill);
  DeleteObject(mark);
  EndPaint(hwnd, &ps);
  return 0;
}

// The screen's pixels, read through the screen DC.
std::vector<uint32_t> ScreenPixels() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kScreenWidth;
  // A negative height makes the rows run from the top down. With 32 bits a pixel there is no row
  // padding either, so pixel (x, y) is element y * 320 + x of the result.
  info.bmiHeader.biHeight = -kScreenHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, kScreenWidth, kScreenHeight, screen, 0, 0, SRCCOPY);
  // The bits belong to the section, so they are copied out before it is deleted.
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + kScreenWidth * kScreenHeight);
  // The section must leave the memory DC first: a bitmap still selected into a DC cannot be
  // deleted.
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

class RandomWindows {
 public:
  explicit RandomWindows(unsigned seed) : random_(seed) {}

  // Destroying a top-level window takes its children with it, so children_ needs no loop. This
  // runs when the test body ends, before TearDown unregisters the class, which would fail while
  // windows of it exist.
  ~RandomWindows() {
    if (held_) ReleaseDC(heldWindow_, held_);
    for (HWND h : tops_)
      if (IsWindow(h)) DestroyWindow(h);
  }

  // One random operation; what it did goes to the log.
  void Step() {
    // Every pick below relies on the lists holding live windows, and an earlier step may have
    // destroyed some.
    Prune();
    // Pick(12) gives 0 to 11; 11 falls to the default, so a move is twice as likely as another
    // operation. A step whose condition fails does nothing, but composition still follows it.
    switch (Pick(12)) {
      case 0:
        if (tops_.size() < 7) CreateTop();
        break;
      case 1:
        // CreateChild picks a parent from tops_, which must not be empty.
        if (!tops_.empty() && children_.size() < 12) CreateChild();
        break;
      case 2:
        if (HWND h = AnyWindow()) Move(h);
        break;
      case 3:
        if (HWND h = AnyWindow()) Resize(h);
        break;
      case 4:
        if (HWND h = AnyWindow()) Restack(h);
        break;
      case 5:
        if (HWND h = AnyWindow()) ShowOrHide(h);
        break;
      case 6:
        if (HWND h = AnyWindow()) Invalidate(h);
        break;
      case 7:
        if (HWND h = AnyWindow()) DrawDirectly(h);
        break;
      case 8:
        // Only one in three of these picks destroys, which lets the window tree grow deep enough
        // to overlap.
        if (HWND h = AnyWindow(); h && Pick(3) == 0) Destroy(h);
        break;
      case 9:
        Cursor();
        break;
      case 10:
        HeldDc();
        break;
      default:
        if (HWND h = AnyWindow()) Move(h);
        break;
    }
  }

  // Delivers what is queued, painting most of the time, and composes what changed.
  void PumpAndCompose() {
    // In one case of four the queue is left alone, so the composition also runs while windows
    // still wait for their WM_PAINT. The loop ends because PaintingProc validates the window
    // through BeginPaint.
    if (Pick(4) != 0) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    VpComposeScreen();
  }

  // True about once in three steps. A check recomposes the whole screen, so the unchecked steps
  // between let several partial compositions build on each other.
  bool Pass() { return Pick(3) == 0; }
  std::string Log() const { return log_.str(); }
  // ShowCursor keeps a counter that outlives this object; this takes back the calls made here that
  // are still open.
  void EndCursor() {
    while (cursorShown_ > 0) {
      ShowCursor(FALSE);
      --cursorShown_;
    }
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  // Windows also vanish along with a destroyed parent, so the lists are matched against IsWindow
  // rather than updated in Destroy.
  void Prune() {
    std::erase_if(tops_, [](HWND h) { return !IsWindow(h); });
    std::erase_if(children_, [](HWND h) { return !IsWindow(h); });
  }

  // Treats both lists as one: with 3 top-level windows and 4 children, index 5 is children_[2].
  // Null when there are no windows.
  HWND AnyWindow() {
    const size_t n = tops_.size() + children_.size();
    if (n == 0) return nullptr;
    const size_t i = static_cast<size_t>(Pick(static_cast<int>(n)));
    return i < tops_.size() ? tops_[i] : children_[i - tops_.size()];
  }

  HWND Make(DWORD exStyle, DWORD style, int x, int y, int w, int h, HWND parent) {
    HWND hwnd = CreateWindowExA(exStyle, kClass, "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    // std::dec at the end restores the stream, or the coordinates logged later would come out in
    // hexadecimal.
    log_ << "create " << hwnd << " in " << parent << " at " << x << "," << y << " " << w << "x" << h << " style "
         << std::hex << style << " ex " << exStyle << std::dec << "\n";
    return hwnd;
  }

  void CreateTop() {
    static const DWORD kFrames[] = {0, WS_BORDER, WS_CAPTION, WS_DLGFRAME};
    const DWORD style = WS_POPUP | kFrames[Pick(4)] | (Pick(5) ? WS_VISIBLE : 0);
    const DWORD exStyle = Pick(4) == 0 ? WS_EX_TOPMOST : 0;
    // The ranges reach past the screen's edges, so windows may be partly or wholly off it.
    if (HWND h = Make(exStyle, style, Between(-40, kScreenWidth - 20), Between(-40, kScreenHeight - 20),
                      Between(1, 200), Between(1, 160), nullptr))
      tops_.push_back(h);
  }

  void CreateChild() {
    // One time in three an existing child becomes the parent, which builds nested windows.
    HWND parent = Pick(3) == 0 && !children_.empty()
                      ? children_[static_cast<size_t>(Pick(static_cast<int>(children_.size())))]
                      : tops_[static_cast<size_t>(Pick(static_cast<int>(tops_.size())))];
    // Half the children lack WS_CLIPSIBLINGS, so their drawing is not clipped against overlapping
    // siblings.
    const DWORD style = WS_CHILD | WS_VISIBLE | (Pick(2) ? WS_CLIPSIBLINGS : 0) | (Pick(4) == 0 ? WS_BORDER : 0);
    if (HWND h = Make(Pick(5) == 0 ? WS_EX_CLIENTEDGE : 0, style, Between(-10, 120), Between(-10, 90), Between(1, 90),
                      Between(1, 70), parent))
      children_.push_back(h);
  }

  void Move(HWND h) {
    // For a child these are coordinates in its parent's client area, so it can leave the parent
    // altogether.
    const int x = Between(-60, kScreenWidth), y = Between(-60, kScreenHeight);
    log_ << "move " << h << " to " << x << "," << y << "\n";
    SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Resize(HWND h) {
    // Zero is in range on purpose of coverage: a window can become empty and grow again later.
    const int w = Between(0, 220), ht = Between(0, 170);
    log_ << "resize " << h << " to " << w << "x" << ht << "\n";
    SetWindowPos(h, nullptr, 0, 0, w, ht, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Restack(HWND h) {
    // Drawn whether or not it is used. It can be h itself or a window with another parent; the
    // call's result is not checked, and the log tells what was asked for.
    HWND other = AnyWindow();
    static const HWND kPlaces[] = {HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST};
    HWND after = Pick(3) == 0 ? other : kPlaces[Pick(4)];
    log_ << "restack " << h << " after " << after << "\n";
    SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  void ShowOrHide(HWND h) {
    const bool show = Pick(2) == 0;
    log_ << (show ? "show " : "hide ") << h << "\n";
    ShowWindow(h, show ? SW_SHOWNA : SW_HIDE);
  }

  void Invalidate(HWND h) {
    // The edges are independent, so the rectangle may be inverted, such as left 80 with right 20.
    const RECT r{Between(-10, 100), Between(-10, 80), Between(0, 200), Between(0, 160)};
    const bool whole = Pick(3) == 0;
    log_ << "invalidate " << h << (whole ? " whole" : " part") << "\n";
    InvalidateRect(h, whole ? nullptr : &r, Pick(2));
  }

  // Drawing outside WM_PAINT, through GetDC or GetWindowDC.
  void DrawDirectly(HWND h) {
    const bool window = Pick(2) == 0;
    // A window DC starts at the window's corner and includes the frame, so this can paint over
    // borders and captions; a client DC cannot.
    HDC dc = window ? GetWindowDC(h) : GetDC(h);
    const RECT r{Between(-10, 100), Between(-10, 80), Between(0, 200), Between(0, 160)};
    HBRUSH brush = CreateSolidBrush(RGB(Pick(256), Pick(256), Pick(256)));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(h, dc);
    log_ << "draw on " << h << (window ? " window" : " client") << " DC\n";
  }

  // A DC kept across compositions: drawing on it after one shows in the next.
  void HeldDc() {
    // Without a DC this takes one; with one it releases it one time in four and otherwise draws.
    // The window may be moved, resized or hidden in between.
    if (!held_) {
      heldWindow_ = AnyWindow();
      if (!heldWindow_) return;
      held_ = GetDC(heldWindow_);
      log_ << "hold a DC of " << heldWindow_ << "\n";
    } else if (Pick(4) == 0) {
      ReleaseDC(heldWindow_, held_);
      held_ = nullptr;
      log_ << "release the held DC\n";
    } else {
      const RECT r{Between(-10, 100), Between(-10, 80), Between(0, 200), Between(0, 160)};
      HBRUSH brush = CreateSolidBrush(RGB(Pick(256), Pick(256), Pick(256)));
      FillRect(held_, &r, brush);
      DeleteObject(brush);
      log_ << "draw on the held DC\n";
    }
  }

  void Destroy(HWND h) {
    log_ << "destroy " << h << "\n";
    DestroyWindow(h);
  }

  void Cursor() {
    switch (Pick(3)) {
      case 0: {
        const int x = Between(-5, kScreenWidth + 5), y = Between(-5, kScreenHeight + 5);
        log_ << "cursor to " << x << "," << y << "\n";
        VpInjectMouseMove(x, y);
        break;
      }
      case 1: {
        static const LPCSTR kShapes[] = {IDC_ARROW, IDC_IBEAM, IDC_HAND, IDC_WAIT};
        log_ << "cursor shape\n";
        SetCursor(LoadCursorA(nullptr, kShapes[Pick(4)]));
        break;
      }
      default:
        // At zero the cursor is always shown, so cursorShown_ never goes negative and EndCursor
        // has only shows to undo.
        if (cursorShown_ == 0 || Pick(2) == 0) {
          ShowCursor(TRUE);
          ++cursorShown_;
        } else {
          ShowCursor(FALSE);
          --cursorShown_;
        }
        log_ << "cursor shown " << cursorShown_ << "\n";
        break;
    }
  }

  std::mt19937 random_;
  std::vector<HWND> tops_;
  std::vector<HWND> children_;
  int cursorShown_ = 0;
  // Kept beside the DC because ReleaseDC needs the window the DC came from.
  HWND heldWindow_ = nullptr;
  HDC held_ = nullptr;
  std::ostringstream log_;
};

class ComposeDamageTest : public platform_test::ScreenTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    VpSetInputThread(GetCurrentThreadId());
    // ScreenPixels and WritePicture use the same constants, so the real screen must have this
    // size.
    ASSERT_TRUE(VpSetScreenSize(kScreenWidth, kScreenHeight));
    // No background brush is set, so the client area's colours come from PaintingProc and the
    // direct drawing.
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintingProc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
  }

  void TearDown() override {
    ScreenTest::TearDown();
    EXPECT_TRUE(UnregisterClassA(kClass, nullptr));
  }

  static void WritePicture(const std::vector<uint32_t>& pixels, const std::string& tag) {
    HBITMAP bitmap = CreateBitmap(kScreenWidth, kScreenHeight, 1, 32, pixels.data());
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = std::string(test->test_suite_name()) + "." + test->name() + "." + tag + ".png";
    for (char& c : const_cast<std::string&>(path))
      if (c == '/') c = '_';
    if (VpWriteBitmapPng(bitmap, path.c_str())) std::cerr << "picture written to " << path << "\n";
    DeleteObject(bitmap);
  }
};

TEST_P(ComposeDamageTest, DamageComposesWhatAFullRecompositionDoes) {
  constexpr int kSteps = 400;
  RandomWindows windows(GetParam());
  int checked = 0;
  for (int step = 0; step < kSteps; ++step) {
    windows.Step();
    windows.PumpAndCompose();
    if (!windows.Pass()) continue;
    const std::vector<uint32_t> damaged = ScreenPixels();
    VpRecomposeScreen();
    const std::vector<uint32_t> whole = ScreenPixels();
    ++checked;
    if (damaged != whole) {
      // Needs no bound: the vectors have equal sizes and are known to differ.
      size_t first = 0;
      while (damaged[first] == whole[first]) ++first;
      WritePicture(damaged, "damage");
      WritePicture(whole, "full");
      // Index 6500 is reported as (100, 20), since 20 rows of 320 make 6400.
      FAIL() << "step " << step << ": first difference at (" << first % kScreenWidth << ", " << first / kScreenWidth
             << ")\n"
             << windows.Log();
    }
  }
  windows.EndCursor();
  // About 133 of the 400 steps are checked on average; demanding more than 100 keeps a run with
  // few comparisons from passing.
  EXPECT_GT(checked, kSteps / 4);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ComposeDamageTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u),
                         [](const ::testing::TestParamInfo<unsigned>& seed) {
                           return "Seed" + std::to_string(seed.param);
                         });

}  // namespace
