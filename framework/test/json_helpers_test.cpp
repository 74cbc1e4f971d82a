/*
 * Covers the JSON forms that need more than a plain conversion: 64-bit integers as text, byte
 * arrays as base64 of a run-length stream, Eigen vectors as objects, and the parsing of whole
 * documents. Where a form can be written, the tests compare known texts and then read them back.
 * The second half is about input that is broken or made to be costly: it must end in one known
 * error, or in false, without large allocations. For parsing, the number of values is counted on
 * the raw text first and compared with a limit that the tests change for the length of a scope.
 */
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/lexical_cast/bad_lexical_cast.hpp>
#include <Eigen/Core>
#include <gtest/gtest.h>
#include <json/json.h>

#include "json_text.h"
#include "json_value_limit.h"
#include "system/serialization/json/eigen_forms.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"

namespace js = nubo::system::serialization::json;
using Bytes = std::vector<unsigned char>;
using ByteForm = js::Serializer<Bytes>;

namespace {

using nubo::testing::parseJson;

// The text of the std::invalid_argument that reading `v` as a byte array
// throws, "" when it throws nothing.
std::string byteFormError(const Json::Value& v) {
  // Only std::invalid_argument is caught. Any other exception leaves the helper and fails the
  // test, so the error type is checked along with its text.
  try {
    ByteForm::deserialize(v);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

std::string base64(const Bytes& bytes) {
  std::string text;
  nb::system::util::encodeBase64(bytes.data(), text, static_cast<unsigned int>(bytes.size()));
  return text;
}

// A run-length header with sentinel 0x81, alternate 0x7F and the given
// decoded length, followed by `tokens`.
Bytes rleStream(std::uint32_t decodedLength, const Bytes& tokens) {
  // Nine header bytes: three letters, the sentinel, the alternate and a length of four bytes. The
  // tokens are copied as they are, so a test can declare a length that they do not produce.
  Bytes bytes(9 + tokens.size());
  bytes[0] = 'R';
  bytes[1] = 'L';
  bytes[2] = 'E';
  bytes[3] = 0x81;
  bytes[4] = 0x7F;
  // The length is stored with its lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
  for (int i = 0; i < 4; ++i) bytes[5 + i] = static_cast<unsigned char>(decodedLength >> (8 * i));
  std::copy(tokens.begin(), tokens.end(), bytes.begin() + 9);
  return bytes;
}

}  // namespace

// ---- 64-bit integers ---------------------------------------------------------------

TEST(JsonInt64Test, WritesDecimalStrings) {
  // Both ends of the range are written as strings, digit for digit; a reader that holds numbers as
  // doubles could not keep them exactly.
  EXPECT_EQ(js::int64ToJsonStringValue(INT64_MIN), Json::Value("-9223372036854775808"));
  EXPECT_EQ(js::int64ToJsonStringValue(INT64_MAX), Json::Value("9223372036854775807"));
  EXPECT_EQ(js::int64ToJsonStringValue(0), Json::Value("0"));
  EXPECT_EQ(js::int64ToJsonStringValue(-42), Json::Value("-42"));
  EXPECT_EQ(js::uint64ToJsonStringValue(UINT64_MAX), Json::Value("18446744073709551615"));
  EXPECT_EQ(js::uint64ToJsonStringValue(4294967296ull), Json::Value("4294967296"));
  EXPECT_EQ(js::uint64ToJsonStringValue(0), Json::Value("0"));
}

// The same text is read as unsigned and as signed. A minus sign is allowed for the unsigned reader
// and wraps modulo 2^64, so "-1" gives the largest value and "-9223372036854775808" gives 2^63.
TEST(JsonInt64Test, ReadsTextExactly) {
  struct Case {
    const char* text;
    unsigned long long asUnsigned;
    long long asSigned;
  };
  const Case cases[] = {
      {"0", 0, 0},
      {"+7", 7, 7},
      {"-1", UINT64_MAX, -1},
      {"-0", 0, 0},
      {"007", 7, 7},
      {"4294967296", 4294967296ull, 4294967296ll},  // past 32 bits
      {"9223372036854775807", 9223372036854775807ull, INT64_MAX},
      {"-9223372036854775808", 9223372036854775808ull, INT64_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(js::jsonStringValueToUInt64(Json::Value(c.text)), c.asUnsigned);
    EXPECT_EQ(js::jsonStringValueToInt64(Json::Value(c.text)), c.asSigned);
  }
  // Kept out of the table because it has no signed counterpart.
  EXPECT_EQ(js::jsonStringValueToUInt64(Json::Value("18446744073709551615")), UINT64_MAX);
  // Null reads as 0, whereas an empty text is an error, as the next test shows.
  EXPECT_EQ(js::jsonStringValueToUInt64(Json::Value()), 0u);
  EXPECT_EQ(js::jsonStringValueToInt64(Json::Value()), 0);
  // Up to the first NUL.
  EXPECT_EQ(js::jsonStringValueToUInt64(Json::Value(std::string("12\0"
                                                                "34",
                                                                5))),
            12u);
  for (long long v : std::vector<long long>{INT64_MIN, -1, 0, 1, INT64_MAX}) {
    // Writing and reading back must return each value unchanged, the two extremes included.
    EXPECT_EQ(js::jsonStringValueToInt64(js::int64ToJsonStringValue(v)), v);
  }
}

// The whole text has to be a number: no blanks, exponents, prefixes or fractions.
// 18446744073709551616 is 2^64, one too large even for the unsigned reader.
TEST(JsonInt64Test, BadTextIsBadLexicalCast) {
  const char* const bothBad[] = {"",
                                 " 7",
                                 "7 ",
                                 "+",
                                 "-",
                                 "+-1",
                                 "1e3",
                                 "0x10",
                                 "1.0",
                                 "abc",
                                 "18446744073709551616",
                                 "99999999999999999999"};
  for (const char* text : bothBad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(js::jsonStringValueToUInt64(Json::Value(text)), boost::bad_lexical_cast);
    EXPECT_THROW(js::jsonStringValueToInt64(Json::Value(text)), boost::bad_lexical_cast);
  }
  // Only the signed reader refuses this one: 2^63 still fits an unsigned value.
  EXPECT_THROW(js::jsonStringValueToInt64(Json::Value("9223372036854775808")),
               boost::bad_lexical_cast);
  EXPECT_THROW(js::jsonStringValueToInt64(Json::Value("-9223372036854775809")),
               boost::bad_lexical_cast);
  // The sign does not widen the range. The digits alone are 2^64, which overflows before the minus
  // could be applied.
  EXPECT_THROW(js::jsonStringValueToUInt64(Json::Value("-18446744073709551616")),
               boost::bad_lexical_cast);
  // A value that is not a string is the JSON library's error, not a cast error.
  for (const Json::Value& v :
       {Json::Value(7), Json::Value(true), parseJson("[1]"), parseJson("{}")}) {
    // boost::bad_lexical_cast derives from std::bad_cast and not from std::runtime_error, so this
    // check does tell the two errors apart.
    EXPECT_THROW(js::jsonStringValueToUInt64(v), std::runtime_error);
    EXPECT_THROW(js::jsonStringValueToInt64(v), std::runtime_error);
  }
}

// ---- byte arrays -------------------------------------------------------------------

TEST(JsonByteArrayTest, KnownTexts) {
  // An empty array is written as an empty text, without even a header, and is read back from it.
  EXPECT_EQ(ByteForm::serialize(Bytes()), Json::Value(""));
  EXPECT_TRUE(ByteForm::deserialize(Json::Value("")).empty());
  // A run token makes at most 255 bytes, so 1000 equal bytes need at least four of them: 3 * 255 =
  // 765 leaves 235.
  EXPECT_EQ(ByteForm::serialize(Bytes(1000, 0)), Json::Value("UkxFgX/oAwAAgf8Agf8Agf8AgesA"));
  EXPECT_EQ(ByteForm::deserialize(Json::Value("UkxFgX/oAwAAgf8Agf8Agf8AgesA")), Bytes(1000, 0));
  // The one byte equals the sentinel that opens a run token. The stream has to keep it apart from
  // a real run, and the next check shows that it comes back as data.
  EXPECT_EQ(ByteForm::serialize(Bytes{0x81}), Json::Value("UkxFgX8BAAAAgQB/gQ=="));
  EXPECT_EQ(ByteForm::deserialize(Json::Value("UkxFgX8BAAAAgQB/gQ==")), Bytes{0x81});
  // The text ends at its first NUL.
  EXPECT_EQ(ByteForm::deserialize(Json::Value(std::string("UkxFgX8BAAAAgQB/gQ==\0junk", 25))),
            Bytes{0x81});
  // With the NUL in front the text counts as empty, and so does the array.
  EXPECT_TRUE(ByteForm::deserialize(Json::Value(std::string("\0UkxF", 5))).empty());
}

TEST(JsonByteArrayTest, RoundTripsAnyBytes) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(99u);
  // Inputs that press on the stream's special cases: the alternate byte alone, sentinel and
  // alternate in turn, a run longer than the 255 of one token, and a long run of the sentinel
  // itself.
  std::vector<Bytes> inputs = {
      {0x7F}, {0x81, 0x7F, 0x81, 0x7F}, Bytes(300, 0x05), Bytes(70000, 0x81)};
  Bytes mixed(100000);
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    // Stretches of 700 bytes take turns: 0xFF throughout, which packs well, then random bytes,
    // which hardly do.
    mixed[i] = (i / 700) % 2 ? static_cast<unsigned char>(random()) : 0xFF;
  }
  inputs.push_back(mixed);
  for (const Bytes& input : inputs) {
    const Json::Value form = ByteForm::serialize(input);
    ASSERT_TRUE(form.isString());
    EXPECT_EQ(ByteForm::deserialize(form), input) << input.size();
  }
}

TEST(JsonByteArrayTest, MalformedMembersAreInvalidArgumentValue) {
  // Each entry breaks a different step: the kind of the JSON value, the base64 text, or the header
  // of the stream. Null is refused here, unlike with the integers. The last entry differs from a
  // proper header in its third letter alone.
  const Json::Value cases[] = {
      Json::Value(),                               // null
      Json::Value(0),                              // number
      Json::Value(true),                           // boolean
      parseJson("[]"),                             // array
      parseJson("{}"),                             // object
      Json::Value("TWE"),                          // base64 without its padding
      Json::Value("T="),                           // base64 with bits missing
      Json::Value("TWFu"),                         // base64, but no run-length stream
      Json::Value(base64({'R', 'L', 'E', 0x81})),  // header cut short
      Json::Value(base64({'R', 'L', 'X', 0x81, 0x7F, 1, 0, 0, 0, 5})),
  };
  for (const Json::Value& v : cases) {
    // The helper returns "" when nothing is thrown, so this comparison also fails for a value that
    // was wrongly accepted.
    EXPECT_EQ(byteFormError(v), "value") << v.toStyledString();
  }
}

TEST(EigenFormsTest, VectorsAreObjectsOfNamedMembers) {
  EXPECT_EQ(js::Serializer<Eigen::Vector3i>::serialize(Eigen::Vector3i(1, 2, 3)),
            parseJson(R"({"x": 1, "y": 2, "z": 3})"));
  EXPECT_EQ(js::Serializer<Eigen::Vector2i>::serialize(Eigen::Vector2i(-1, 0)),
            parseJson(R"({"x": -1, "y": 0})"));
  EXPECT_EQ(js::Serializer<Eigen::Vector4i>::serialize(Eigen::Vector4i(1, 2, 3, 4)),
            parseJson(R"({"x": 1, "y": 2, "z": 3, "w": 4})"));
  // A missing member reads as 0, and a null document as a vector of zeros.
  EXPECT_EQ(js::Serializer<Eigen::Vector3i>::deserialize(parseJson(R"({"x": 1, "y": 2})")),
            Eigen::Vector3i(1, 2, 0));
  EXPECT_EQ(js::Serializer<Eigen::Vector4i>::deserialize(Json::Value()), Eigen::Vector4i::Zero());

  // Floats are widened to double on the way out and narrowed on the way in.
  const Json::Value f = js::Serializer<Eigen::Vector2f>::serialize(Eigen::Vector2f(0.1f, -2.5f));
  Json::Value widened;
  // The expected value is built from the float. The literal 0.1 is a different double, and the
  // comparison below is exact.
  widened["x"] = static_cast<double>(0.1f);  // 0.10000000149011612, not 0.1
  widened["y"] = -2.5;
  EXPECT_EQ(f, widened);
  EXPECT_TRUE(f["x"].isDouble());
  EXPECT_EQ(js::Serializer<Eigen::Vector2f>::deserialize(f), Eigen::Vector2f(0.1f, -2.5f));
  // Reading accepts integers and booleans for a float member: true becomes 1. The double 0.1
  // narrows to the same float as 0.1f.
  EXPECT_EQ(js::Serializer<Eigen::Vector4f>::deserialize(
                parseJson(R"({"x": 0.1, "y": 1, "z": true, "w": -4})")),
            Eigen::Vector4f(0.1f, 1.0f, 1.0f, -4.0f));
  // The expected text needs the ".0": Json::Value compares the kind as well, so an integer 1 would
  // not equal the real 1.0.
  EXPECT_EQ(js::Serializer<Eigen::Vector3f>::serialize(Eigen::Vector3f(1, 2, 3)),
            parseJson(R"({"x": 1.0, "y": 2.0, "z": 3.0})"));
  // A number written as text is refused although it could be parsed; the absent y would be no
  // error by itself.
  EXPECT_THROW(js::Serializer<Eigen::Vector2i>::deserialize(parseJson(R"({"x": "1"})")),
               std::runtime_error);
  // Components are found by name, so an array is refused even when its length fits.
  EXPECT_THROW(js::Serializer<Eigen::Vector2f>::deserialize(parseJson("[1, 2]")),
               std::runtime_error);
}

// ---- hostile input -----------------------------------------------------------------

TEST(JsonByteArrayHostileInputTest, CraftedStreamsAreRejectedWithoutHugeAllocations) {
  // The declared length is only a claim by the sender. The reader has to compare it with what the
  // tokens really yield, and must not reserve memory on its word: the second stream would ask for
  // 4 GiB and deliver 255 bytes.
  const Bytes cases[] = {
      rleStream(0xFFFFFFFFu, {}),                  // 4 GiB declared, nothing there
      rleStream(0xFFFFFFFFu, {0x81, 0xFF, 0x00}),  // 4 GiB declared, 255 produced
      rleStream(1000, {0x81, 0xFF, 0x00}),         // ends early
      rleStream(0x10000000u, Bytes(64, 0x81)),     // sentinels only
      rleStream(5, {0x81}),                        // run token cut off
  };
  for (const Bytes& stream : cases) {
    EXPECT_EQ(byteFormError(Json::Value(base64(stream))), "value") << stream.size();
  }
  // A header that declares fewer bytes than the tokens make is cut to it.
  EXPECT_EQ(ByteForm::deserialize(Json::Value(base64(rleStream(4, {0x81, 0x10, 0x07})))),
            Bytes(4, 0x07));
}

TEST(JsonByteArrayHostileInputTest, RandomTextFailsCleanly) {
  // The seed is fixed, so all 3000 rounds repeat exactly. Even rounds test the token reader behind
  // a valid header, odd ones the base64 reader.
  std::mt19937 random(4242u);
  static const char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/= \n";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    if (round % 2 == 0) {
      // Base64 of a run-length header followed by random tokens.
      Bytes tokens(random() % 48);
      // About one byte in four is forced to the sentinel. Purely random bytes would hit it once in
      // 256 and hardly ever form run tokens.
      for (unsigned char& b : tokens) {
        b = static_cast<unsigned char>(random() % 4 ? random() : 0x81);
      }
      // Half of the headers declare any 32-bit length, the other half one below 4096, which the
      // tokens have a chance to reach.
      text = base64(
          rleStream(static_cast<std::uint32_t>(random() % 2 ? random() : random() % 4096), tokens));
    } else {
      const std::size_t n = random() % 40;
      // The size of the array includes the terminating NUL, which the subtraction leaves out of
      // the draw.
      for (std::size_t i = 0; i < n; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
    }
    try {
      // Random input may happen to be valid, so success is allowed and only its size is checked.
      // An exception other than the expected one is not caught and ends the test as a failure.
      const Bytes out = ByteForm::deserialize(Json::Value(text));
      // Nothing bigger than the tokens can make: 255 bytes per 3-byte token.
      EXPECT_LE(out.size(), 255u * text.size()) << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "value");
    }
  }
}

