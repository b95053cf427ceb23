/*
 * Copies a window's client area into an array of pixels, and saves or loads such an array as an
 * uncompressed 32-bit BMP. The file is built and parsed as a plain byte vector, its header fields
 * written and read at fixed offsets by two little-endian helpers. Rows run from the top down in
 * the DIB section, in memory and in the file, so the pixels move as one block.
 */
#include "support/window_picture.h"

#include <cstring>
#include <fstream>

namespace testing_support {
namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

void PutLe(std::vector<char>& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

uint32_t GetLe(const std::vector<char>& in, size_t at, int bytes) {
  uint32_t v = 0;
  // Without the step through unsigned char, a byte of 0x80 could be sign-extended to 0xFFFFFF80
  // and spoil the bytes above it.
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

bool WindowPicture::Capture(HWND window) {
  RECT client{};
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return false;
  width = client.right;
  height = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool read = false;
  if (memory && section && bits) {
    HGDIOBJ old = SelectObject(memory, section);
    read = BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != FALSE;
    // GDI may batch the blit, so it is flushed before the bits are read directly.
    GdiFlush();
    SelectObject(memory, old);
    pixels.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + width * height);
    // The top byte of a BI_RGB pixel carries no colour; clearing it lets equal pictures compare
    // equal.
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
  }
  if (section) DeleteObject(section);
  if (memory) DeleteDC(memory);
  ReleaseDC(window, windowDc);
  return read;
}

bool WindowPicture::WriteBmp(const std::string& path) const {
  const size_t data = pixels.size() * 4;
  std::vector<char> out(kFileHeader + kInfoHeader + data, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutLe(out, 2, static_cast<uint32_t>(out.size()), 4);
  // The pixels start right after both headers, at 14 + 40 = 54.
  PutLe(out, 10, kFileHeader + kInfoHeader, 4);
  PutLe(out, 14, kInfoHeader, 4);
  PutLe(out, 18, static_cast<uint32_t>(width), 4);
  PutLe(out, 22, static_cast<uint32_t>(-height), 4);  // top-down
  PutLe(out, 26, 1, 2);
  PutLe(out, 28, 32, 2);
  PutLe(out, 34, static_cast<uint32_t>(data), 4);
  if (data) std::memcpy(out.data() + kFileHeader + kInfoHeader, pixels.data(), data);
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

bool WindowPicture::ReadBmp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The size is tested first, so the header reads stay inside the data; a file that cannot be
  // opened reads as empty and fails here.
  if (in.size() < kFileHeader + kInfoHeader || in[0] != 'B' || in[1] != 'M' || GetLe(in, 28, 2) != 32) return false;
  const size_t offset = GetLe(in, 10, 4);
  width = static_cast<int>(GetLe(in, 18, 4));
  // A bottom-up file has a positive height, which turns negative here and is refused below.
  height = -static_cast<int32_t>(GetLe(in, 22, 4));
  if (width <= 0 || height <= 0 || offset + static_cast<size_t>(width) * height * 4 > in.size()) return false;
  pixels.resize(static_cast<size_t>(width) * height);
  std::memcpy(pixels.data(), in.data() + offset, pixels.size() * 4);
  return true;
}

}  // namespace testing_support
