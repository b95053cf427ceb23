// Pictures for pixel tests of the drawing wrappers and the kit: 32-bit bitmaps, reading and writing
// their pixels, the expected frame of Draw3dRect, and the picture or screen of a failed test on disk.
#pragma once

#include <gtest/gtest.h>
#include <vpplatform.h>
#include <windows.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace picture {

// A 32-bit bitmap, the format of a bitmap compatible with the screen.
inline HBITMAP Create32(int width, int height) { return CreateBitmap(width, height, 1, 32, nullptr); }

inline SIZE SizeOf(HBITMAP bitmap) {
  BITMAP bm{};
  GetObjectA(bitmap, sizeof(bm), &bm);
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// A memory DC with a bitmap selected for the life of the object.
class Canvas {
 public:
  explicit Canvas(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr)), previous_(SelectObject(dc_, bitmap)) {}
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The pixels row by row, as GetPixel reads them.
inline std::vector<COLORREF> Read(HBITMAP bitmap) {
  const SIZE size = SizeOf(bitmap);
  Canvas canvas(bitmap);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) pixels.push_back(GetPixel(canvas.dc(), x, y));
  }
  return pixels;
}

inline void Write(HBITMAP bitmap, const std::vector<COLORREF>& pixels) {
  const SIZE size = SizeOf(bitmap);
  Canvas canvas(bitmap);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) SetPixelV(canvas.dc(), x, y, pixels[static_cast<size_t>(y) * size.cx + x]);
  }
}

// Random colours, the same for the same seed.
inline std::vector<COLORREF> Noise(int width, int height, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
  for (COLORREF& pixel : pixels) pixel = random() & 0xFFFFFFu;
  return pixels;
}

// The colour of pixel (x, y) after Draw3dRect of rect over a picture whose pixel is old: the top
// row without its last pixel and the left column without its last pixel in topLeft; the right and
// the bottom edge, corners included, in bottomRight.
inline COLORREF After3dRect(const RECT& rect, COLORREF topLeft, COLORREF bottomRight, int x, int y, COLORREF old) {
  const bool rightColumn = x == rect.right - 1 && y >= rect.top && y < rect.bottom;
  const bool bottomRow = y == rect.bottom - 1 && x >= rect.left && x < rect.right;
  if (rightColumn || bottomRow) return bottomRight;
  const bool topRow = y == rect.top && x >= rect.left && x < rect.right - 1;
  const bool leftColumn = x == rect.left && y >= rect.top && y < rect.bottom - 1;
  if (topRow || leftColumn) return topLeft;
  return old;
}

// "<suite>.<test>[.<tag>].png": the running test's picture in the working directory, beside its log.
inline std::string FailurePath(const std::string& tag = "") {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name() + (tag.empty() ? "" : "." + tag);
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name + ".png";
}

// Writes the bitmap to FailurePath(tag) when the running test has failed.
inline void SaveIfFailed(HBITMAP bitmap, const std::string& tag = "") {
  if (!::testing::Test::HasFailure()) return;
  const std::string path = FailurePath(tag);
  if (VpWriteBitmapPng(bitmap, path.c_str())) std::cerr << "picture written to " << path << "\n";
}

// Writes the screen to FailurePath() when the running test has failed.
inline void SaveScreenIfFailed() {
  if (!::testing::Test::HasFailure()) return;
  const std::string path = FailurePath();
  if (VpWriteScreenPng(path.c_str())) std::cerr << "screen written to " << path << "\n";
}

}  // namespace picture
