// The host's randomised on-screen keyboard: a topmost window of keys (the digits and the letters in
// a new random order at each opening, Shift, Backspace, Clear and Close) that types into an edit
// control of this process through the control's own object, without ever taking the focus.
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
  // new edit. Returns false, and changes nothing, when the text is not the address of a live edit
  // control object of this thread.
  bool Open(const char* editAddressText);
  void Close();
  bool IsOpen() const;
  HWND Window() const;
  // The screen rectangle of the key with this label ("A" or "a", "7", "Shift", "Backspace",
  // "Clear", "Close"); false for an unknown label or a closed keyboard.
  bool KeyRect(const char* label, RECT* pRect) const;
  // Makes the orders that follow reproducible; by default each run is random.
  void SetSeed(unsigned seed);

 private:
  class KeyWnd;
  friend class KeyWnd;

  enum class Action { kChar, kShift, kBackspace, kClear, kClose };
  struct Key {
    Action action;
    char ch;    // a character key's character: '0'-'9' or 'A'-'Z'
    RECT rect;  // client coordinates
  };

  // The edit object behind the address, or null: the permanent object of a window of class
  // "Edit" on this thread whose address it is. The address is only compared, never followed.
  static CWnd* FindEdit(std::uintptr_t address, HWND* phWnd);
  bool Create();
  void Shuffle();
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

  std::unique_ptr<KeyWnd> m_pWnd;
  std::uintptr_t m_edit;  // the address of the edit object, 0 when closed
  HWND m_hEdit;           // its window when the keyboard opened
  bool m_bUpper;
  std::vector<Key> m_keys;
  std::mt19937 m_rng;
  bool m_bWatched;
  OnScreenKeyboard* m_pNextWatched;  // in the list of keyboards that the hook serves
};

}  // namespace host
