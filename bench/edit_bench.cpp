// The edit control, headless in virtual time: a typed character from its injection to the edit's
// repaint (the character goes in, EN_UPDATE, the paint, EN_CHANGE), with and without composing
// the screen afterwards, for plain text and for a password; and the same in a long text, at its
// end and in its middle, where it should cost what a short one does.
#include <benchmark/benchmark.h>

#include <vpplatform.h>
#include <windows.h>

#include <string>

namespace {

long g_paints = 0;

// The edit's parent: counts the edit's paints by its colour requests.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CTLCOLOREDIT) ++g_paints;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A parent with one focused edit, in virtual time, for the life of the object.
class EditWindow {
 public:
  explicit EditWindow(DWORD style) {
    VpUseVirtualClock(1000);
    WNDCLASSA wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "EditBenchParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "EditBenchParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 120, nullptr, nullptr,
                              nullptr, nullptr);
    edit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, 10, 10, 300,
                            24, parent_, nullptr, nullptr, nullptr);
    SetFocus(edit_);
    Pump();
  }
  ~EditWindow() {
    DestroyWindow(parent_);
    Pump();
    UnregisterClassA("EditBenchParent", nullptr);
    VpUseRealClock();
  }
  EditWindow(const EditWindow&) = delete;
  EditWindow& operator=(const EditWindow&) = delete;

  HWND edit() const { return edit_; }

 private:
  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
};

void TypeOne(benchmark::State& state, bool compose) {
  const long before = g_paints;
  VpInjectText("a");
  Pump();
  if (compose) VpComposeScreen();
  if (g_paints == before) state.SkipWithError("the edit did not repaint");
}

void TypedCharacterToRepaint(benchmark::State& state, DWORD style, bool compose) {
  EditWindow window(style);
  HWND edit = window.edit();
  int typed = 0;
  for (auto _ : state) {
    if (++typed == 40) {  // keep a line of ordinary length
      state.PauseTiming();
      SetWindowTextA(edit, "");
      Pump();
      typed = 0;
      state.ResumeTiming();
    }
    TypeOne(state, compose);
  }
}

// A character typed into a text of state.range(0) characters, at its end or in its middle
// (range(1)), as plain text or a password (range(2)); the text is set anew every 1000 characters.
void BM_EditTypingIntoLongText(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  const bool middle = state.range(1) != 0;
  EditWindow window(state.range(2) ? ES_PASSWORD : 0);
  HWND edit = window.edit();
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  int typed = 1000;
  for (auto _ : state) {
    if (++typed > 1000) {
      state.PauseTiming();
      SetWindowTextA(edit, text.c_str());
      const LPARAM at = middle ? static_cast<LPARAM>(length / 2) : -1;
      SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(at), at);
      Pump();
      typed = 1;
      state.ResumeTiming();
    }
    TypeOne(state, false);
  }
}

void BM_EditTypedCharacter(benchmark::State& state) { TypedCharacterToRepaint(state, 0, false); }
void BM_EditTypedCharacterComposed(benchmark::State& state) { TypedCharacterToRepaint(state, 0, true); }
void BM_PasswordTypedCharacter(benchmark::State& state) { TypedCharacterToRepaint(state, ES_PASSWORD, false); }

BENCHMARK(BM_EditTypedCharacter);
BENCHMARK(BM_EditTypedCharacterComposed);
BENCHMARK(BM_PasswordTypedCharacter);
BENCHMARK(BM_EditTypingIntoLongText)
    ->ArgNames({"length", "middle", "password"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
