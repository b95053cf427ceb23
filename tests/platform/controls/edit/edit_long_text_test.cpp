// Edit controls with long texts: the default text limit a user meets, positions, selections and
// character x positions that stay right through many edits anywhere in a text of thousands of
// characters (double-byte characters and stray lead bytes included), and a long text scrolled to
// its middle looks like the same characters at the start of a short one.
#include <random>

#include "platform/controls/edit/edit_fixture.h"

namespace {

// GBK pieces: single bytes, double-byte characters, a stray lead byte that pairs with whatever
// trail byte follows it, and a byte that is a valid trail.
const char* const kPieces[] = {"a", "W", "i", " ", "\xD6\xD0", "\xCE\xC4", "\x81", "A", "\x81\x81"};

// The character boundaries of a GBK text, read from its start as the platform reads it.
std::vector<size_t> BoundariesOf(const std::string& s) {
  std::vector<size_t> out{0};
  for (size_t at = 0; at < s.size();) {
    const auto lead = static_cast<unsigned char>(s[at]);
    const auto trail = at + 1 < s.size() ? static_cast<unsigned char>(s[at + 1]) : 0;
    const bool pair = lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
    at += pair ? 2 : 1;
    out.push_back(at);
  }
  return out;
}

size_t FloorOf(const std::vector<size_t>& bounds, size_t pos) {
  return *(std::upper_bound(bounds.begin(), bounds.end(), pos) - 1);
}

class EditLongTextTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    font_ = CreateFontA(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "\xCB\xCE\xCC\xE5");
  }
  void TearDown() override {
    EditTest::TearDown();
    DeleteObject(font_);
  }

  HWND CreateLongEdit(const std::string& text, DWORD style, int width) {
    HWND edit = CreateEdit("", ES_AUTOHSCROLL | style, 10, 10, width, 24);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    SetWindowTextA(edit, text.c_str());
    return edit;
  }

  // The width of s[0, n) in the test's font, as a password shows it when `mask` is set.
  int ExtentOf(HWND edit, const std::string& s, size_t n, bool mask) {
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, font_);
    SIZE size{};
    if (mask) {
      GetTextExtentPoint32A(dc, "*", 1, &size);
      size.cx *= static_cast<LONG>(std::lower_bound(bounds_.begin(), bounds_.end(), n) - bounds_.begin());
    } else {
      GetTextExtentPoint32A(dc, s.data(), static_cast<int>(n), &size);
    }
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    return size.cx;
  }

  std::string RandomPieces(std::mt19937& rng, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += kPieces[rng() % std::size(kPieces)];
    return s;
  }

  HFONT font_ = nullptr;
  std::vector<size_t> bounds_;
};

TEST_F(EditLongTextTest, AUserTypesAtMost32767CharactersBeforeTheLimitIsSet) {
  // EM_LIMITTEXT: "Before EM_LIMITTEXT is called, the default limit ... is 32,767 characters."
  SKIP_KNOWN_WINE_DIFFERENCE("Wine 8's default limit is 30,000");
  HWND edit = CreateEdit("", ES_AUTOHSCROLL);
  SetWindowTextA(edit, std::string(32760, 'x').c_str());
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 100, 100);
  events_.clear();
  Type("0123456789");
  EXPECT_EQ(GetWindowTextLengthA(edit), 32767);
  EXPECT_EQ(TextOf(edit).substr(100, 8), "0123456x");
  const std::vector<UINT> codes = NotificationsOf(edit);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), UINT{EN_MAXTEXT}), 3) << "for each character refused";
}

