#include "user/controls/edit_text.h"

#include <algorithm>
#include <cstring>

namespace vp::wm::controls {
void WipeBytes(char* p, size_t n) {
  volatile char* v = p;
  while (n--) *v++ = 0;
}

size_t CharLengthAt(const char* s, size_t n, size_t at) {
  if (at >= n) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(s);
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

size_t CharCountOf(const char* s, size_t n) {
  size_t count = 0;
  for (size_t at = 0; at < n; ++count) at += CharLengthAt(s, n, at);
  return count;
}

EditText::~EditText() {
  if (data_) WipeBytes(data_, capacity_);
  delete[] data_;
}

void EditText::Reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  capacity = std::max(capacity, capacity_ * 2);
  char* fresh = new char[capacity];
  if (data_) {
    std::memcpy(fresh, data_, size_ + 1);
    WipeBytes(data_, capacity_);
    delete[] data_;
  }
  data_ = fresh;
  capacity_ = capacity;
}

void EditText::Replace(size_t from, size_t to, const char* s, size_t n) {
  from = std::min(from, size_);
  to = std::clamp(to, from, size_);
  const size_t length = size_ - (to - from) + n;
  Reserve(std::max<size_t>(length + 1, 16));
  std::memmove(data_ + from + n, data_ + to, size_ - to);
  if (n) std::memcpy(data_ + from, s, n);
  if (length < size_) WipeBytes(data_ + length, size_ - length);
  size_ = length;
  data_[size_] = '\0';
}

size_t EditText::CharLength(size_t pos) const { return CharLengthAt(data_, size_, pos); }

size_t EditText::Floor(size_t pos) const {
  pos = std::min(pos, size_);
  size_t at = 0;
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

size_t EditText::CharCount(size_t from, size_t to) const {
  size_t count = 0;
  for (size_t at = Floor(from); at < std::min(to, size_); at += CharLength(at)) ++count;
  return count;
}

bool EditText::IsBlankAt(size_t pos) const { return pos < size_ && (data_[pos] == ' ' || data_[pos] == '\t'); }

size_t EditText::NextWordStart(size_t pos) const {
  pos = Floor(pos);
  while (pos < size_ && !IsBlankAt(pos)) pos += CharLength(pos);
  while (pos < size_ && IsBlankAt(pos)) pos += CharLength(pos);
  return pos;
}

size_t EditText::PrevWordStart(size_t pos) const {
  pos = Floor(pos);
  while (pos > 0 && IsBlankAt(Prev(pos))) pos = Prev(pos);
  while (pos > 0 && !IsBlankAt(Prev(pos))) pos = Prev(pos);
  return pos;
}

void EditText::WordAround(size_t pos, size_t* start, size_t* end) const {
  pos = Floor(pos);
  // On a blank, or at the end after a word, the run to the left counts.
  const bool blank = pos < size_ ? IsBlankAt(pos) : (pos > 0 && IsBlankAt(Prev(pos)));
  size_t s = pos, e = pos;
  while (s > 0 && IsBlankAt(Prev(s)) == blank) s = Prev(s);
  while (e < size_ && IsBlankAt(e) == blank) e += CharLength(e);
  *start = s;
  *end = e;
}

}  // namespace vp::wm::controls
