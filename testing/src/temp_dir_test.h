#ifndef NUBO_TESTING_TEMP_DIR_TEST_H
#define NUBO_TESTING_TEMP_DIR_TEST_H

#include <stdlib.h>

#include <string>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "system/util/file_utils.h"

namespace nubo { namespace testing {

// A fixture that gives each test a fresh directory of its own under the
// temporary directory, named after `prefix`, and removes it with everything
// in it afterwards.
class TempDirTest : public ::testing::Test {
protected:
  explicit TempDirTest(const std::string& prefix) : prefix_(prefix) {}

  void SetUp() override {
    std::string pattern = nubo::system::util::temp_dir() + prefix_ + ".XXXXXX";
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    boost::system::error_code ignored;
    boost::filesystem::remove_all(dir_, ignored);
  }

  // The path of `name` in the test's directory.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;

private:
  std::string prefix_;
};

}}  // namespace nubo::testing

#endif  // NUBO_TESTING_TEMP_DIR_TEST_H
