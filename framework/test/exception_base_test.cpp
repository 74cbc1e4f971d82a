#include "system/exception_base.h"

#include <string>

#include <gtest/gtest.h>

using nubo::system::detail::ExceptionBase;

namespace {

class DerivedError : public ExceptionBase {
public:
  explicit DerivedError(const std::string& message) : ExceptionBase(message) {}
  std::string getClassName() const override { return "DerivedError"; }
};

}  // namespace

TEST(ExceptionBaseTest, TextHasOneOfFourShapes) {
  struct Case {
    const char* message;
    int line;
    const char* text;
  };
  const Case cases[] = {
      {"boom", 42, "src/a.cpp(42): ExceptionBase: boom"},
      {"", 42, "src/a.cpp(42): ExceptionBase"},
      {"boom", -1, ": ExceptionBase: boom"},
      {"", -1, ": ExceptionBase"},
      // Only a line above 0 counts as a location.
      {"boom", 0, ": ExceptionBase: boom"},
      {"", -7, ": ExceptionBase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " line " + std::to_string(c.line));
    ExceptionBase e(c.message);
    if (c.line != -1) {
      e.Init("src/a.cpp", "someFunction", c.line);
    }
    EXPECT_EQ(e.toString(), c.text);
    EXPECT_STREQ(e.what(), c.text);
    // The function name is recorded but never written.
    EXPECT_EQ(std::string(e.what()).find("someFunction"), std::string::npos);
  }
}

TEST(ExceptionBaseTest, DerivedClassNameAndBareMessage) {
  DerivedError e("bad thing");
  EXPECT_STREQ(e.what(), ": DerivedError: bad thing");
  EXPECT_EQ(e.getMessage(), "bad thing");
  EXPECT_EQ(e.getClassName(), "DerivedError");

  DerivedError empty("");
  empty.Init("f.cpp", "fn", 3);
  EXPECT_STREQ(empty.what(), "f.cpp(3): DerivedError");

  // Caught through the base, the most-derived name is still written.
  try {
    DerivedError thrown("x");
    thrown.Init("t.cpp", "fn", 9);
    throw thrown;
  } catch (const std::exception& caught) {
    EXPECT_STREQ(caught.what(), "t.cpp(9): DerivedError: x");
  }
}

TEST(ExceptionBaseTest, TextIsBuiltOnceAndKept) {
  ExceptionBase e("m");
  const char* first = e.what();
  EXPECT_STREQ(first, ": ExceptionBase: m");
  e.Init("late.cpp", "fn", 12);
  EXPECT_EQ(e.what(), first);  // same storage, not rebuilt
  EXPECT_STREQ(e.what(), ": ExceptionBase: m");
  EXPECT_EQ(&e.toString(), &e.toString());

  // Init before the first what() does count.
  ExceptionBase f("m");
  f.Init("early.cpp", "fn", 12);
  EXPECT_STREQ(f.what(), "early.cpp(12): ExceptionBase: m");
}

TEST(ExceptionBaseTest, CopiesTakeOverTheTextAsItIsAtCopyTime) {
  DerivedError source("msg");
  source.Init("c.cpp", "fn", 5);

  // Copied into a base object before the text was built: the copy builds
  // its own text with its own class name.
  ExceptionBase early(source);
  EXPECT_STREQ(early.what(), "c.cpp(5): ExceptionBase: msg");

  // Copied after what(): the copy keeps the built text, class name included.
  EXPECT_STREQ(source.what(), "c.cpp(5): DerivedError: msg");
  ExceptionBase late(source);
  EXPECT_STREQ(late.what(), "c.cpp(5): DerivedError: msg");
  EXPECT_EQ(late.getMessage(), "msg");
  EXPECT_NE(late.what(), source.what());  // its own storage
}
