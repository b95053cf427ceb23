// The text of a single-line edit control: a GBK byte string whose positions always fall between
// whole characters (a lead byte 0x81-0xFE and its trail byte 0x40-0xFE, 0x7F excepted, stay
// together). The bytes live in one buffer that is wiped whenever it is given up, so that a
// password leaves no copy behind in freed memory. Not part of the API.
#pragma once

#include <cstddef>

namespace vp::wm::controls {

// Overwrites bytes that held text, in a way the compiler keeps.
void WipeBytes(char* p, size_t n);

bool IsGbkLead(unsigned char b);
bool IsGbkTrail(unsigned char b);

// The length in bytes of the character of s[0, n) that starts at `at` (0 at the end).
size_t CharLengthAt(const char* s, size_t n, size_t at);
// The longest prefix of s[0, n) made of whole characters and at most `room` bytes long.
size_t WholeCharPrefix(const char* s, size_t n, size_t room);
size_t CharCountOf(const char* s, size_t n);

class EditText {
 public:
  EditText() = default;
  EditText(const EditText&) = delete;
  EditText& operator=(const EditText&) = delete;
  ~EditText();

  const char* data() const { return data_ ? data_ : ""; }
  size_t size() const { return size_; }

  void Assign(const char* s, size_t n) { Replace(0, size_, s, n); }
  // Replaces the bytes [from, to) by s[0, n).
  void Replace(size_t from, size_t to, const char* s, size_t n);

  // The length in bytes of the character that starts at pos (0 at the end).
  size_t CharLength(size_t pos) const;
  // The character boundary at or before pos (pos clamped to the text).
  size_t Floor(size_t pos) const;
  size_t Next(size_t pos) const;
  size_t Prev(size_t pos) const;
  size_t CharCount(size_t from, size_t to) const;

  // Word movement and selection: words are runs of characters other than spaces and tabs.
  size_t NextWordStart(size_t pos) const;
  size_t PrevWordStart(size_t pos) const;
  void WordAround(size_t pos, size_t* start, size_t* end) const;

 private:
  bool IsBlankAt(size_t pos) const;
  void Reserve(size_t capacity);

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace vp::wm::controls
