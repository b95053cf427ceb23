// Text output: DrawTextA of a 20-character GBK caption into a 200 x 40 32-bpp bitmap: with the
// font's glyphs cached, wrapped over two lines, with a new font each time, with a new size each time.
#include <benchmark/benchmark.h>
#include <windows.h>

namespace {

// "The console is locked, please enter the password to unlock" in GBK (14 characters), then
// " Enter": 20 characters.
constexpr char kCaption[] =
    "\xBF\xD8\xD6\xC6\xCC\xA8\xD2\xD1\xCB\xF8\xB6\xA8\xA3\xAC\xC7\xEB\xCA\xE4\xC8\xEB\xC3\xDC\xC2\xEB\xBD\xE2\xCB\xF8"
    " Enter";

class Target {
 public:
  Target() : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateCompatibleBitmap(nullptr, 200, 40)) {
    previous_ = SelectObject(dc_, bitmap_);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~Target() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

HFONT MakeFont(int height) {
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                     "\xCB\xCE\xCC\xE5");  // the usual Chinese system face
}

enum class Font { Kept, NewEachDraw, NewSizeEachDraw };

void Draw(benchmark::State& state, UINT format, Font mode) {
  Target target;
  HFONT font = MakeFont(-12);
  HGDIOBJ previous = SelectObject(target.dc(), font);
  int round = 0;
  for (auto _ : state) {
    if (mode != Font::Kept) {
      SelectObject(target.dc(), previous);
      DeleteObject(font);
      // Forty sizes in turn: more than the realisations that are kept after their fonts go.
      font = MakeFont(mode == Font::NewEachDraw ? -12 : -10 - round++ % 40);
      SelectObject(target.dc(), font);
    }
    RECT r{0, 0, 200, 40};
    benchmark::DoNotOptimize(DrawTextA(target.dc(), kCaption, -1, &r, format));
  }
  SelectObject(target.dc(), previous);
  DeleteObject(font);
}

constexpr UINT kCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

void BM_DrawTextCachedGlyphs(benchmark::State& state) { Draw(state, kCentred, Font::Kept); }
BENCHMARK(BM_DrawTextCachedGlyphs);

void BM_DrawTextWordBreak(benchmark::State& state) { Draw(state, DT_WORDBREAK | DT_CENTER, Font::Kept); }
BENCHMARK(BM_DrawTextWordBreak);

// A font created and deleted around each draw, as a paint handler does.
void BM_DrawTextNewFontEachDraw(benchmark::State& state) { Draw(state, kCentred, Font::NewEachDraw); }
BENCHMARK(BM_DrawTextNewFontEachDraw);

// A size not realised yet each time: the face sized and every glyph rendered.
void BM_DrawTextNewSizeEachDraw(benchmark::State& state) { Draw(state, kCentred, Font::NewSizeEachDraw); }
BENCHMARK(BM_DrawTextNewSizeEachDraw);

}  // namespace

BENCHMARK_MAIN();
