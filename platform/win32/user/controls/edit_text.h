// The text of a single-line edit control: a GBK byte string whose positions always fall between
// whole characters (a lead byte 0x81-0xFE and its trail byte 0x40-0xFE, 0x7F excepted, stay
// together). The bytes live in one buffer that is wiped whenever it is given up, so that a
// password leaves no copy behind in freed memory.
//
// Beside the bytes, an index of the characters in blocks of a few hundred, each with its byte
// count and the width of every character: finding a position, its x or the character at an x
// walks the blocks and then one block, and a change measures only the blocks it touches, so
// typing costs the same in a long text as in a short one. Not part of the API.
#pragma once

#include <cstddef>
#include <vector>

namespace vp::wm::controls {

// Overwrites bytes that held text, in a way the compiler keeps.
void WipeBytes(char* p, size_t n);

bool IsGbkLead(unsigned char b);
bool IsGbkTrail(unsigned char b);

// The length in bytes of the character of s[0, n) that starts at `at` (0 at the end).
size_t CharLengthAt(const char* s, size_t n, size_t at);
// The longest prefix of s[0, n) made of whole characters and at most `room` bytes long.
size_t WholeCharPrefix(const char* s, size_t n, size_t room);

// The width of one character as the edit shows it.
class CharMeasure {
 public:
  virtual int Width(const char* s, size_t n) = 0;

 protected:
  ~CharMeasure() = default;
};

class EditText {
 public:
  EditText();
  EditText(const EditText&) = delete;
  EditText& operator=(const EditText&) = delete;
  ~EditText();

  const char* data() const { return data_ ? data_ : ""; }
  size_t size() const { return size_; }

  void Assign(const char* s, size_t n, CharMeasure& measure) { Replace(0, size_, s, n, measure); }
  // Replaces the characters [from, to) by s[0, n) and measures the characters around the change.
  void Replace(size_t from, size_t to, const char* s, size_t n, CharMeasure& measure);
  // Measures every character anew (the font or the password character changed).
  void Remeasure(CharMeasure& measure);

  // The length in bytes of the character that starts at pos (0 at the end).
  size_t CharLength(size_t pos) const;
  // The character boundary at or before pos (pos clamped to the text).
  size_t Floor(size_t pos) const;
  size_t Next(size_t pos) const;
  size_t Prev(size_t pos) const;

  // Word movement and selection: words are runs of characters other than spaces and tabs.
  size_t NextWordStart(size_t pos) const;
  size_t PrevWordStart(size_t pos) const;
  void WordAround(size_t pos, size_t* start, size_t* end) const;

  // Geometry: x from the start of the text, the measured widths added up.
  int Width() const { return width_; }
  int XOf(size_t pos) const;              // of the boundary at or before pos
  size_t FirstBoundaryFrom(int x) const;  // the first boundary at x or right of it; the end if none
  size_t LastBoundaryUpTo(int x) const;   // the last boundary at x or left of it; 0 if none

 private:
  struct Block {
    size_t bytes = 0;
    int width = 0;
    std::vector<int> widths;  // one per character
  };
  // A block with the byte and the x at which it starts.
  struct Spot {
    size_t block;
    size_t start;
    int x;
  };
  // The block holding the character at pos; the last block for the end of the text.
  Spot BlockAt(size_t pos) const;
  // Replaces blocks_[first, last] by blocks for the characters from `start` to `end` (new
  // coordinates), taking in the following blocks while a character runs past `end` or the run is
  // short.
  void Rebuild(size_t first, size_t last, size_t start, size_t end, CharMeasure& measure);
  bool IsBlankAt(size_t pos) const;
  void Reserve(size_t capacity);
  void ReplaceBytes(size_t from, size_t to, const char* s, size_t n);

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  std::vector<Block> blocks_;  // in text order, covering it; never empty
  int width_ = 0;
};

}  // namespace vp::wm::controls
