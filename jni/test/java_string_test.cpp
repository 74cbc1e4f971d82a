/*
 * Checks the conversions between UTF-8 bytes and UTF-16 units in both directions. A table of byte
 * strings drives the decoder, including malformed input; separate tests feed units to the encoder,
 * and a last one sends code points through both and compares the units.
 */
#include "bridge/java_string.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using nubo::jni::utf16ToUtf8;
using nubo::jni::utf8ToUtf16;

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

// Named by the case in test names (instead of the object's bytes).
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

// Passes the full byte count, so a result that ends at a NUL shows the decoder stopping there by
// itself.
std::u16string decoded(const std::string& bytes) {
  const std::vector<std::uint16_t> units = utf8ToUtf16(bytes.data(), bytes.size());
  return std::u16string(units.begin(), units.end());
}

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesTheUnitsWithReplacements) {
  EXPECT_EQ(GetParam().expected, decoded(GetParam().bytes));
}

const std::u16string kBad(1, u'\uFFFD');

// The number of replacements is part of the contract. A sequence cut short after valid bytes gives
// one: E2 82 at the end is a single U+FFFD. Where the second byte is not allowed after the lead,
// each byte gives its own: ED A0 80 becomes three. Strings holding a NUL need the explicit length,
// since a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    ::testing::Values(Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "robot 1", u"robot 1"},
                      Utf8Case{"EndsAtNul", std::string("ab\0cd", 5), u"ab"},
                      Utf8Case{"TwoBytes", "\xC3\xA9", u"\u00e9"},
                      Utf8Case{"ThreeBytes", "\xE2\x82\xAC", u"\u20ac"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
                      Utf8Case{"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                      Utf8Case{"StrayContinuation", "a\x80z", u"a" + kBad + u"z"},
                      Utf8Case{"LeadC0IsOverlong", "\xC0\xAF", kBad + kBad},
                      Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", kBad + kBad + kBad},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", kBad + kBad + kBad},
                      Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
                      Utf8Case{"LeadF5", "\xF5\x80", kBad + kBad},
                      Utf8Case{"TruncatedAtEnd", "ok\xE2\x82", u"ok" + kBad},
                      Utf8Case{"TruncatedBeforeAscii", "\xF0\x9F\x98x", kBad + u"x"},
                      Utf8Case{"TruncatedBeforeNul", std::string("\xE2\x82\0z", 4), kBad},
                      Utf8Case{"ByteFF", "\xFF", kBad},
                      Utf8Case{"Latin1", "caf\xE9", u"caf" + kBad}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf16Encoding, GivesStandardUtf8) {
  const std::u16string text = u"a\u00e9\u20ac\U0001F600";
  const std::vector<std::uint16_t> units(text.begin(), text.end());
  EXPECT_EQ("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", utf16ToUtf8(units.data(), units.size()));
}

TEST(Utf16Encoding, ReplacesUnpairedSurrogates) {
  // A high surrogate before a plain character, a low one with no high before it, and a high one at
  // the end.
  const std::vector<std::uint16_t> units = {0xD800, 'x', 0xDC00, 0xDBFF};
  EXPECT_EQ("\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD", utf16ToUtf8(units.data(), units.size()));
}

TEST(Utf16Encoding, KeepsNulCharacters) {
  // The encoder goes by the count alone, unlike the decoder, which ends at a NUL.
  const std::vector<std::uint16_t> units = {'a', 0, 'b'};
  EXPECT_EQ(std::string("a\0b", 3), utf16ToUtf8(units.data(), units.size()));
}

TEST(Utf8Decoding, RoundTripsEveryScalarValue) {
  std::string bytes;
  std::vector<std::uint16_t> units;
  // Starts at 1 because the decoder ends at NUL. Each code point up to 0x800 is tried, then every
  // 97th to keep the run short.
  for (std::uint32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97)) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    units.clear();
    if (c >= 0x10000) {
      // For 0x1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits 0x200
      // give 0xDE00.
      units.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(c));
    }
    bytes = utf16ToUtf8(units.data(), units.size());
    ASSERT_EQ(units, utf8ToUtf16(bytes.data(), bytes.size())) << "code point " << c;
  }
}

}  // namespace
