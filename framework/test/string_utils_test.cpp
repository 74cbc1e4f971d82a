/*
 * Pins down the string helpers by literal input and expected output: number formatting and
 * parsing, hex, trimming, replacing, searching, joining, splitting, and conversion between UTF-8,
 * wide and locale-encoded text. Many rows fix choices a caller could guess wrong, such as empty
 * text parsing as 0 or overflow being clamped and not refused. The tests are independent of each
 * other; the one piece of process-wide state they change is the character locale, which
 * CtypeLocale switches and restores.
 */
#include "system/util/string_utils.h"

#include <clocale>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace nubo::system::util;
namespace util = nubo::system::util;
using Parts = std::vector<std::string>;
const std::size_t npos = std::string::npos;

TEST(StringUtilsToString, FormatsNumbers) {
  EXPECT_EQ(to_string(-42), "-42");
  EXPECT_EQ(to_string(INT_MIN), "-2147483648");
  EXPECT_EQ(to_string(5000000000LL), "5000000000");
  EXPECT_EQ(to_string(LLONG_MIN), "-9223372036854775808");
  EXPECT_EQ(to_string(4294967295u), "4294967295");
  EXPECT_EQ(to_string(18446744073709551615ull), "18446744073709551615");
  EXPECT_EQ(to_string(1.5), "1.500000");
  // Rounds to zero at six decimals but keeps its sign.
  EXPECT_EQ(to_string(-0.0000004), "-0.000000");
  EXPECT_EQ(to_string(0.1f), "0.100000");
}

TEST(StringUtilsToString, LongDoubleTextIsCutTo63Characters) {
  char full[512];
  // The full text has 309 characters: the sign, 301 integer digits, the point and six decimals.
  // The cut leaves the sign and 62 digits.
  std::snprintf(full, sizeof full, "%f", -1e300);
  ASSERT_GT(std::string(full).size(), 300u);
  EXPECT_EQ(to_string(-1e300), std::string(full, 63));
  // 2^203 has 62 integer digits: the cut leaves them and the decimal point.
  EXPECT_EQ(to_string(std::ldexp(1.0, 203)),
            "12855504354071922204335696738729300820177623950262342682411008.");
  EXPECT_EQ(to_string(1e20), "100000000000000000000.000000");
}

TEST(StringUtilsToHexString, TwoDigitsPerByteInEitherCase) {
  const unsigned char bytes[] = {0x0F, 0xA0, 0x00};
  EXPECT_EQ(to_hex_string(bytes, 2, false), "0fa0");
  EXPECT_EQ(to_hex_string(bytes, 2, true), "0FA0");
  EXPECT_EQ(to_hex_string(bytes, 3, false), "0fa000");
  EXPECT_EQ(to_hex_string(bytes, 0, true), "");
  // A null pointer gives an empty text even when the length is not 0.
  EXPECT_EQ(to_hex_string(nullptr, 4, true), "");
}

struct IntCase {
  const char* text;
  int base;
  bool ok;
  int value;  // expected when ok
};