TEST(JsonByteArrayHostileInputTest, LargeMapRoundTrips) {
  // A 16 MiB occupancy-like map: long runs with noisy borders.
  Bytes map(16u << 20, 0x00);
  std::mt19937 random(5u);
  // In each block of 4096 bytes the first 64 are random and the other 4032 stay zero. The inner
  // condition keeps the index inside the map should its size stop being a multiple of 4096.
  for (std::size_t i = 0; i < map.size(); i += 4096) {
    for (std::size_t j = 0; j < 64 && i + j < map.size(); ++j) {
      map[i + j] = static_cast<unsigned char>(random());
    }
  }
  const Json::Value form = ByteForm::serialize(map);
  // Compares all 16 MiB, so one lost or shifted byte at the edge between a run and its noise is
  // enough to fail.
  EXPECT_EQ(ByteForm::deserialize(form), map);
}

namespace {

// One text for the parser. For a text that does not parse, expected is null, because a failed
// parse must leave null behind.
struct ParseCase {
  const char* name;
  std::string text;
  bool parses;
  Json::Value expected;  // the document when it parses
};

// That many arrays, each inside the one before and the innermost empty. The text has 2 * depth
// characters and depth values.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(JsonParseTest, ParsesOneDocumentAndNeverThrows) {
  Json::Value pair(Json::arrayValue);
  pair.append(1);
  pair.append("b");
  // A null Json::Value turns into an object at its first assignment by name.
  Json::Value object;
  object["a"] = pair;
  const ParseCase cases[] = {
      {"object", R"({"a": [1, "b"]})", true, object},
      {"bare number", "7", true, Json::Value(7)},
      {"bare text", R"("x")", true, Json::Value("x")},
      {"bare boolean", "false", true, Json::Value(false)},
      {"null", "null", true, Json::Value()},
      {"comment dropped", "/* c */ 7", true, Json::Value(7)},
      {"empty text", "", false, Json::Value()},
      {"blanks only", " \r\n", false, Json::Value()},
      {"garbage", "<html>", false, Json::Value()},
      {"unterminated object", R"({"a": 1)", false, Json::Value()},
      {"unterminated text", R"("abc)", false, Json::Value()},
      {"nesting within the limit", "[[[[[]]]]]", true, parseJson("[[[[[]]]]]")},
      // The reader throws here instead of failing.
      {"nesting beyond the limit", nested(100000), false, Json::Value()},
      {"nesting beyond the limit, cut off", std::string(5000, '['), false, Json::Value()},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The target starts with old content, to show that it is replaced after a success and cleared
    // after a failure.
    Json::Value root("left over");
    bool parsed = true;
    // The parser is given a pointer range and reports failure by its result. The reader's
    // exception for deep nesting must be turned into false before it gets here.
    EXPECT_NO_THROW(parsed = js::parseJson(c.text.data(), c.text.data() + c.text.size(), root));
    EXPECT_EQ(c.parses, parsed);
    EXPECT_EQ(c.expected, root);
  }
}

