// CxBitmap's drawing operations against plain loops of the same work: the radial shade against a
// GetPixel/SetPixel loop of the same arithmetic, Fill and BitBlt against memset and memcpy of the
// same bytes, and the masked caption of a button.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "controls/CxBitmap.h"
#include "controls/RadialShade.h"

namespace {

constexpr COLORREF kShade = 0x00E6EEF2;
constexpr COLORREF kFace = 0x00C8D0D4;

// The shade of a button of this size in its normal look: centre (W / 2, H - R), R three times the
// rounded distance from the centre column's top to the bottom corner.
struct ButtonShade {
  ButtonShade(int width, int height)
      : x(width / 2),
        radius(3 * static_cast<int>(std::floor(std::sqrt(double(height * height + x * x)) + 0.5))),
        y(height - radius) {}
  int x;
  int radius;
  int y;
};

void AttachBitmap(CxBitmap& bitmap, int width, int height) {
  bitmap.Attach(CreateBitmap(width, height, 1, 32, nullptr));
  bitmap.Fill(kFace);
}

void BM_RadialShade(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const ButtonShade shade(width, height);
  CxBitmap bitmap;
  AttachBitmap(bitmap, width, height);
  for (auto _ : state) bitmap.DrawRadialShade(kShade, shade.x, shade.y, shade.radius);
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_RadialShade)->Args({75, 23})->Args({800, 600});

// The same shade, pixel by pixel through GetPixel and SetPixel on a memory DC.
void BM_RadialShadeGetSetPixel(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const ButtonShade shade(width, height);
  CxBitmap bitmap;
  AttachBitmap(bitmap, width, height);
  const double r = shade.radius;
  const int cr = GetRValue(kShade), cg = GetGValue(kShade), cb = GetBValue(kShade);
  for (auto _ : state) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap.m_hObject);
    for (int px = 0; px < width; ++px) {
      for (int py = 0; py < height; ++py) {
        const int dx = shade.x - px, dy = shade.y - py;
        const double d = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        if (!(d - r < 0.0)) continue;
        const COLORREF p = GetPixel(dc, px, py);
        const double t = 1.0 - d / r;
        const int vr = std::min(static_cast<int>(std::floor(cr * t + GetRValue(p))), 255);
        const int vg = std::min(static_cast<int>(std::floor(cg * t + GetGValue(p))), 255);
        const int vb = std::min(static_cast<int>(std::floor(cb * t + GetBValue(p))), 255);
        SetPixel(dc, px, py, RGB(vr, vg, vb));
      }
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_RadialShadeGetSetPixel)->Args({75, 23})->Args({800, 600});

void BM_DrawMaskedText(benchmark::State& state) {
  CxBitmap bitmap;
  AttachBitmap(bitmap, 75, 23);
  LOGFONT lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = GB2312_CHARSET;
  for (auto _ : state) {
    bitmap.DrawMaskedText("OK", RECT{0, 0, 75, 23}, lf, RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawMaskedText);

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int64_t kScreenBytes = int64_t{kScreenWidth} * kScreenHeight * 4;

void BM_Fill(benchmark::State& state) {
  CxBitmap bitmap;
  AttachBitmap(bitmap, kScreenWidth, kScreenHeight);
  COLORREF clr = 0;
  for (auto _ : state) bitmap.Fill(clr++ & 0xFFFFFF);
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_Fill);

void BM_Memset(benchmark::State& state) {
  std::vector<uint8_t> bytes(kScreenBytes);
  int value = 0;
  for (auto _ : state) {
    std::memset(bytes.data(), value++ & 0xFF, bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_Memset);

// A whole-screen transfer between two memory DCs with 32-bit bitmaps.
void BM_BitBlt(benchmark::State& state) {
  const DWORD rop = static_cast<DWORD>(state.range(0));
  CBitmap source, target;
  source.CreateBitmap(kScreenWidth, kScreenHeight, 1, 32, nullptr);
  target.CreateBitmap(kScreenWidth, kScreenHeight, 1, 32, nullptr);
  CDC sourceDC, targetDC;
  sourceDC.CreateCompatibleDC(nullptr);
  targetDC.CreateCompatibleDC(nullptr);
  CBitmap* previousSource = sourceDC.SelectObject(&source);
  CBitmap* previousTarget = targetDC.SelectObject(&target);
  sourceDC.FillSolidRect(0, 0, kScreenWidth, kScreenHeight, kFace);
  for (auto _ : state) targetDC.BitBlt(0, 0, kScreenWidth, kScreenHeight, &sourceDC, 0, 0, rop);
  sourceDC.SelectObject(previousSource);
  targetDC.SelectObject(previousTarget);
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
  state.SetLabel(rop == SRCCOPY ? "SRCCOPY" : "SRCAND");
}
BENCHMARK(BM_BitBlt)->Arg(SRCCOPY)->Arg(SRCAND);

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> source(kScreenBytes, 0x5A), target(kScreenBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_Memcpy);

// What SRCAND does to the bytes, as a plain loop over 32-bit words.
void BM_AndLoop(benchmark::State& state) {
  std::vector<uint32_t> source(kScreenBytes / 4, 0x00C8D0D4), target(kScreenBytes / 4, 0x00FFFFFF);
  for (auto _ : state) {
    for (size_t i = 0; i < target.size(); ++i) target[i] &= source[i];
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_AndLoop);

}  // namespace

BENCHMARK_MAIN();
