// A bitmap selected into a memory DC, for pixel tests: 32 bpp (compatible with the screen) or
// monochrome. When a pixel expectation fails the canvas writes its picture to a BMP beside the test
// log. Plain Win32, so that the same tests run on every platform.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "support/test_output.h"
#include "support/window_picture.h"

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = 0xFFFFFF, int bitsPixel = 32) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    if (bitsPixel == 32) {
      HDC screen = GetDC(nullptr);
      bitmap_ = CreateCompatibleBitmap(screen, width, height);
      ReleaseDC(nullptr, screen);
    } else {
      bitmap_ = CreateBitmap(width, height, 1, 1, nullptr);
    }
    previous_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{-10000, -10000, 10000, 10000};
    POINT origin;
    SetViewportOrgEx(dc_, 0, 0, &origin);
    FillRect(dc_, &all, brush);
    SetViewportOrgEx(dc_, origin.x, origin.y, nullptr);
    DeleteObject(brush);
  }

  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

  // The expectation for one pixel; a failure saves the picture once per canvas.
  ::testing::AssertionResult Is(int x, int y, COLORREF expected) {
    const COLORREF actual = At(x, y);
    if (actual == expected) return ::testing::AssertionSuccess();
    Save();
    char text[96];
    std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%06lX, expected 0x%06lX", x, y,
                  static_cast<unsigned long>(actual), static_cast<unsigned long>(expected));
    return ::testing::AssertionFailure() << text;
  }

  // The picture as the DC reads it in device coordinates, whatever its viewport origin and clip.
  void Save() {
    if (saved_) return;
    saved_ = true;
    const int state = SaveDC(dc_);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    SelectClipRgn(dc_, nullptr);
    testing_support::WindowPicture picture;
    picture.width = width_;
    picture.height = height_;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const COLORREF c = At(x, y);
        picture.pixels.push_back(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
      }
    RestoreDC(dc_, state);
    const std::string path = testing_support::TestOutputPath("bmp");
    if (picture.WriteBmp(path)) std::printf("picture written to %s\n", path.c_str());
  }

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  bool saved_ = false;
};