TEST(JsonParseTest, ReadsOnlyTheGivenRange) {
  const std::string text = "[1, 2]garbage that follows";
  Json::Value root;
  // Six characters are exactly "[1, 2]". The text behind them must not be looked at, as it would
  // make the document invalid.
  ASSERT_TRUE(js::parseJson(text.data(), text.data() + 6, root));
  EXPECT_EQ(parseJson("[1, 2]"), root);
  // Four characters end after the comma, so the array is incomplete although the full text
  // continues.
  EXPECT_FALSE(js::parseJson(text.data(), text.data() + 4, root));
  // A null range is an empty text: it fails as one and nothing is dereferenced.
  EXPECT_FALSE(js::parseJson(nullptr, nullptr, root));
}

// ---------------------------------------------------------------------------
// The value count that bounds what a parse may cost

namespace {

using nubo::testing::ScopedJsonValueLimit;

// The largest std::size_t. No count can go above it, so counting runs to the end of the text.
const std::size_t kNoStop = static_cast<std::size_t>(-1);

// Counts the values of a complete string; the tests of early stopping pass a bound of their own.
std::size_t countOf(const std::string& text, std::size_t stopAbove = kNoStop) {
  return js::countJsonValues(text.data(), text.data() + text.size(), stopAbove);
}

struct CountCase {
  const char* name;
  std::string text;
  std::size_t values;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// A container, a string and an unbroken run of other characters each count one, and member names
// count like strings. The object {"a": 1, "b": [true, null]} gives 7: itself, two names, 1, the
// array, true and null. Text inside strings and comments must not count, so the counter has to
// follow quotes, escapes and comment ends just as the reader does. Broken texts get a count as
// well, since counting comes before parsing.
std::vector<CountCase> countCases() {
  return {
      {"Empty", "", 0},
      {"BlanksOnly", " \t\r\n", 0},
      {"Number", "-12.5e+3", 1},
      {"Literals", "[true, false, null]", 4},
      {"EmptyContainers", "[{}, []]", 3},
      {"MemberNamesCount", R"({"a": 1, "b": [true, null]})", 7},
      {"EscapedQuoteInsideAString", R"(["a\"b", 0])", 3},
      {"BracketsAndCommasInsideAString", R"(["[0,0,{\"}]", 1])", 3},
      {"EscapedBackslashBeforeTheClosingQuote", R"(["\\", 0, "x\\\\"])", 4},
      {"UnicodeEscapeOfAQuote", R"(["\u0022", 0])", 3},
      {"BlockCommentIsSkipped", "[0, /* 0, 0, [ */ 1]", 3},
      {"CommentMarksInsideAString", R"(["/*", 0, "*/"])", 4},
      {"QuoteInsideACommentOpensNoString", R"([/*"*/0,0,0/*"*/])", 4},
      {"LineCommentEndsAtLf", "[0, // 0, 0, \"\n1]", 3},
      {"LineCommentEndsAtCr", "[0, // 0, 0\r1]", 3},
      {"LineCommentEndsAtCrLf", "[0, // 0\r\n1]", 3},
      {"UnterminatedBlockComment", "[0, /* 0, 0", 2},
      {"LoneSlashIsARun", "[0/1]", 3},
      {"AdjacentRunAndString", R"(["a"0])", 3},
      {"UnterminatedString", R"(["abc, 0, 0)", 2},
      {"Nesting", "[[[[0]]]]", 5},
      {"DeepNesting", nested(100000), 100000},
  };
}

class JsonValueCountCase : public ::testing::TestWithParam<CountCase> {};

TEST_P(JsonValueCountCase, CountsWhatTheReaderWouldBuild) {
  const CountCase& c = GetParam();
  EXPECT_EQ(c.values, countOf(c.text));
  // Never fewer than the reader builds: a text within the limit stays within
  // it once parsed.
  Json::Value document;
  Json::Reader reader;
  // The length check keeps the text of 100000 nested arrays away from the reader, which throws at
  // such a depth. Texts that the reader refuses are compared with the table only.
  if (c.text.size() < 1000 && reader.parse(c.text, document, false)) {
    EXPECT_GE(countOf(c.text), nubo::testing::builtJsonValues(document));
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonValueCountCase, ::testing::ValuesIn(countCases()),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(JsonValueCount, StopsJustAboveTheGivenCount) {
  // The length of a number does not matter: 2000 digits are one run, and the array around them is
  // the second value.
  const std::string zeros = "[" + std::string(2000, '0') + "]";  // one run
  EXPECT_EQ(2u, countOf(zeros));
  std::string many = "[0";
  for (int i = 0; i < 999; ++i) many += ",0";
  many += "]";
  // 1 + 999 zeros and the array itself make 1001.
  EXPECT_EQ(1001u, countOf(many));
  // Counting ends at the first value above the bound, so the result is 11 and not 1001. That is
  // enough to know the text is over, and a huge text costs no full scan.
  EXPECT_EQ(11u, countOf(many, 10));
  EXPECT_EQ(1u, countOf(many, 0));
}

TEST(JsonValueLimit, ATextAtTheLimitParsesOneValueMoreIsRefused) {
  // The object, the name "a", the array, 0, "x" and null make the 6.
  const std::string text = R"({"a": [0, "x", null]})";  // 6 values
  Json::Value root;
  {
    // The limit is shared by the whole process, so it is changed only for this scope and put back
    // when it ends.
    ScopedJsonValueLimit limit(6);
    EXPECT_TRUE(js::withinJsonValueLimit(text.data(), text.data() + text.size()));
    ASSERT_TRUE(js::parseJson(text.data(), text.data() + text.size(), root));
    EXPECT_EQ(parseJson(text), root);
  }
  {
    ScopedJsonValueLimit limit(5);
    root = Json::Value("left over");
    EXPECT_FALSE(js::withinJsonValueLimit(text.data(), text.data() + text.size()));
    EXPECT_FALSE(js::parseJson(text.data(), text.data() + text.size(), root));
    // A text refused for its size leaves null as well, not the old content.
    EXPECT_EQ(Json::Value(), root);
  }
  // Both scopes have ended, so the default must be in force again. Otherwise later tests would run
  // under a limit of 5 or 6.
  EXPECT_EQ(js::kDefaultJsonValueLimit, js::jsonValueLimit());
}

// The densest text has a value at each character; one no longer than the
// limit is within it, one character more over the limit is not.
TEST(JsonValueLimit, ATextOfAValuePerCharacterMeetsALimitOfItsLength) {
  // Forty brackets are forty values in forty characters, so length and count coincide. The array
  // of zeros has fewer values than characters: its limit lies below its length, and only a real
  // count can tell that it fits.
  for (const std::string& text : {std::string(40, '['), std::string("[0,0,0,0,0,0,0,0,0]")}) {
    const std::size_t values = countOf(text);
    {
      ScopedJsonValueLimit limit(values);
      EXPECT_TRUE(js::withinJsonValueLimit(text.data(), text.data() + text.size())) << text;
    }
    {
      // One below the count is the nearest limit that has to refuse the text.
      ScopedJsonValueLimit limit(values - 1);
      EXPECT_FALSE(js::withinJsonValueLimit(text.data(), text.data() + text.size())) << text;
    }
  }
}

// One text in which the member "request_id" is looked for, and the raw text of its value when it
// is found.
struct MemberCase {
  const char* name;
  std::string text;
  bool found;
  std::string value;  // its text, when found
};

void PrintTo(const MemberCase& c, std::ostream* os) { *os << c.name; }

// The search works on raw text and counts only names directly in the outermost object. If a name
// occurs twice, the last one wins. A name spelt with an escape is not matched, and an object that
// is not closed gives nothing even if the member came before the break. Blanks and comments around
// a value are not part of its text.
std::vector<MemberCase> memberCases() {
  return {
      {"First", R"({"request_id":7,"result":[0,0]})", true, "7"},
      {"AfterTheResultWithBlanks", R"({"result":[0,{"request_id":1}], "request_id" : 9 })", true,
       "9"},
      {"LastOfTwo", R"({"request_id":1,"request_id":2})", true, "2"},
      {"ContainerValue", R"({"request_id":{"x":[1,2]},"b":0})", true, R"({"x":[1,2]})"},
      {"CommentsAround", "{/*c*/\"request_id\"/*c*/:/*c*/12/*c*/}", true, "12"},
      {"NestedOnly", R"({"result":{"request_id":1}})", false, ""},
      {"AsAValue", R"({"a":"request_id","b":1})", false, ""},
      {"InsideAString", R"({"result":"x\",\"request_id\":5"})", false, ""},
      {"SpeltWithAnEscape", R"({"request_\u0069d":1})", false, ""},
      {"NotAnObject", R"([{"request_id":1}])", false, ""},
      {"NoValue", R"({"request_id":})", false, ""},
      {"Unterminated", R"({"request_id":3)", false, ""},
      {"EmptyObject", "{}", false, ""},
      {"EmptyText", "", false, ""},
  };
}

class JsonTopLevelMemberCase : public ::testing::TestWithParam<MemberCase> {};

TEST_P(JsonTopLevelMemberCase, FindsTheMembersValueText) {
  const MemberCase& c = GetParam();
  // Read only after a success; the test makes no demand on the pointers when the member is not
  // found.
  const char* begin = nullptr;
  const char* end = nullptr;
  ASSERT_EQ(c.found, js::findTopLevelMember(c.text.data(), c.text.data() + c.text.size(),
                                            "request_id", begin, end));
  if (c.found) {
    // The pair is a half-open range inside the searched text and not a copy, so it is usable only
    // as long as that text lives.
    EXPECT_EQ(c.value, std::string(begin, end));
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonTopLevelMemberCase, ::testing::ValuesIn(memberCases()),
                         [](const ::testing::TestParamInfo<MemberCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
