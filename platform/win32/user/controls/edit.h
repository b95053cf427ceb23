// The single-line edit control ("EDIT"): its state and the pieces its window procedure is made
// of. Positions are byte offsets into the GBK text, always at character boundaries. Not part of
// the API.
#pragma once

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "user/controls/control_support.h"
#include "user/controls/edit_text.h"

namespace vp::wm::controls {

constexpr size_t kDefaultEditLimit = 32767;  // until EM_LIMITTEXT, as documented
constexpr size_t kMaxEditLimit = 0x7FFFFFFE;
constexpr int kEditMargin = 1;  // pixels between the client edge and the text, left and right

struct Edit {
  HWND hwnd = nullptr;
  EditText text;
  size_t anchor = 0;  // the selection runs from the anchor to the caret
  size_t caret = 0;
  size_t limit = kDefaultEditLimit;
  bool modified = false;
  char passwordChar = '*';
  HFONT font = nullptr;           // from WM_SETFONT; null: the system font
  int scrollX = 0;                // pixels of text scrolled out at the left
  bool tracking = false;          // selecting with the mouse, under capture
  unsigned char pendingLead = 0;  // a lead byte that waits for its trail byte

  // The widths in `text` are those of the shown characters (the password character for a
  // password) in the current font; the widths measured so far, by character.
  bool layoutValid = false;
  int lineHeight = 0;
  int singleWidths[256];
  std::unordered_map<unsigned, int> pairWidths;  // by lead byte * 256 + trail byte
  int maskWidth = -1;

  Edit() { ForgetWidths(); }
  void ForgetWidths() {
    std::fill(std::begin(singleWidths), std::end(singleWidths), -1);
    pairWidths.clear();
    maskWidth = -1;
  }

  size_t SelStart() const { return anchor < caret ? anchor : caret; }
  size_t SelEnd() const { return anchor < caret ? caret : anchor; }
};

Edit* EditOf(HWND hwnd);
DWORD EditStyle(HWND hwnd);
bool IsPassword(HWND hwnd);

// Measures characters with the edit's font, each new character once: a DC is opened only for a
// character not measured before (edit_view.cpp).
class EditMeasure final : public CharMeasure {
 public:
  explicit EditMeasure(Edit& e);
  ~EditMeasure();
  EditMeasure(const EditMeasure&) = delete;
  EditMeasure& operator=(const EditMeasure&) = delete;

  int Width(const char* s, size_t n) override;
  int LineHeight();

 private:
  HDC Dc();
  int Measure(const char* s, size_t n);

  Edit& e_;
  bool password_;
  bool opened_ = false;
  HDC dc_ = nullptr;
  HGDIOBJ oldFont_ = nullptr;
};

// Geometry and painting (edit_view.cpp).
void EnsureLayout(Edit& e);
RECT FormatRect(HWND hwnd, const Edit& e);
int XOfPos(Edit& e, size_t pos);  // client x of a position
size_t PosFromX(Edit& e, int x);  // the boundary nearest to a client x
// The longest prefix of s[0, n) made of whole characters that is at most `room` pixels wide.
size_t FittingPrefix(Edit& e, const char* s, size_t n, int room);
bool ScrollToCaret(Edit& e);  // true when the text scrolled
void PlaceCaret(Edit& e);     // moves the caret, when the edit has it
void PaintEdit(Edit& e, HDC dc);

// Changes and selection (edit_change.cpp). Each may notify the parent, which may destroy the
// edit: they take its window and look the state up again after every notification.
void SetSelection(HWND hwnd, size_t anchor, size_t caret, bool scroll);
// Replaces the selection by s[0, n), cut to the text limit (and, without ES_AUTOHSCROLL, to the
// width) at whole characters; EN_MAXTEXT when cut.
void ReplaceSelection(HWND hwnd, const char* s, size_t n);
// ES_UPPERCASE and ES_LOWERCASE applied to the letters of typed or pasted text.
void ConvertCase(DWORD style, char* s, size_t n);
void SetEditText(HWND hwnd, const char* s);
void CopySelection(HWND hwnd);
void CutSelection(HWND hwnd);
void PasteClipboard(HWND hwnd);
void ClearSelection(HWND hwnd);

// Keyboard and mouse (edit_input.cpp).
void OnEditKeyDown(HWND hwnd, UINT vk);
void OnEditChar(HWND hwnd, unsigned char ch);
void OnEditMouse(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vp::wm::controls
