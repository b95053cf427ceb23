// The host's randomised on-screen keyboard: a topmost window of keys that types into an edit
// control of this process through the control's own object, without ever taking the focus. It
// types every printable ASCII character: the letters layer has the digits and the letters, with
// Shift for capitals and the digit row's symbols as on a US keyboard (1 gives !, 2 gives @...);
// the symbols layer has every other punctuation character. Each layer's keys come in a new random
// order at each opening; Shift, Symbols, Space, Backspace, Clear and Close stay in place.
#pragma once

#include <afxwin.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace host {

class OnScreenKeyboard {
 public:
  OnScreenKeyboard();
  ~OnScreenKeyboard();  // destroys its window
  OnScreenKeyboard(const OnScreenKeyboard&) = delete;
  OnScreenKeyboard& operator=(const OnScreenKeyboard&) = delete;

  // Validates the address (decimal text, as written by _ltoa) and shows the keyboard beside the
  // top-level window that holds that edit, in a new random order. An open keyboard moves to the
  // new edit, and the edit gets the keyboard focus, so that keys typed on the physical keyboard
  // reach it too. Returns false, and changes nothing, when the text is not the address of a live
  // edit control object of this thread.
  bool Open(const char* editAddressText);
  void Close();
  bool IsOpen() const;
  HWND Window() const;
  // The screen rectangle of the key that shows this label now ("A" or "a" for a letter, "7", "&"
  // once Shift is down, "%" on the symbols layer, "Shift", "Symbols", "Space", "Backspace",
  // "Clear", "Close"); false for a label not shown or a closed keyboard.
  bool KeyRect(const char* label, RECT* pRect) const;
  // Makes the orders that follow reproducible; by default each run is random.
  void SetSeed(unsigned seed);

 private:
  class KeyWnd;
  friend class KeyWnd;

  enum class Action { kChar, kShift, kSymbols, kSpace, kBackspace, kClear, kClose };
  struct Key {
    Action action;
    char ch;       // a character key's character: a digit, a small letter or a symbol
    char shifted;  // the character with Shift down
    RECT rect;     // client coordinates
  };

  // The edit object behind the address, or null: the permanent object of a window of class
  // "Edit" on this thread whose address it is. The address is only compared, never followed.
  static CWnd* FindEdit(std::uintptr_t address, HWND* phWnd);
  bool Create();
  // New random orders for both layers, then the keys of the layer shown.
  void Shuffle();
  void Layout();
  void Place(HWND hEdit);
  int KeyAt(POINT client) const;
  // Carries out a released key; the keyboard may be closed afterwards.
  void Press(Key key);
  std::string Label(const Key& key) const;
  void Paint(CDC& dc, int pressed) const;
  // Forgets the edit and stops watching for its end, once the window is gone.
  void Forget();

  // Closes every keyboard whose edit is about to be destroyed.
  static LRESULT CALLBACK CbtHook(int nCode, WPARAM wParam, LPARAM lParam);
  void Watch();
  void Unwatch();

  std::unique_ptr<KeyWnd> wnd_;
  std::uintptr_t edit_;  // the address of the edit object, 0 when closed
  HWND editWindow_;      // its window when the keyboard opened
  bool shift_;
  bool symbols_;             // the symbols layer is shown
  std::string letterOrder_;  // the letters layer's characters in this opening's order
  std::string symbolOrder_;  // the symbols layer's
  std::vector<Key> keys_;    // the layer shown, then the command keys
  std::mt19937 rng_;
  bool watched_;
  OnScreenKeyboard* nextWatched_;  // in the list of keyboards that the hook serves
};

}  // namespace host
