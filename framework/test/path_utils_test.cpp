#include "system/util/path_utils.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace nubo::system::util;

struct TextCase {
  const char* in;
  const char* out;
};

template <typename F>
void check(F f, std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(f(c.in), c.out);
  }
}

TEST(PathUtilsNormalize, Cases) {
  check(normalize_path, {{"a//b\\c/", "a/b/c"},
                         {"/a", "/a"},
                         {"//", ""},
                         {"", ""},
                         {"\\\\server\\x", "/server/x"},
                         {"a", "a"},
                         {"./a/", "./a"}});
}

TEST(PathUtilsParts, ParentFilenameExtension) {
  check(get_parent_path, {{"a/b/c", "a/b"}, {"/a", ""}, {"a", ""}, {"a/", "a"}, {"", ""}});
  check(get_filename, {{"a/b/c.txt", "c.txt"}, {"a/", ""}, {"a", "a"}, {"/a", "a"}});
  check(get_extension, {{"a/b.tar.gz", "gz"},
                        {"a.b/c", ""},
                        {"a/.hidden", "hidden"},
                        {"noext", ""},
                        {"a.", ""},
                        {"x.cpp", "cpp"}});
}

TEST(PathUtilsSplit, NormalizesFirst) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(path_split("/a//b\\c/"), (Parts{"", "a", "b", "c"}));
  EXPECT_EQ(path_split("a/./b"), (Parts{"a", ".", "b"}));
  EXPECT_EQ(path_split("//"), Parts{});
}

TEST(PathUtilsConcat, Cases) {
  EXPECT_EQ(path_concat("", "b"), "/b");
  EXPECT_EQ(path_concat("a/", "/b"), "a/b");
  EXPECT_EQ(path_concat("a\\x", "b/"), "a/x/b");
  EXPECT_EQ(path_concat(std::vector<std::string>{"", "a", "b//"}), "/a/b//");
  EXPECT_EQ(path_concat(std::vector<std::string>{}), "");
}

TEST(PathUtilsSimplify, Cases) {
  check(simplify_path, {{"a/./b/../c", "a/c"},
                        {"../a/..", ".."},
                        {"/a/../b", "/b"},
                        {"/..", ""},
                        {"../../a", "../../a"},
                        {"a/b/../../..", ".."},
                        {"./f", "f"},
                        {"a//b/", "a/b"},
                        {".", ""},
                        {"", ""}});
}

}  // namespace
