// A dialog template written word by word in the documented binary layout, independent of the
// product's builder (vpdialogtemplate.h), for the template tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace dialog_test {

struct Bytes {
  std::vector<WORD> words;
  Bytes& W(WORD w) {
    words.push_back(w);
    return *this;
  }
  Bytes& D(DWORD d) { return W(LOWORD(d)).W(HIWORD(d)); }
  Bytes& S(const std::u16string& s) {
    for (char16_t c : s) W(c);
    return W(0);
  }
  Bytes& Ordinal(WORD o) { return W(0xFFFF).W(o); }
  Bytes& Align() { return words.size() % 2 ? W(0) : *this; }
  // DLGTEMPLATE: style, extended style, item count, x, y, cx, cy.
  Bytes& Header(DWORD style, WORD count) { return D(style).D(0).W(count).W(0).W(0).W(100).W(50); }
  // DLGITEMTEMPLATE, DWORD-aligned: style, extended style, x, y, cx, cy, id.
  Bytes& Item(DWORD style, WORD id) {
    return Align().D(style | WS_CHILD | WS_VISIBLE).D(0).W(2).W(2).W(40).W(12).W(id);
  }
  std::vector<BYTE> Data() const {
    const auto* p = reinterpret_cast<const BYTE*>(words.data());
    return std::vector<BYTE>(p, p + words.size() * sizeof(WORD));
  }
};

}  // namespace dialog_test