TEST_F(EditLongTextTest, PositionsAndWidthsStayRightThroughEditsAnywhere) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  for (const DWORD style : {DWORD{0}, DWORD{ES_PASSWORD}}) {
    SCOPED_TRACE(style ? "password" : "plain text");
    std::mt19937 rng(7);
    std::string model = RandomPieces(rng, 1200);
    HWND edit = CreateLongEdit(model, style, 300);
    SetFocus(edit);
    for (int round = 0; round < 1000; ++round) {
      SCOPED_TRACE(round);
      bounds_ = BoundariesOf(model);
      // A caret or a short selection, a long one now and then while the text is long; the
      // positions sometimes past the end.
      const bool trim = model.size() > 2400 && rng() % 4 == 0;
      const size_t a = rng() % (model.size() + 3);
      const size_t b = trim ? rng() % (model.size() + 3) : a + rng() % 4;
      SendMessageA(edit, EM_SETSEL, a, b);
      const size_t anchor = FloorOf(bounds_, std::min(a, model.size()));
      const size_t caret = FloorOf(bounds_, std::min(b, model.size()));
      size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
      ASSERT_EQ(SelOf(edit), std::make_pair(static_cast<DWORD>(from), static_cast<DWORD>(to)));
      std::string inserted;
      switch (rng() % 4) {
        case 0:  // a replacement
          inserted = RandomPieces(rng, static_cast<int>(rng() % 12));
          SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(inserted.c_str()));
          break;
        case 1:  // typed, a single byte or a whole double-byte character
          inserted = rng() % 2 ? "k" : "\xB2\xE2";
          for (char c : inserted) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
          break;
        case 2:  // Backspace
          if (from == to && from > 0) from = FloorOf(bounds_, from - 1);
          SendMessageA(edit, WM_CHAR, VK_BACK, 1);
          break;
        default:  // Delete
          if (from == to && to < model.size()) to = *std::upper_bound(bounds_.begin(), bounds_.end(), to);
          SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 1);
          break;
      }
      model.replace(from, to - from, inserted);
      bounds_ = BoundariesOf(model);
      const size_t at = FloorOf(bounds_, from + inserted.size());
      ASSERT_EQ(TextOf(edit), model);
      ASSERT_EQ(SelOf(edit), std::make_pair(static_cast<DWORD>(at), static_cast<DWORD>(at)));
      if (round % 10 != 0 || model.empty()) continue;
      // Each position's x, against the width of the text before it.
      const int origin = XOf(edit, 0);
      for (int probe = 0; probe < 24; ++probe) {
        const size_t pos = rng() % model.size();
        const size_t floor = FloorOf(bounds_, pos);
        ASSERT_EQ(XOf(edit, static_cast<int>(pos)) - origin, ExtentOf(edit, model, floor, style != 0)) << pos;
      }
    }
    DestroyWindow(edit);
  }
}

TEST_F(EditLongTextTest, AnEditAnywhereRereadsTheBytesAroundIt) {
  SKIP_KNOWN_WINE_DIFFERENCE(kWineCountsCharacters);
  // A stray lead byte pairs with a trail byte that comes to follow it, and one more lead byte
  // in a run of them pairs the bytes after it anew, up to the next byte that is neither. The
  // prefixes move the repeated units against wherever the control's own bookkeeping splits a text.
  struct Case {
    const char* name;
    std::string prefix;
    std::string unit;  // repeated to make the text
    const char* inserted;
    bool deleteAfter;  // Delete at each position instead of inserting
    size_t step;
  } cases[] = {
      {"a trail byte typed after a stray lead byte", "", "\x81 ", "A", false, 1},
      {"the byte between a stray lead byte and a trail byte deleted", "", "\x81 A", nullptr, true, 1},
      {"a lead byte in a run of lead bytes", "", "\x81", "\x81", false, 5},
      {"a lead byte before a pair and a stray lead byte", "", "\x81\x81\x81 ", "\x81", false, 1},
      {"the same, one character further", "a", "\x81\x81\x81 ", "\x81", false, 1},
      {"the same, two characters further", "ab", "\x81\x81\x81 ", "\x81", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.prefix;
    while (text.size() < 1000) text += c.unit;
    HWND edit = CreateLongEdit(text, 0, 300);
    for (size_t p = 1; p < text.size(); p += c.step) {
      SCOPED_TRACE(p);
      SetWindowTextA(edit, text.c_str());
      SendMessageA(edit, EM_SETSEL, p, p);
      std::string model = text;
      if (c.deleteAfter) {
        SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 1);
        model.erase(p, 1);
      } else {
        SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(c.inserted));
        model.insert(p, c.inserted);
      }
      ASSERT_EQ(TextOf(edit), model);
      bounds_ = BoundariesOf(model);
      std::vector<size_t> probes{p - 1, p, p + 1, p + 2, model.size() - 2, model.size() - 1};
      for (size_t q = 5; q < model.size(); q += 97) probes.push_back(q);
      for (size_t q : probes) {
        SendMessageA(edit, EM_SETSEL, q, q);
        ASSERT_EQ(SelOf(edit).first, FloorOf(bounds_, q)) << q;
        if (q < model.size()) {  // EM_POSFROMCHAR has no answer at the end
          const int x = XOf(edit, static_cast<int>(q)) - XOf(edit, 0);
          ASSERT_EQ(x, ExtentOf(edit, model, FloorOf(bounds_, q), false)) << q;
        }
      }
    }
    DestroyWindow(edit);
  }
}

