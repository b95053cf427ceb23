// Bitmaps and DCs to PNG files, for people to look at.
#include <png.h>

#include <cstdio>
#include <vector>

#include "gdi/gdi_internal.h"
#include "vpplatform.h"

namespace vp::gdi {
namespace {

// Writes a surface as an 8-bit RGB PNG through libpng, one converted row at a time, leaving out
// the top byte of each pixel. The exported functions resolve a bitmap or DC handle to its surface
// and hold the lock until the file is closed. They return TRUE only when both the encoding and the
// closing of the file succeed.
bool WritePng(const Surface& s, const char* path) {
  if (!s.bits || !path || s.width <= 0 || s.height <= 0) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // Allocated before setjmp, so that a jump out of libpng does not skip its destructor.
  std::vector<png_byte> row(static_cast<size_t>(s.width) * 3);
  // An error inside libpng jumps back here with a nonzero value, and control goes on to the
  // cleanup with ok still false.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
      const uint32_t* in = s.Row(y);
      for (int x = 0; x < s.width; ++x) {
        // The pixel 0x00112233 is written as the bytes 11, 22, 33: red, green, blue.
        row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>((in[x] >> 16) & 0xFF);
        row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((in[x] >> 8) & 0xFF);
        row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(in[x] & 0xFF);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // fclose stands first so that the file is closed even after an encoding error; its own failure
  // also makes the result false.
  return std::fclose(file) == 0 && ok;
}

}  // namespace
}  // namespace vp::gdi

using namespace vp::gdi;

extern "C" {

BOOL WINAPI VpWriteBitmapPng(HBITMAP hBitmap, LPCSTR lpszPath) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  BitmapObject* b = LookupAs<BitmapObject>(hBitmap, Kind::Bitmap);
  return (b && WritePng(b->surface(), lpszPath)) ? TRUE : FALSE;
}

BOOL WINAPI VpWriteDcPng(HDC hdc, LPCSTR lpszPath) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  return (dc && WritePng(TargetOf(*dc), lpszPath)) ? TRUE : FALSE;
}

}  // extern "C"
