// Nothing thrown crosses a module boundary (the exports, the DLL entry, the bus entry points, the
// callbacks the system calls): such a function runs its body through CatchAll, which turns every
// exception into the function's documented failure value. An MFC exception object is deleted.
#pragma once

#include <afx.h>

#include <type_traits>
#include <utility>

// Returns body(), or failure when body throws.
template <class Result, class Body>
Result CatchAll(Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return failure;
}

// Runs body; an exception ends it and goes no further.
template <class Body>
void CatchAll(Body&& body) noexcept {
  static_assert(std::is_void_v<decltype(std::forward<Body>(body)())>, "a body with a result needs a failure value");
  try {
    std::forward<Body>(body)();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}