TEST_F(EditLongTextTest, AScrolledLongTextLooksLikeTheSameCharactersAtTheStart) {
  SKIP_KNOWN_WINE_DIFFERENCE("undocumented (ours kept): where a caret moved out of view to the left lands; and "
                             << kWineCountsCharacters);
  // Characters of one width each, so that a scrolled view starts at a whole character.
  struct Case {
    const char* name;
    std::string unit;  // repeated to make the text
    DWORD style;
  } cases[] = {
      {"digits", "0123456789", 0},
      {"double-byte characters", "\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4", 0},
      {"a password", "0123456789", ES_PASSWORD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    while (text.size() < 6000) text += c.unit;
    const size_t charBytes = static_cast<unsigned char>(text[0]) >= 0x81 ? 2 : 1;
    HWND probe = CreateLongEdit(text, c.style, 100);
    const int charWidth = XOf(probe, static_cast<int>(charBytes)) - XOf(probe, 0);
    DestroyWindow(probe);
    ASSERT_GT(charWidth, 0);
    // A text area of 40 characters: a caret moved out of view to the left lands a quarter of the
    // area, 10 characters, from the left edge.
    const int formatWidth = 40 * charWidth;
    HWND scrolled = CreateLongEdit(text, c.style, 100);
    RECT window{}, client{};
    GetWindowRect(scrolled, &window);
    GetClientRect(scrolled, &client);
    const int frame = (window.right - window.left) - client.right;
    const int width = formatWidth + 2 + frame;  // the text area and its margins
    SetWindowPos(scrolled, nullptr, 0, 0, width, 24, SWP_NOMOVE | SWP_NOZORDER);
    SendMessageA(scrolled, EM_SETSEL, text.size(), text.size());  // scrolled to the end
    const size_t caretChar = 2400;
    SendMessageA(scrolled, EM_SETSEL, caretChar * charBytes, caretChar * charBytes);
    ASSERT_EQ(XOf(scrolled, static_cast<int>(caretChar * charBytes)), 1 + 10 * charWidth);

    const std::string tail = text.substr((caretChar - 10) * charBytes);
    HWND fresh = CreateLongEdit(tail, c.style, width);
    SetWindowPos(fresh, nullptr, 10, 50, width, 24, SWP_NOZORDER);
    Pump();
    EXPECT_EQ(ClientPixels(scrolled), ClientPixels(fresh));
    // A click lands on the character under it, in the scrolled text too.
    Click(scrolled, 1 + 13 * charWidth + charWidth / 4, 10);
    const DWORD clicked = static_cast<DWORD>((caretChar + 3) * charBytes);
    EXPECT_EQ(SelOf(scrolled), std::make_pair(clicked, clicked));
    DestroyWindow(scrolled);
    DestroyWindow(fresh);
  }
}

}  // namespace
