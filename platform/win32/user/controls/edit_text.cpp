/*
 * Edits and measures a GBK text kept in two forms: bytes in one zero-terminated buffer, and blocks
 * that hold the width of each character. Replace snaps its range to character boundaries, changes
 * the bytes, then rebuilds the touched blocks from the new bytes, so the blocks depend on the
 * bytes being changed first. Lookups add up block sizes or widths to find a block, then step
 * through its characters. A trail byte can look like a lead byte, so a boundary is found by
 * reading forward from the start of a block.
 */
#include "user/controls/edit_text.h"

#include <algorithm>
#include <cstring>

namespace vp::wm::controls {
namespace {

constexpr size_t kBlockChars = 256;     // a rebuilt run is cut into blocks of about this many characters
constexpr size_t kMaxBlockChars = 512;  // a run up to this long stays one block
constexpr size_t kMinBlockChars = 64;   // a shorter run takes in the block after it

}  // namespace

void WipeBytes(char* p, size_t n) {
  // Plain stores into memory that is about to be freed may be dropped as having no effect;
  // volatile stores must be carried out.
  volatile char* v = p;
  while (n--) *v++ = 0;
}

size_t CharLengthAt(const char* s, size_t n, size_t at) {
  if (at >= n) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(s);
  // A lead byte at the end, or before a byte that is no trail byte, counts as one character, so a
  // scan moves on even over broken text.
  return IsGbkLead(b[at]) && at + 1 < n && IsGbkTrail(b[at + 1]) ? 2 : 1;
}

bool IsGbkLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsGbkTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

size_t WholeCharPrefix(const char* s, size_t n, size_t room) {
  size_t pos = 0;
  while (pos < n) {
    const size_t next = pos + CharLengthAt(s, n, pos);
    if (next > room) break;
    pos = next;
  }
  return pos;
}

// One empty block from the start lets BlockAt and XOf index the list without asking whether it is
// empty.
EditText::EditText() : blocks_(1) {}

EditText::~EditText() {
  if (data_) WipeBytes(data_, capacity_);
  delete[] data_;
}

void EditText::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  capacity = std::max(capacity, capacity_ * 2);
  char* fresh = new char[capacity];
  if (data_) {
    // The copy takes the terminator along, and the old buffer is wiped over its full capacity
    // before it is freed.
    std::memcpy(fresh, data_, size_ + 1);
    WipeBytes(data_, capacity_);
    delete[] data_;
  }
  data_ = fresh;
  capacity_ = capacity;
}

void EditText::ReplaceBytes(size_t from, size_t to, const char* s, size_t n) {
  // With 10 bytes, replacing [2, 5) by one byte gives length 8: the tail moves from 5 to 3 and the
  // bytes 8 and 9 left behind are wiped.
  const size_t length = size_ - (to - from) + n;
  Reserve(std::max<size_t>(length + 1, 16));
  std::memmove(data_ + from + n, data_ + to, size_ - to);
  if (n) std::memcpy(data_ + from, s, n);
  if (length < size_) WipeBytes(data_ + length, size_ - length);
  size_ = length;
  data_[size_] = '\0';
}

EditText::Spot EditText::BlockAt(size_t pos) const {
  Spot spot{0, 0, 0};
  while (spot.block + 1 < blocks_.size() && pos >= spot.start + blocks_[spot.block].bytes) {
    spot.start += blocks_[spot.block].bytes;
    spot.x += blocks_[spot.block].width;
    ++spot.block;
  }
  return spot;
}

void EditText::Replace(size_t from, size_t to, const char* s, size_t n, CharMeasure& measure) {
  from = Floor(from);
  to = std::max(from, Floor(to));
  // The character before `from` may pair with the first new byte: its block is rebuilt too.
  const Spot first = BlockAt(from > 0 ? from - 1 : 0);
  // The block that starts at `to` is rebuilt as well, since the last new byte may pair with the
  // byte after it.
  const Spot last = BlockAt(to);
  const size_t end = last.start + blocks_[last.block].bytes;
  ReplaceBytes(from, to, s, n);
  Rebuild(first.block, last.block, first.start, end - (to - from) + n, measure);
}

void EditText::Rebuild(size_t first, size_t last, size_t start, size_t end, CharMeasure& measure) {
  for (size_t i = first; i <= last; ++i) width_ -= blocks_[i].width;
  blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(first), blocks_.begin() + static_cast<ptrdiff_t>(last) + 1);
  std::vector<int> widths;
  std::vector<unsigned char> lengths;
  size_t pos = start;
  for (;;) {
    for (size_t n; pos < end; pos += n) {
      n = CharLength(pos);
      lengths.push_back(static_cast<unsigned char>(n));
      widths.push_back(measure.Width(data_ + pos, n));
    }
    // Past the end, a character took the first byte of the next block: that block is parsed anew.
    if (first < blocks_.size() && (pos > end || widths.size() < kMinBlockChars)) {
      // Only `end` grows while pos stays, so the characters measured so far are kept and parsing
      // goes on behind them.
      end += blocks_[first].bytes;
      width_ -= blocks_[first].width;
      blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(first));
      continue;
    }
    break;
  }
  const size_t count = widths.size();
  // 600 characters make (600 + 255) / 256 = 3 pieces, cut at 200, 400 and 600; 512 stay in one.
  const size_t pieces = count <= kMaxBlockChars ? 1 : (count + kBlockChars - 1) / kBlockChars;
  std::vector<Block> built(pieces);
  for (size_t p = 0, at = 0; p < pieces; ++p) {
    Block& b = built[p];
    const size_t stop = count * (p + 1) / pieces;
    b.widths.assign(widths.begin() + static_cast<ptrdiff_t>(at), widths.begin() + static_cast<ptrdiff_t>(stop));
    for (; at < stop; ++at) {
      b.bytes += lengths[at];
      b.width += widths[at];
    }
    width_ += b.width;
  }
  if (count == 0 && !blocks_.empty()) return;  // nothing left of the run: the blocks around it hold the text
  // For an empty text the list is empty here and one empty block goes in, so it never runs out of
  // blocks.
  blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(first), std::make_move_iterator(built.begin()),
                 std::make_move_iterator(built.end()));
}

