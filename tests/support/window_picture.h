// A window's client pixels read back through its DC (BitBlt into a 32-bit DIB section), and kept as
// a 32-bit BMP file: plain Win32, the same on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace testing_support {

struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

  // The client area of the window as it is on the screen now; false when it cannot be read.
  bool Capture(HWND window);
  bool WriteBmp(const std::string& path) const;
  bool ReadBmp(const std::string& path);
};

}  // namespace testing_support
