/*
 * Checks percent-escaping in both directions, then the building and splitting of query strings
 * held in a sorted map. Generating escapes names and values, while plain parsing leaves them as
 * they stand and a second parser unescapes them. Round trips tie the two directions together.
 */
#include "system/http/url_query.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace nubo::system::http;
using Query = std::map<std::string, std::string>;

TEST(UrlQueryEscape, Cases) {
  EXPECT_EQ(escape("a b~c"), "a%20b%7Ec");
  EXPECT_EQ(escape("\xC3\xA9"), "%C3%A9");
  EXPECT_EQ(escape("A-Z.0_9"), "A-Z.0_9");
  EXPECT_EQ(escape("+%/&=\n"), "%2B%25%2F%26%3D%0A");
  // The explicit length keeps the NUL byte, at which a plain C string would end.
  EXPECT_EQ(escape(std::string("\0\xFF", 2)), "%00%FF");
  EXPECT_EQ(escape(""), "");
}

TEST(UrlQueryUnescape, Cases) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A cut-off escape loses only its percent sign (a%4 gives a4), one with a bad digit vanishes
  // whole (%4g1 gives 1), and in %%41 the second percent still starts an escape.
  const Case cases[] = {
      {"a+b%2Bc", "a b+c"}, {"%41%42", "AB"},   {"100%", "100"}, {"a%4", "a4"},
      {"a%zzb", "ab"},      {"%%41", "A"},      {"", ""},        {"%c3%A9", "\xC3\xA9"},
      {"%4g1", "1"},        {"plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(unescape(c.in), c.out);
  }

  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(unescape(escape(all)), all);
}

TEST(UrlQueryGenerate, MapOrderAndEscaping) {
  EXPECT_EQ(generateQuery(Query{{"b", "2 3"}, {"a", "1&"}}), "a=1%26&b=2%203");
  EXPECT_EQ(generateQuery(Query{}), "");
  EXPECT_EQ(generateQuery(Query{{"", ""}}), "=");
  EXPECT_EQ(generateQuery(Query{{"k=", "v"}}), "k%3D=v");
}

TEST(UrlQueryParse, PairsAsTheyStand) {
  // The first equals sign splits a pair, so b gets 2=3. Pairs without a value are dropped, but an
  // empty name is kept.
  EXPECT_EQ(parseQuery("a=1&b=2=3&c&d=&=e"), (Query{{"a", "1"}, {"b", "2=3"}, {"", "e"}}));
  EXPECT_EQ(parseQuery(""), Query{});
  EXPECT_EQ(parseQuery("a=1&a=2&&x%20=y+"), (Query{{"a", "2"}, {"x%20", "y+"}}));
}

TEST(UrlQueryParse, Unescaped) {
  EXPECT_EQ(parseAndUnescapQuery("x%20y=1+2"), (Query{{"x y", "1 2"}}));
  // Both names unescape to "a b", so they share one key and the later value wins.
  EXPECT_EQ(parseAndUnescapQuery("a+b=1&a%20b=2"), (Query{{"a b", "2"}}));
  const Query q{{"name", "J\xC3\xB6rg & co"}, {"path", "/a/b?c=d"}};
  EXPECT_EQ(parseAndUnescapQuery(generateQuery(q)), q);
}

TEST(UrlQueryUri, DefaultsAndParse) {
  const Uri uri;
  EXPECT_EQ(uri.scheme, "http");
  EXPECT_EQ(uri.host, "");
  EXPECT_EQ(uri.port, 80);
  EXPECT_EQ(uri.path, "");
  EXPECT_EQ(uri.query, "");
  const Uri parsed = Uri::parse("https://example.org:8443/x?y=1");
  EXPECT_EQ(parsed.scheme, "http");
  EXPECT_EQ(parsed.port, 80);
  EXPECT_EQ(parsed.host, "");
}

}  // namespace
