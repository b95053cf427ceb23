/*
 * Fills the GBK tables on the first call of Instance() by putting single codes through iconv, and
 * afterwards decodes by array lookup alone. The constructor opens one converter for each direction
 * and runs through the one-byte codes, the two-byte codes and the UTF-16 units in turn. A zero
 * entry means that there is no such character, which Decode reports by returning 0. Nothing writes
 * to the tables after construction, so threads can read them without a lock.
 */
#include "kernel/gbk_table.h"

#include <iconv.h>

namespace vp {
namespace {

// Converts one code with a fresh state; the number of output bytes, or 0 when iconv refuses it.
size_t ConvertOne(iconv_t cd, const char* in, size_t inLength, char* out, size_t outSize) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t left = inLength, room = outSize;
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0) return 0;
  return outSize - room;
}

// Owns one iconv descriptor; copying is deleted because two owners would close it twice.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

}  // namespace

const GbkTable& GbkTable::Instance() {
  static const GbkTable* table = new GbkTable;  // lives as long as the process
  return *table;
}

GbkTable::GbkTable() {
  const Iconv toUtf16("UTF-16LE", "CP936");
  const Iconv toGbk("CP936", "UTF-16LE");
  if (!toUtf16.ok() || !toGbk.ok()) return;  // then only ASCII converts
  char out[8];
  // Only a single UTF-16 unit fits a table entry. A refused code (0 bytes) or a surrogate pair (4
  // bytes) becomes 0. The bytes are joined low first, whatever the host's order: 0x00, 0x4E gives
  // 0x4E00.
  auto unitOf = [&](size_t bytes) -> char16_t {
    if (bytes != 2) return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
  };
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char in[1] = {static_cast<char>(b)};
    single_[b - 0x80] = unitOf(ConvertOne(toUtf16.get(), in, 1, out, sizeof out));
  }
  for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
    for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      // One row of 191 trails per lead byte: 0x81 0x40 lands at index 0, 0x82 0x40 at 191. Decode
      // must use the same formula.
      double_[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)] =
          unitOf(ConvertOne(toUtf16.get(), in, 2, out, sizeof out));
    }
  }
  for (unsigned u = 1; u < 0x80; ++u) encode_[u] = static_cast<uint16_t>(u);
  for (unsigned u = 0x80; u < 0x10000; ++u) {
    if (u >= 0xD800 && u < 0xE000) continue;  // surrogates stand for no character alone
    const char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    const size_t bytes = ConvertOne(toGbk.get(), in, 2, out, sizeof out);
    if (bytes == 1) encode_[u] = static_cast<unsigned char>(out[0]);
    if (bytes == 2)
      encode_[u] =
          static_cast<uint16_t>((static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]));
  }
}

size_t GbkTable::Decode(const unsigned char* bytes, size_t length, char16_t& unit) const {
  if (length == 0) return 0;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) {
    unit = lead;
    return 1;
  }
  // A byte that is a character by itself wins over its use as a lead byte.
  if (single_[lead - 0x80]) {
    unit = single_[lead - 0x80];
    return 1;
  }
  // Also refuses a lead byte cut off at the end of the input. The range tests keep the index
  // inside double_, and unit stays unchanged on failure.
  if (length < 2 || lead < kFirstLead || lead > kLastLead || bytes[1] < kFirstTrail || bytes[1] > kLastTrail) return 0;
  const char16_t u = double_[(lead - kFirstLead) * kTrails + (bytes[1] - kFirstTrail)];
  if (!u) return 0;
  unit = u;
  return 2;
}

}  // namespace vp