TEST(StringUtilsTryParse, IntCases) {
  // Empty text counts as 0, but a lone blank or sign is refused. Leading white space is skipped,
  // while a trailing character makes the parse fail. Numbers beyond 32 bits are clamped and still
  // succeed. Base 0 lets the prefix decide, so 0x1A is 26 and 010 is octal 8; bases 1 and 37 lie
  // outside the range 2 to 36.
  const IntCase cases[] = {
      {"", 10, true, 0},
      {" 42", 10, true, 42},
      {"\t\n-17", 10, true, -17},
      {"+8", 10, true, 8},
      {"42 ", 10, false, 0},
      {"4 2", 10, false, 0},
      {"12a", 10, false, 0},
      {"+", 10, false, 0},
      {" ", 10, false, 0},
      {"99999999999", 10, true, 2147483647},
      {"-99999999999", 10, true, -2147483647 - 1},
      {"2147483647", 10, true, 2147483647},
      {"0x1A", 0, true, 26},
      {"010", 0, true, 8},
      {"ff", 16, true, 255},
      {"101", 2, true, 5},
      {"12", 1, false, 0},
      {"12", 37, false, 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects 1234, so a write on failure cannot go unnoticed.
    int value = 1234;
    EXPECT_EQ(try_parse(c.text, value, c.base), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 1234);  // written only on success
  }
}

TEST(StringUtilsTryParse, EmbeddedZeroByteIsATrailingCharacter) {
  int value = 7;
  // The length 3 keeps the zero byte in the string. C parsing functions stop there and would see a
  // complete "12", so success has to be judged against the full length.
  EXPECT_FALSE(try_parse(std::string("12\0", 3), value, 10));
  EXPECT_EQ(value, 7);
}

TEST(StringUtilsTryParse, LongIs32BitOnEveryTarget) {
  // long has 64 bits on 64-bit Linux and 32 on Windows. Clamping to the 32-bit limits gives the
  // same result on both.
  long value = 0;
  ASSERT_TRUE(try_parse("99999999999", value, 10));
  EXPECT_EQ(value, 2147483647L);
  ASSERT_TRUE(try_parse("-99999999999", value, 10));
  // Written as a subtraction because 2147483648 does not fit a 32-bit long.
  EXPECT_EQ(value, -2147483647L - 1);
  ASSERT_TRUE(try_parse("-123", value, 10));
  EXPECT_EQ(value, -123L);
  value = 5;
  EXPECT_FALSE(try_parse("1x", value, 10));
  EXPECT_EQ(value, 5L);
}

TEST(StringUtilsTryParse, SixtyFourBitForms) {
  long long v = 0;
  EXPECT_TRUE(try_parse("5000000000", v, 10));
  EXPECT_EQ(v, 5000000000LL);
  // Overflow is clamped and still succeeds, so LLONG_MAX may stand for a larger number in the
  // text.
  EXPECT_TRUE(try_parse("99999999999999999999", v, 10));
  EXPECT_EQ(v, LLONG_MAX);
  EXPECT_TRUE(try_parse("-99999999999999999999", v, 10));
  EXPECT_EQ(v, LLONG_MIN);
  // Written also on failure, with the consumed part.
  EXPECT_FALSE(try_parse("12x", v, 10));
  EXPECT_EQ(v, 12);

  unsigned long long u = 0;
  EXPECT_TRUE(try_parse("18446744073709551615", u, 10));
  EXPECT_EQ(u, 18446744073709551615ull);
  // The minus sign is accepted and the value wraps modulo 2^64, as with strtoull, so -1 becomes
  // the largest value.
  EXPECT_TRUE(try_parse("-1", u, 10));
  EXPECT_EQ(u, 18446744073709551615ull);
  EXPECT_TRUE(try_parse("0xFFFFFFFFFF", u, 0));
  EXPECT_EQ(u, 0xFFFFFFFFFFull);
  EXPECT_FALSE(try_parse("77 ", u, 10));
  EXPECT_EQ(u, 77u);
}

TEST(StringUtilsTryParse, FloatingPoint) {
  double d = 0;
  EXPECT_TRUE(try_parse(" -2.5e3", d));
  EXPECT_EQ(d, -2500.0);
  // d holds -2500 from the call before, so this also shows that empty text writes 0 and does not
  // leave the target alone.
  EXPECT_TRUE(try_parse("", d));
  EXPECT_EQ(d, 0.0);
  EXPECT_FALSE(try_parse("1.5x", d));
  EXPECT_EQ(d, 1.5);  // written also on failure
  EXPECT_FALSE(try_parse("1.5 ", d));

  float f = 0;
  EXPECT_TRUE(try_parse("0.1", f));
  EXPECT_EQ(f, 0.1f);
  EXPECT_FALSE(try_parse("abc", f));
}

TEST(StringUtilsTrim, SixWhiteSpaceBytesOnly) {
  EXPECT_EQ(trim(" \tx \r\n"), "x");
  EXPECT_EQ(trim("\v\f a b \f\v"), "a b");
  EXPECT_EQ(trim(" \t\n\v\f\r"), "");
  EXPECT_EQ(trim(""), "");
  // 0xA0 is a no-break space in Latin-1, but in UTF-8 it can be part of a longer character, so
  // trimming has to leave it.
  EXPECT_EQ(trim("\xA0x\xA0"), "\xA0x\xA0");
  EXPECT_EQ(trim_left("  a  "), "a  ");
  EXPECT_EQ(trim_right("  a  "), "  a");
  EXPECT_EQ(trim_left(" \r\n"), "");
  EXPECT_EQ(trim_right(" \r\n"), "");

  // Empty text counts as white space.
  EXPECT_TRUE(is_whitespace(std::string()));
  EXPECT_TRUE(is_whitespace(std::string(" \t\r\n\v\f")));
  EXPECT_FALSE(is_whitespace(std::string(" x ")));
  EXPECT_FALSE(is_whitespace(std::string("\xA0")));
}

TEST(StringUtilsReplace, Cases) {
  EXPECT_EQ(replace("a.b.c", '.', '/'), "a/b/c");
  EXPECT_EQ(replace("a.b.", '.', std::string("::")), "a::b::");
  EXPECT_EQ(replace("a.b", '.', std::string()), "ab");
  EXPECT_EQ(replace("a.b", '.', std::string("-")), "a-b");
  EXPECT_EQ(replace("", '.', std::string("xx")), "");
  EXPECT_EQ(remove("banana", 'a'), "bnn");

  // Matches are taken from the left and do not overlap: the first two letters become b and the
  // third stays.
  EXPECT_EQ(replace("aaa", std::string("aa"), std::string("b")), "ba");
  EXPECT_EQ(replace("abcabc", std::string("bc"), std::string("XYZ")), "aXYZaXYZ");
  // An empty search text leaves the input as it is, since it would otherwise match at every
  // position.
  EXPECT_EQ(replace("abc", std::string(""), std::string("x")), "abc");
  EXPECT_EQ(replace("ab", std::string("abc"), std::string("x")), "ab");
  EXPECT_EQ(replace("a.b", std::string("."), std::string("::")), "a::b");
  EXPECT_EQ(replace("xyz", std::string("ab"), std::string("c")), "xyz");
  EXPECT_EQ(remove("a--b--c", std::string("--")), "abc");
}

TEST(StringUtilsReplace, LargeInputStaysLinear) {
  // One million occurrences: replacing in place, or rescanning from the
  // start after each one, would take far longer than the test allows.
  const std::string text(2000000, 'a');
  EXPECT_EQ(replace(text, std::string("aa"), std::string("b")), std::string(1000000, 'b'));
  EXPECT_EQ(replace(text, 'a', std::string("bc")).size(), 4000000u);
}

TEST(StringUtilsFind, Cases) {
  // The first attempt fails at the third letter, and the match starts inside what was already
  // compared, so the search must not skip past that part.
  EXPECT_EQ(util::find("aaab", std::string("aab"), 0), 1u);
  EXPECT_EQ(util::find("aab", std::string("ab"), 0), 1u);
  EXPECT_EQ(util::find("abcabc", std::string("bc"), 2), 4u);
  EXPECT_EQ(util::find("abcabc", std::string("bc"), 5), npos);
  EXPECT_EQ(util::find("ab", std::string("ab"), 2), npos);
  // Differs from std::string::find, which finds an empty text at the start position. contains()
  // below still answers true for an empty text.
  EXPECT_EQ(util::find("abc", std::string(""), 0), npos);
  EXPECT_EQ(util::find("ab", std::string("abc"), 0), npos);
  EXPECT_EQ(util::find("abc", std::string("c"), 2), 2u);
  EXPECT_EQ(util::find("abc", 'c', 3), npos);
  EXPECT_EQ(util::find("abcb", 'b', 2), 3u);
  EXPECT_EQ(util::find("abc", 'z', 0), npos);

  EXPECT_TRUE(contains("abc", std::string("")));
  EXPECT_TRUE(contains("abc", std::string("bc")));
  EXPECT_FALSE(contains("abc", std::string("cb")));
  EXPECT_TRUE(contains("abc", 'a'));
  EXPECT_FALSE(contains("", 'a'));
}

TEST(StringUtilsFind, WorstCasePatternStaysLinear) {
  // "aa...ab" against "aa...a": a naive search compares about n*m bytes.
  const std::string text(1000000, 'a');
  // At each of about 500000 start positions a naive search would match 500000 letters before the b
  // fails, some 250 billion comparisons.
  const std::string sub = std::string(500000, 'a') + "b";
  EXPECT_EQ(util::find(text, sub, 0), npos);
  // The match ends at the last character: 1000001 - 500001 = 500000.
  EXPECT_EQ(util::find(text + "b", sub, 0), 500000u);
}

TEST(StringUtilsStartsEnds, Cases) {
  EXPECT_TRUE(starts_with("abc", std::string("")));
  EXPECT_TRUE(starts_with("abc", std::string("ab")));
  EXPECT_FALSE(starts_with("ab", std::string("abc")));
  EXPECT_TRUE(ends_with("abc", std::string("")));
  EXPECT_TRUE(ends_with("abc", std::string("bc")));
  EXPECT_FALSE(ends_with("bc", std::string("abc")));
  EXPECT_FALSE(ends_with("abc", std::string("ab")));
  EXPECT_TRUE(starts_with("abc", 'a'));
  EXPECT_FALSE(starts_with("", 'a'));
  EXPECT_TRUE(ends_with("abc", 'c'));
  // The terminating zero behind the content of a std::string is not part of the text, so an empty
  // string does not end with it.
  EXPECT_FALSE(ends_with("", '\0'));
}

TEST(StringUtilsJoin, Cases) {
  // Separators stand between parts, empty ones included, so n parts get n - 1 of them.
  EXPECT_EQ(join(Parts{"a", ""}, ','), "a,");
  EXPECT_EQ(join(Parts{"", ""}, ','), ",");
  EXPECT_EQ(join(Parts{}, ','), "");
  EXPECT_EQ(join(Parts{"x"}, std::string(", ")), "x");
  EXPECT_EQ(join(Parts{"a", "b", "c"}, std::string(", ")), "a, b, c");
  EXPECT_EQ(join(Parts{"a", "b"}, std::string("")), "ab");
  EXPECT_EQ(join(Parts{"a", "b"}, std::string("/")), "a/b");
  EXPECT_EQ(join(Parts{"a", "bc"}), "abc");

  // With no parts there are no separators; an unsigned count minus 1 would wrap here.
  EXPECT_EQ(joined_string_size_(Parts{}, 3), 0u);
  // Two separators of 2 characters and parts of 2, 1 and 0 give 4 + 3 = 7.
  EXPECT_EQ(joined_string_size_(Parts{"ab", "c", ""}, 2), 7u);
}

TEST(StringUtilsRepeat, Cases) {
  EXPECT_EQ(std::string("ab") * 3, "ababab");
  EXPECT_EQ(2 * std::string("x"), "xx");
  // A count of 0 or below gives an empty text.
  EXPECT_EQ(std::string("ab") * 0, "");
  EXPECT_EQ(-1 * std::string("ab"), "");
}

TEST(StringUtilsHex, Cases) {
  EXPECT_EQ(stringToHexString(std::string("\x4a\xff\x00", 3)), "4aff00");
  EXPECT_EQ(stringToHexString(""), "");
  EXPECT_EQ(hexStringToString("4a4B"), "\x4a\x4b");
  // An odd length, a character that is no hex digit or a blank empties the whole result; the valid
  // digits before it are not returned.
  EXPECT_EQ(hexStringToString("4a4"), "");
  EXPECT_EQ(hexStringToString("4g"), "");
  EXPECT_EQ(hexStringToString("4a 4"), "");
  EXPECT_EQ(hexStringToString(""), "");

  std::string all;
  // b is an int because an unsigned char wraps after 255 and would not end the loop.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(hexStringToString(stringToHexString(all)), all);
}

TEST(StringUtilsCase, AsciiLettersOnly) {
  // 0xC4 and 0xE4 are an upper and lower case pair in Latin-1, 32 apart like the ASCII letters,
  // yet they must stay unchanged.
  EXPECT_EQ(lowerCase("AbC-Z\xC4"), "abc-z\xC4");
  EXPECT_EQ(upperCase("aBc-z\xE4"), "ABC-Z\xE4");
}

TEST(StringUtilsUtf8, DecodesValidSequences) {
  std::wstring out = L"junk";
  // Holds one sequence of each length from one to four bytes.
  ASSERT_TRUE(utf8_to_wcs(out, std::string("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")));
  // The last character fits a single element because wchar_t has 32 bits, as on Linux.
  EXPECT_EQ(out, (std::wstring{L'A', wchar_t(0xE9), wchar_t(0x20AC), wchar_t(0x1F600)}));
  ASSERT_TRUE(utf8_to_wcs(out, std::string("\xF4\x8F\xBF\xBF")));
  EXPECT_EQ(out, std::wstring(1, wchar_t(0x10FFFF)));
  ASSERT_TRUE(utf8_to_wcs(out, std::string()));
  EXPECT_TRUE(out.empty());
}

TEST(StringUtilsUtf8, DropsInvalidSequences) {
  struct Case {
    std::string bytes;
    std::wstring expected;
  };
  // Some literals are split before the A because a hex escape swallows all hex digits that follow
  // it.
  const Case cases[] = {
      {std::string("\x41\xC0\x80\x42"), L"AB"},  // overlong two-byte form
      {std::string("\xE0\x80\xAF"
                   "A"),
       L"A"},  // overlong three-byte form
      {std::string("\xED\xA0\x80"
                   "A"),
       L"A"},  // surrogate
      {std::string("\xF4\x90\x80\x80"
                   "A"),
       L"A"},  // above U+10FFFF
      {std::string("\xF5\x80"
                   "A"),
       L"A"},  // byte that never starts a sequence
      {std::string("\xE2\x82"
                   "A"),
       L"A"},                          // truncated, then ASCII
      {std::string("\xE2\x82"), L""},  // truncated at the end
      {std::string("\x80\xBF"
                   "A"),
       L"A"},                                                         // stray continuation bytes
      {std::string("\xC3\xC3\xA9"), std::wstring(1, wchar_t(0xE9))},  // resumes at a new start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(stringToHexString(c.bytes));
    std::wstring out;
    // Dropping bytes is not an error: the result stays true, and decoding goes on behind the bad
    // bytes.
    EXPECT_TRUE(utf8_to_wcs(out, c.bytes.data(), static_cast<unsigned int>(c.bytes.size())));
    EXPECT_EQ(out, c.expected);
  }
}

TEST(StringUtilsUtf8, EncodesAndDropsInvalidCharacters) {
  const std::wstring wide{L'A',
                          wchar_t(0xE9),
                          wchar_t(0xD800),
                          wchar_t(0x20AC),
                          wchar_t(0x110000),
                          wchar_t(0x1F600),
                          wchar_t(-1)};
  std::string out = "junk";
  // The surrogate, the value above 0x10FFFF and -1 are left out. The other four characters take 1
  // + 2 + 3 + 4 = 10 bytes.
  ASSERT_TRUE(wcs_to_utf8(out, wide));
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  ASSERT_TRUE(wcs_to_utf8(out, wide.data(), 2));
  EXPECT_EQ(out, "A\xC3\xA9");

  std::wstring back;
  ASSERT_TRUE(utf8_to_wcs(back, out));
  EXPECT_EQ(back, wide.substr(0, 2));
}

TEST(StringUtilsUtf8, NullTextWithLengthFails) {
  std::wstring w = L"x";
  // Null with a length is a real failure, unlike invalid bytes, and the old content of the target
  // is cleared.
  EXPECT_FALSE(utf8_to_wcs(w, nullptr, 3));
  EXPECT_TRUE(w.empty());
  std::string s = "x";
  EXPECT_FALSE(wcs_to_utf8(s, nullptr, 3));
  EXPECT_TRUE(s.empty());
}

// Switches LC_CTYPE for one test and restores it afterwards.
class CtypeLocale {
public:
  // setlocale returns a pointer to storage that the next call may overwrite, so the name is copied
  // into saved_ before the switch. For an unknown name it returns null and the locale stays as it
  // was; the test then skips.
  explicit CtypeLocale(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CtypeLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  bool ok() const { return ok_; }

private:
  std::string saved_;
  bool ok_ = false;
};

TEST(StringUtilsMultibyte, EmptyAndNullInput) {
  std::wstring w = L"junk";
  // A length of 0 succeeds with an empty result, whatever the text holds.
  EXPECT_TRUE(acp_to_wcs(w, "abc", 0));
  EXPECT_TRUE(w.empty());
  w = L"junk";
  EXPECT_FALSE(acp_to_wcs(w, nullptr, 3));
  EXPECT_TRUE(w.empty());

  std::string s = "junk";
  EXPECT_TRUE(wcs_to_acp(s, L"abc", 0));
  EXPECT_TRUE(s.empty());
  s = "junk";
  EXPECT_FALSE(wcs_to_acp(s, nullptr, 3));
  EXPECT_TRUE(s.empty());
}

TEST(StringUtilsMultibyte, ConvertsThroughTheCurrentLocale) {
  CtypeLocale locale("C.UTF-8");
  if (!locale.ok()) GTEST_SKIP() << "C.UTF-8 locale not available";

  std::wstring w;
  ASSERT_TRUE(acp_to_wcs(w, "a\xC3\xA9", 3));
  EXPECT_EQ(w, (std::wstring{L'a', wchar_t(0xE9)}));
  // The whole null-terminated text is converted; the length only marks it non-empty.
  ASSERT_TRUE(acp_to_wcs(w, "abc", 1));
  EXPECT_EQ(w, L"abc");

  std::string s;
  ASSERT_TRUE(wcs_to_acp(s, w.c_str(), static_cast<unsigned int>(w.size())));
  EXPECT_EQ(s, "abc");
  // Ends with a zero because the conversion runs to the terminator and does not stop at the given
  // length.
  const wchar_t e_acute[] = {wchar_t(0xE9), 0};
  ASSERT_TRUE(wcs_to_acp(s, e_acute, 1));
  EXPECT_EQ(s, "\xC3\xA9");

  w = L"junk";
  // 0xFF does not occur in UTF-8. utf8_to_wcs() would drop it and succeed, while this conversion
  // fails as a whole and clears the target.
  EXPECT_FALSE(acp_to_wcs(w, "a\xFF", 2));
  EXPECT_TRUE(w.empty());
  const wchar_t surrogate[] = {L'a', wchar_t(0xD800), 0};
  s = "junk";
  EXPECT_FALSE(wcs_to_acp(s, surrogate, 2));
  EXPECT_TRUE(s.empty());
}

struct SplitCase {
  const char* text;
  unsigned int max_parts;
  bool merge;
  Parts expected;
};

TEST(StringUtilsSplit, Cases) {
  // A limit of 0 means no limit. An empty part at the very end is dropped, so "a,b," gives two
  // parts, while "a,," gives a and one empty part. merge treats a run of separators as one but
  // still keeps the empty part before a leading separator. With a limit, the last part takes the
  // rest unsplit: "a,b,c" with 2 gives a and "b,c".
  const SplitCase cases[] = {
      {"", 0, false, {}},
      {"a,,b", 0, false, {"a", "", "b"}},
      {"a,,b", 0, true, {"a", "b"}},
      {",a", 0, false, {"", "a"}},
      {",a", 0, true, {"", "a"}},
      {"a,b,", 0, false, {"a", "b"}},
      {"a,,", 0, false, {"a", ""}},
      {"a,,", 0, true, {"a"}},
      {",", 0, false, {""}},
      {"abc", 0, false, {"abc"}},
      {"a,b,c", 2, false, {"a", "b,c"}},
      {"a,b,c", 1, false, {"a,b,c"}},
      {"a,b,c", 3, false, {"a", "b", "c"}},
      {"a,b,c", 9, false, {"a", "b", "c"}},
      {"a,,b,,c", 2, true, {"a", "b,,c"}},
      {"a,,b,,c", 3, true, {"a", "b", "c"}},
      {"a,,,b", 2, false, {"a", ",,b"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " max " + to_string(c.max_parts) +
                 (c.merge ? " merge" : ""));
    EXPECT_EQ(split(c.text, ',', c.max_parts, c.merge), c.expected);
  }
}

TEST(StringUtilsSplit, TrimsEveryPart) {
  EXPECT_EQ(split_trim(" a , b ,c ,", ',', 0, false), (Parts{"a", "b", "c"}));
  // The rest that the limit leaves unsplit is trimmed at its outer ends, while the blanks around
  // the comma inside it stay.
  EXPECT_EQ(split_trim(" a , b , c ", ',', 2, false), (Parts{"a", "b , c"}));
}

}  // namespace
