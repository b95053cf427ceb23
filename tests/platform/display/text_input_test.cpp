// Text input as a display backend delivers it: UTF-8 from the desktop, converted to GBK with
// MultiByteToWideChar and WideCharToMultiByte, injected with VpInjectText, reaches the focus window
// as one WM_CHAR a byte, a double-byte character lead byte first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <vpplatform.h>
#include <windows.h>

namespace {

// Two windows share one window procedure, which records the byte of each WM_CHAR and the window
// that got it in two parallel vectors. A test turns UTF-8 into GBK, injects it, pumps the thread's
// queue until it is empty and compares both vectors with what it expects. The vectors are global
// because a window procedure has no test object to write to, so they must be cleared before each
// new injection.
std::vector<BYTE> g_chars;
std::vector<HWND> g_receivers;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CHAR) {
    g_chars.push_back(static_cast<BYTE>(wParam));
    g_receivers.push_back(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each conversion runs twice, first without a buffer to learn the size. The length -1 makes both
// sizes count the terminating null, which the last resize drops: 中 is 2 wide units, then 3 GBK
// bytes, and the result holds 2.
std::string GbkOfUtf8(const std::string& utf8) {
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, nullptr, 0);
  std::vector<WCHAR> units(static_cast<size_t>(wide));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.c_str(), -1, units.data(), wide);
  BOOL lossy = FALSE;
  const int bytes = WideCharToMultiByte(936, 0, units.data(), -1, nullptr, 0, nullptr, &lossy);
  std::string gbk(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(936, 0, units.data(), -1, gbk.data(), bytes, nullptr, &lossy);
  EXPECT_FALSE(lossy) << utf8;
  gbk.resize(static_cast<size_t>(bytes - 1));
  return gbk;
}

// TranslateMessage posts the WM_CHAR of a key press back to this queue, so the same loop picks it
// up; without it injected keys would record nothing.
void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TextInputRecorder";
    // The class outlives the test, so registering it again in the same process fails harmlessly
    // and the result is not checked.
    RegisterClassA(&wc);
    frame_ = CreateWindowExA(0, "TextInputRecorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                             wc.hInstance, nullptr);
    edit_ = CreateWindowExA(0, "TextInputRecorder", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, frame_, nullptr,
                            wc.hInstance, nullptr);
    ASSERT_NE(frame_, nullptr);
    ASSERT_NE(edit_, nullptr);
    SetFocus(edit_);
    Pump();
    g_chars.clear();
    g_receivers.clear();
  }
  // Destroying the frame destroys its child too.
  void TearDown() override { DestroyWindow(frame_); }

  HWND frame_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(TextInputTest, Utf8TextReachesTheFocusWindowAsGbkBytesLeadByteFirst) {
  const struct {
    const char* utf8;
    std::vector<BYTE> gbk;
  } cases[] = {
      {"\xE4\xB8\xAD\xE6\x96\x87", {0xD6, 0xD0, 0xCE, 0xC4}},  // 中文
      {"\xE9\x94\x81\xE5\xAE\x9A"
       "a1",
       {0xCB, 0xF8, 0xB6, 0xA8, 'a', '1'}},  // 锁定a1
      {"\xEF\xBC\x8C"
       "\xC2\xB7",
       {0xA3, 0xAC, 0xA1, 0xA4}},  // full-width comma, middle dot
  };
  for (const auto& c : cases) {
    g_chars.clear();
    g_receivers.clear();
    VpInjectText(GbkOfUtf8(c.utf8).c_str());
    Pump();
    EXPECT_EQ(g_chars, c.gbk) << c.utf8;
    // One receiver a byte: six GBK bytes must give six entries, all the child.
    EXPECT_EQ(g_receivers, std::vector<HWND>(c.gbk.size(), edit_)) << c.utf8;
  }
}

TEST_F(TextInputTest, TextKeepsItsPlaceAmongKeysAndFollowsTheFocus) {
  VpInjectKey('Q', 0, TRUE);
  VpInjectKey('Q', 0, FALSE);
  VpInjectText(GbkOfUtf8("\xE4\xB8\xAD").c_str());  // 中
  VpInjectKey('W', 0, TRUE);
  VpInjectKey('W', 0, FALSE);
  Pump();
  EXPECT_EQ(g_chars, (std::vector<BYTE>{'q', 0xD6, 0xD0, 'w'}));
  EXPECT_EQ(g_receivers, std::vector<HWND>(4, edit_));

  g_chars.clear();
  g_receivers.clear();
  // The focus moves before the injection, so both bytes belong to the frame.
  SetFocus(frame_);
  VpInjectText(GbkOfUtf8("\xE6\x96\x87").c_str());  // 文
  Pump();
  EXPECT_EQ(g_chars, (std::vector<BYTE>{0xCE, 0xC4}));
  EXPECT_EQ(g_receivers, std::vector<HWND>(2, frame_));
}

}  // namespace
