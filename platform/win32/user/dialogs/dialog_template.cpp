// Binary dialog templates: a bounds-checked reader over the packed WORD fields.
#include "user/dialogs/dialog_template.h"

#include <cstring>

namespace vp::wm::dialogs {
namespace {

// A little-endian read of the first four bytes 01 00 FF FF; a plain DLGTEMPLATE begins with its
// style DWORD instead.
constexpr DWORD kExSignature = 0xFFFF0001;         // dlgVer 1 and signature 0xFFFF of DLGTEMPLATEEX
constexpr DWORD kShellFont = DS_SETFONT | 0x0008;  // DS_SHELLFONT includes DS_FIXEDSYS

// Failure is sticky: once a read does not fit, ok_ stays false and later reads give zero or empty
// values, so callers can read a run of fields and test Ok() once. pos_ never passes size_, which
// keeps size_ - pos_ from wrapping.
class Reader {
 public:
  Reader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  bool Bytes(void* out, size_t n) {
    // Compared by subtraction, since pos_ + n could overflow for a huge n.
    if (!ok_ || size_ - pos_ < n) return ok_ = false;
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  WORD Word() {
    WORD w = 0;
    Bytes(&w, sizeof w);
    return w;
  }
  DWORD Dword() {
    DWORD d = 0;
    Bytes(&d, sizeof d);
    return d;
  }
  short Short() { return static_cast<short>(Word()); }
  BYTE Byte() {
    BYTE b = 0;
    Bytes(&b, 1);
    return b;
  }
  // A NUL-terminated UTF-16 string, as GBK.
  std::string Text() {
    std::u16string wide;
    // A failed Word() returns 0 and clears ok_, so a string without its NUL ends the loop and
    // comes back empty.
    for (WORD w = Word(); ok_ && w; w = Word()) wide.push_back(static_cast<char16_t>(w));
    if (!ok_ || wide.empty()) return {};
    // The first call only measures. The length is passed explicitly, so the count has no NUL and
    // text gets exactly n bytes.
    const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
      WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()), text.data(),
                          n, nullptr, nullptr);
    return text;
  }
  // 0x0000 (none), 0xFFFF and an ordinal, or a string.
  TemplateName Name() {
    TemplateName name;
    const size_t at = pos_;
    const WORD first = Word();
    if (first == 0xFFFF) {
      name.ordinal = Word();
    } else if (first != 0) {
      // The word just read is already the string's first character, so the reader goes back to it.
      pos_ = at;
      name.text = Text();
    }
    return name;
  }
  void AlignDword() {
    // Rounds up to a multiple of 4 counted from the template's start, not from the memory address:
    // 21 becomes 24, 24 stays.
    const size_t aligned = (pos_ + 3) & ~static_cast<size_t>(3);
    if (aligned > size_) {
      // The last item's padding may be missing; a later read fails if anything follows.
      pos_ = size_;
      return;
    }
    pos_ = aligned;
  }
  // Skips n bytes, returning where they started.
  const BYTE* Skip(size_t n) {
    if (!ok_ || size_ - pos_ < n) {
      ok_ = false;
      return nullptr;
    }
    const BYTE* at = data_ + pos_;
    pos_ += n;
    return at;
  }
  const BYTE* Here() const { return data_ + pos_; }
  bool Ok() const { return ok_; }

 private:
  const BYTE* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void ReadItem(Reader& r, bool ex, TemplateItem& item) {
  r.AlignDword();
  if (ex) {
    r.Dword();  // help id
    item.exStyle = r.Dword();
    item.style = r.Dword();
  } else {
    item.style = r.Dword();
    item.exStyle = r.Dword();
  }
  item.x = r.Short();
  item.y = r.Short();
  item.cx = r.Short();
  item.cy = r.Short();
  // The extended form stores the id as a DWORD; only its low 16 bits are kept.
  item.id = ex ? static_cast<WORD>(r.Dword()) : r.Word();
  item.className = r.Name();
  item.title = r.Name();
  // Taken before the size is read, so createData points at the size WORD itself. It points into
  // the caller's template and is not a copy, so the template must outlive the items.
  const BYTE* sizeWord = r.Here();
  const WORD createSize = r.Word();
  if (createSize && r.Skip(createSize)) item.createData = sizeWord;
}

}  // namespace

bool ReadDialogTemplate(const void* data, size_t size, DialogTemplate& out) {
  if (!data) return false;
  Reader r(static_cast<const BYTE*>(data), size);
  out = DialogTemplate{};
  const DWORD first = r.Dword();
  const bool ex = first == kExSignature;
  if (ex) {
    r.Dword();  // help id
    out.exStyle = r.Dword();
    out.style = r.Dword();
  } else {
    // Without the signature, the DWORD already read is the style.
    out.style = first;
    out.exStyle = r.Dword();
  }
  const WORD count = r.Word();
  out.x = r.Short();
  out.y = r.Short();
  out.cx = r.Short();
  out.cy = r.Short();
  const TemplateName menu = r.Name();
  out.hasMenu = menu.ordinal || !menu.text.empty();
  out.className = r.Name();
  out.title = r.Name().text;
  // These fields are present only with the font style; reading them otherwise would consume the
  // first item's bytes.
  if (out.style & (ex ? kShellFont : DS_SETFONT)) {
    out.pointSize = r.Word();
    if (ex) {
      out.weight = r.Word();
      out.italic = r.Byte() != 0;
      r.Byte();  // character set
    }
    out.face = r.Text();
  }
  // Checked before the items are allocated, so a truncated header never gets that far.
  if (!r.Ok()) return false;
  out.items.resize(count);
  for (TemplateItem& item : out.items) {
    ReadItem(r, ex, item);
    if (!r.Ok()) return false;
  }
  return true;
}

}  // namespace vp::wm::dialogs
