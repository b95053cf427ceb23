// A 32-bpp bitmap selected into a memory DC, for pixel tests. When a pixel expectation fails the
// canvas writes its picture to a PNG beside the test log.
#pragma once

#include <gtest/gtest.h>
#include <vpplatform.h>

#include <string>

#include "support/test_output.h"

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = 0xFFFFFF, int bitsPixel = 32) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ =
        bitsPixel == 32 ? CreateCompatibleBitmap(nullptr, width, height) : CreateBitmap(width, height, 1, 1, nullptr);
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
    std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%06X, expected 0x%06X", x, y, actual, expected);
    return ::testing::AssertionFailure() << text;
  }

  void Save() {
    if (saved_) return;
    saved_ = true;
    const std::string path = testing_support::TestOutputPath("png");
    if (VpWriteBitmapPng(bitmap_, path.c_str())) std::printf("picture written to %s\n", path.c_str());
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  bool saved_ = false;
};