void EditText::Remeasure(CharMeasure& measure) {
  width_ = 0;
  size_t pos = 0;
  for (Block& b : blocks_) {
    b.width = 0;
    for (int& w : b.widths) {
      const size_t n = CharLength(pos);
      w = measure.Width(data_ + pos, n);
      b.width += w;
      pos += n;
    }
    width_ += b.width;
  }
}

size_t EditText::CharLength(size_t pos) const { return CharLengthAt(data_, size_, pos); }

size_t EditText::Floor(size_t pos) const {
  pos = std::min(pos, size_);
  size_t at = BlockAt(pos).start;
  // In a block of the bytes 81 81 81 81, position 3 steps from 0 to 2 and stops there, as the next
  // boundary is 4.
  while (at < pos) {
    const size_t next = at + CharLength(at);
    if (next > pos) break;
    at = next;
  }
  return at;
}

size_t EditText::Next(size_t pos) const {
  pos = Floor(pos);
  return pos + CharLength(pos);
}

size_t EditText::Prev(size_t pos) const {
  pos = Floor(pos);
  return pos == 0 ? 0 : Floor(pos - 1);
}

int EditText::XOf(size_t pos) const {
  pos = std::min(pos, size_);
  const Spot spot = BlockAt(pos);
  const Block& b = blocks_[spot.block];
  int x = spot.x;
  size_t at = spot.start;
  for (size_t k = 0; k < b.widths.size(); ++k) {
    const size_t next = at + CharLength(at);
    if (next > pos) break;
    x += b.widths[k];
    at = next;
  }
  return x;
}

size_t EditText::FirstBoundaryFrom(int x) const {
  if (x <= 0) return 0;
  size_t start = 0;
  int bx = 0;
  for (const Block& b : blocks_) {
    // With widths 8, 8 and 16, x = 10 passes the boundaries 0 and 8 and returns the one at 16.
    if (bx + b.width >= x) {
      size_t at = start;
      for (int w : b.widths) {
        if (bx >= x) return at;
        bx += w;
        at += CharLength(at);
      }
      return at;
    }
    start += b.bytes;
    bx += b.width;
  }
  return size_;
}

size_t EditText::LastBoundaryUpTo(int x) const {
  if (x < 0) return 0;
  size_t start = 0;
  int bx = 0;
  for (const Block& b : blocks_) {
    // The same widths and x = 10 give the boundary at 8 here, because the second character would
    // end at 16.
    if (bx + b.width > x) {
      size_t at = start;
      for (int w : b.widths) {
        if (bx + w > x) return at;
        bx += w;
        at += CharLength(at);
      }
      return at;
    }
    start += b.bytes;
    bx += b.width;
  }
  return size_;
}

// A space or a tab is never part of a double-byte character, so words are found byte by byte: a
// position next to a blank is always a boundary.
bool EditText::IsBlankAt(size_t pos) const { return pos < size_ && (data_[pos] == ' ' || data_[pos] == '\t'); }

// In "ab  cd", position 1 first runs to the end of the word at 2, then over the blanks to 4.
size_t EditText::NextWordStart(size_t pos) const {
  pos = Floor(pos);
  while (pos < size_ && !IsBlankAt(pos)) pos += CharLength(pos);
  while (pos < size_ && IsBlankAt(pos)) pos += CharLength(pos);
  return pos;
}

// The blanks go first and then the word: in "ab  cd", position 4 goes back to 2 and on to 0.
size_t EditText::PrevWordStart(size_t pos) const {
  pos = Floor(pos);
  while (pos > 0 && IsBlankAt(pos - 1)) --pos;
  while (pos > 0 && !IsBlankAt(pos - 1)) --pos;
  return pos;
}

void EditText::WordAround(size_t pos, size_t* start, size_t* end) const {
  pos = Floor(pos);
  // On a blank, or at the end after a word, the run to the left counts.
  const bool blank = pos < size_ ? IsBlankAt(pos) : (pos > 0 && IsBlankAt(pos - 1));
  // Both ends spread over characters of the same kind: in "ab  cd", position 2 gives the blanks
  // [2, 4) and the end gives [4, 6).
  size_t s = pos, e = pos;
  while (s > 0 && IsBlankAt(s - 1) == blank) --s;
  while (e < size_ && IsBlankAt(e) == blank) e += CharLength(e);
  *start = s;
  *end = e;
}

}  // namespace vp::wm::controls
