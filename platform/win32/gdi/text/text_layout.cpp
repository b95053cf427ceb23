#include "gdi/text/text_layout.h"

#include <algorithm>

#include "gdi/text/gbk_decode.h"

namespace vp::gdi::text {
namespace {

struct Item {
  char32_t code;
  bool wide;       // a double-byte character: lines may break before and after it
  bool underline;  // prefixed by &
};

using Paragraph = std::vector<Item>;

// Removes the & prefixes: "&x" underlines x (unless hidden), "&&" is a literal &.
Paragraph Items(const std::vector<GbkChar>& chars, UINT format) {
  Paragraph items;
  const bool prefixes = !(format & DT_NOPREFIX);
  for (size_t i = 0; i < chars.size(); ++i) {
    bool underline = false;
    if (prefixes && chars[i].code == '&') {
      if (++i == chars.size()) break;
      underline = chars[i].code != '&' && !(format & DT_HIDEPREFIX);
    }
    items.push_back({chars[i].code, chars[i].bytes == 2, underline});
  }
  return items;
}

// Splits at CR LF, LF and CR; a break at the very end starts no further line.
std::vector<Paragraph> Paragraphs(const Paragraph& items, UINT format) {
  if (format & DT_SINGLELINE) return {items};
  std::vector<Paragraph> out(1);
  for (size_t i = 0; i < items.size(); ++i) {
    const char32_t c = items[i].code;
    if (c != '\r' && c != '\n') {
      out.back().push_back(items[i]);
      continue;
    }
    if (c == '\r' && i + 1 < items.size() && items[i + 1].code == '\n') ++i;
    if (i + 1 < items.size()) out.emplace_back();
  }
  return out;
}

class Placer {
 public:
  Placer(FontInstance& font, UINT format)
      : font_(font), tabWidth_((format & DT_EXPANDTABS) ? std::max(1, 8 * font.aveCharWidth) : 0) {}

  // The character placed at pen position x from the start of its line.
  PlacedChar Place(const Item& item, int x) const {
    if (item.code == '\t' && tabWidth_) return {item.code, tabWidth_ - x % tabWidth_, false, item.underline};
    return {item.code, font_.GlyphFor(item.code).advance, true, item.underline};
  }

  Line Range(const Paragraph& p, size_t begin, size_t end) const {
    Line line;
    int x = 0;
    for (size_t i = begin; i < end; ++i) {
      line.push_back(Place(p[i], x));
      x += line.back().advance;
    }
    return line;
  }

 private:
  FontInstance& font_;
  const int tabWidth_;
};

bool BreaksBefore(const Paragraph& p, size_t i, size_t start) {
  return p[i].code == ' ' || (i > start && (p[i].wide || p[i - 1].wide));
}

// Breaks after spaces and around double-byte characters. A word wider than the line stays whole
// and overflows it, unless DT_EDITCONTROL breaks it where it overflows, as an edit control does.
// The spaces at a break are dropped.
void Wrap(const Placer& placer, const Paragraph& p, int width, bool breakWords, std::vector<Line>& out) {
  size_t start = 0;
  do {
    int x = 0;
    size_t breakAt = 0;
    size_t i = start;
    for (; i < p.size(); ++i) {
      const bool space = p[i].code == ' ';
      if (BreaksBefore(p, i, start)) breakAt = i;
      const int advance = placer.Place(p[i], x).advance;
      if (!space && i > start && x + advance > width) break;
      x += advance;
    }
    if (i < p.size() && breakAt <= start && !breakWords)
      while (i < p.size() && !BreaksBefore(p, i, start)) ++i;  // the rest of the first word
    size_t end = i;
    if (i < p.size()) {
      if (breakAt > start) end = breakAt;
      while (end > start && p[end - 1].code == ' ') --end;
      if (end == start) end = i;
    }
    out.push_back(placer.Range(p, start, end));
    start = end;
    if (i < p.size())
      while (start < p.size() && p[start].code == ' ') ++start;
  } while (start < p.size());
}

void EndEllipsis(const Placer& placer, Line& line, int width) {
  if (WidthOf(line) <= width) return;
  const Item dot{'.', false, false};
  const int dotsWidth = 3 * placer.Place(dot, 0).advance;
  while (!line.empty() && WidthOf(line) + dotsWidth > width) line.pop_back();
  for (int i = 0; i < 3; ++i) line.push_back(placer.Place(dot, WidthOf(line)));
}

}  // namespace

std::vector<Line> LayOut(FontInstance& font, const char* text, size_t length, UINT format, int width) {
  const Placer placer(font, format);
  std::vector<Line> lines;
  for (const Paragraph& p : Paragraphs(Items(DecodeGbk(text, length), format), format)) {
    if (format & DT_WORDBREAK)
      Wrap(placer, p, width, (format & DT_EDITCONTROL) != 0, lines);
    else
      lines.push_back(placer.Range(p, 0, p.size()));
  }
  if (format & DT_END_ELLIPSIS)
    for (Line& line : lines) EndEllipsis(placer, line, width);
  return lines;
}

}  // namespace vp::gdi::text
