// What a module boundary returns when its body throws: the failure value for every kind of
// exception, the body's own result otherwise, and an MFC exception object deleted on the way.
#include "hostlink/catch_all.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

int g_deleted = 0;

class CountedException : public CException {
 public:
  ~CountedException() override { ++g_deleted; }
};

TEST(CatchAllTest, EveryExceptionBecomesTheFailureValue) {
  struct Case {
    const char* what;
    std::function<int()> body;
    int expected;
  };
  const Case cases[] = {
      {"a result", [] { return 7; }, 7},
      {"a standard exception", []() -> int { throw std::runtime_error("no"); }, -1},
      {"an MFC exception", []() -> int { throw new CountedException; }, -1},
      {"a thrown int", []() -> int { throw 3; }, -1},
      {"a thrown string", []() -> int { throw std::string("no"); }, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CatchAll(-1, c.body), c.expected) << c.what;
}

TEST(CatchAllTest, AnMfcExceptionIsDeletedOnce) {
  g_deleted = 0;
  EXPECT_FALSE(CatchAll(false, []() -> bool { throw new CountedException; }));
  CatchAll([] { throw new CountedException; });
  EXPECT_EQ(g_deleted, 2);
}

TEST(CatchAllTest, ABodyWithoutResultStopsAtTheThrow) {
  int steps = 0;
  CatchAll([&] {
    ++steps;
    throw std::logic_error("stop");
    ++steps;
  });
  EXPECT_EQ(steps, 1);
}

}  // namespace
