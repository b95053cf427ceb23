// Code page 936 (GBK) as two lookup tables, built once from the system's iconv definition of
// CP936 by converting each code on its own, so that no text of a caller ever passes through iconv.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vp {

class GbkTable {
 public:
  static const GbkTable& Instance();

  // The UTF-16 unit of the character at bytes[0..length), and how many bytes it takes (1 or 2);
  // 0 when the bytes there are no character.
  size_t Decode(const unsigned char* bytes, size_t length, char16_t& unit) const;
  // The GBK code of a UTF-16 unit: one byte (below 0x100) or a lead byte and a trail byte
  // (lead << 8 | trail); 0 when GBK lacks it (and for U+0000, which is byte 0).
  uint16_t Encode(char16_t unit) const { return encode_[unit]; }

 private:
  GbkTable();

  static constexpr int kFirstLead = 0x81, kLastLead = 0xFE, kFirstTrail = 0x40, kLastTrail = 0xFE;
  static constexpr int kTrails = kLastTrail - kFirstTrail + 1;

  char16_t single_[0x80] = {};  // bytes 0x80-0xFF that stand alone
  char16_t double_[(kLastLead - kFirstLead + 1) * kTrails] = {};
  uint16_t encode_[0x10000] = {};
};

}  // namespace vp
