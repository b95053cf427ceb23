// Where a test leaves files, pictures and captured output alike: its working directory, which
// ctest sets to the test's own directory in the build tree, under the running test's name. Tests
// side by side, and two checkouts testing at once, never share a file.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// "<working directory>/<suite>.<test>.<what>", the '/' of parameterised names written as '_'.
inline std::string TestOutputPath(const std::string& what) {
  const ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
  const ::testing::TestInfo* test = unit->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." + what;
  for (char& c : name)
    if (c == '/') c = '_';
  return std::string(unit->original_working_dir()) + "/" + name;
}

}  // namespace testing_support
