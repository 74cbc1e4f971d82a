/*
 * Pins down how JSON values turn into C++ scalars and how members and elements are looked up. Null
 * reads as false, zero or an empty text, booleans and numbers convert into one another, and reals
 * lose their fraction when an integer is wanted. What does not fit the target, by kind or by
 * range, throws std::runtime_error instead of being wrapped or guessed. Lookups follow the same
 * line: something absent gives null, while a container of the wrong kind throws.
 */
#include "system/serialization/json/json_convert.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "json_text.h"

namespace js = nubo::system::serialization::json;

namespace {

using nubo::testing::parseJson;

}  // namespace

TEST(JsonConvert, ScalarConversionsFollowTheFormRules) {
  // The int column also serves the 64-bit conversion, as these values are the same in both widths.
  struct Case {
    const char* json;
    bool asBool;
    int asInt;
    double asDouble;
  };
  const Case cases[] = {
      {"null", false, 0, 0.0}, {"true", true, 1, 1.0},   {"false", false, 0, 0.0},
      {"0", false, 0, 0.0},    {"-7", true, -7, -7.0},   {"7", true, 7, 7.0},
      {"2.9", true, 2, 2.9},   {"-2.9", true, -2, -2.9}, {"0.0", false, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The scalar is read as the single element of an array. It is copied out because the parsed
    // array is a temporary that ends with this statement; a reference would dangle.
    const Json::Value v = parseJson(std::string("[") + c.json + "]")[0];
    EXPECT_EQ(js::toBool(v), c.asBool);
    // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2, not -3.
    EXPECT_EQ(js::toInt(v), c.asInt);
    EXPECT_EQ(js::toInt64(v), c.asInt);
    EXPECT_DOUBLE_EQ(js::toDouble(v), c.asDouble);
  }
}

TEST(JsonConvert, StringsAndBooleans) {
  EXPECT_TRUE(js::toBool(Json::Value("x")));
  EXPECT_TRUE(js::toBool(Json::Value("false")));  // not empty
  // For a string, truth means not empty; its content is not looked at.
  EXPECT_FALSE(js::toBool(Json::Value("")));
  EXPECT_EQ(js::toString(Json::Value(true)), "true");
  EXPECT_EQ(js::toString(Json::Value(false)), "false");
  EXPECT_EQ(js::toString(Json::Value()), "");
  // The length is given explicitly because the text contains a NUL. A conversion through a C
  // string would return "a" alone.
  EXPECT_EQ(js::toString(Json::Value(std::string("a\0b", 3))), std::string("a\0b", 3));
}

TEST(JsonConvert, UnconvertibleValuesThrowRuntimeError) {
  // Numbers and texts do not convert into each other, even where the text looks like a number.
  const Json::Value number(5), text("5"), array(Json::arrayValue), object(Json::objectValue);
  EXPECT_THROW(js::toString(number), std::runtime_error);
  EXPECT_THROW(js::toString(Json::Value(1.5)), std::runtime_error);
  EXPECT_THROW(js::toString(array), std::runtime_error);
  EXPECT_THROW(js::toInt(text), std::runtime_error);
  EXPECT_THROW(js::toUInt(text), std::runtime_error);
  EXPECT_THROW(js::toDouble(text), std::runtime_error);
  EXPECT_THROW(js::toFloat(text), std::runtime_error);
  EXPECT_THROW(js::toInt64(object), std::runtime_error);
  EXPECT_THROW(js::toBool(array), std::runtime_error);
}

TEST(JsonConvert, RangesAreCheckedPerTarget) {
  EXPECT_EQ(js::toInt(Json::Value(Json::Int64(2147483647))), 2147483647);
  EXPECT_THROW(js::toInt(Json::Value(Json::Int64(2147483648LL))), std::runtime_error);
  // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has no
  // plain literal.
  EXPECT_EQ(js::toInt(Json::Value(Json::Int64(-2147483647LL - 1))), -2147483647 - 1);
  EXPECT_THROW(js::toInt(Json::Value(Json::Int64(-2147483649LL))), std::runtime_error);
  EXPECT_THROW(js::toUInt(Json::Value(-1)), std::runtime_error);
  EXPECT_EQ(js::toUInt(Json::Value(4294967295u)), 4294967295u);
  EXPECT_THROW(js::toUInt(Json::Value(Json::UInt64(4294967296ULL))), std::runtime_error);
  EXPECT_THROW(js::toUInt64(Json::Value(-1)), std::runtime_error);
  EXPECT_EQ(js::toUInt64(Json::Value(Json::UInt64(18446744073709551615ULL))),
            18446744073709551615ULL);
  // 2^63 is a valid unsigned value but one more than the largest signed one, so the signed
  // conversion must refuse it.
  EXPECT_THROW(js::toInt64(Json::Value(Json::UInt64(9223372036854775808ULL))), std::runtime_error);
  // Reals: truncated, and the bounds are exact powers of two.
  EXPECT_EQ(js::toInt(Json::Value(2147483647.9)), 2147483647);
  EXPECT_THROW(js::toInt(Json::Value(2147483648.0)), std::runtime_error);
  // The fraction is cut before the range counts: -0.5 becomes 0 and fits, while -1.0 stays
  // negative and is refused.
  EXPECT_EQ(js::toUInt(Json::Value(-0.5)), 0u);
  EXPECT_THROW(js::toUInt(Json::Value(-1.0)), std::runtime_error);
  // The largest int64 has no exact double and rounds up to 2^63. The bound therefore has to
  // exclude 2^63 itself; a comparison with the converted maximum that allowed equality would let
  // this value through.
  EXPECT_THROW(js::toInt64(Json::Value(9223372036854775808.0)), std::runtime_error);
  // The lower bound -2^63 is exact as a double and belongs to the range.
  EXPECT_EQ(js::toInt64(Json::Value(-9223372036854775808.0)),
            std::numeric_limits<std::int64_t>::min());
  // The same at the top of the unsigned range: 2^64 is the first double too large.
  EXPECT_THROW(js::toUInt64(Json::Value(18446744073709551616.0)), std::runtime_error);
}

TEST(JsonConvert, MemberLookupNeverInsertsAndRejectsNonObjects) {
  const Json::Value object = parseJson("{\"a\": 1, \"n\": null}");
  EXPECT_EQ(js::toInt(js::member(object, "a")), 1);
  EXPECT_TRUE(js::member(object, "missing").isNull());
  EXPECT_TRUE(js::member(object, std::string("missing")).isNull());
  // The lookups above must not have added "missing", as the non-const operator[] of Json::Value
  // does.
  EXPECT_EQ(object.size(), 2u);
  // A member whose value is null counts as present. member() returns null for both cases, so only
  // hasMember() can tell them apart.
  EXPECT_TRUE(js::hasMember(object, "n"));
  EXPECT_FALSE(js::hasMember(object, "missing"));
  // Null is treated as an object without members; any other kind that is not an object throws.
  EXPECT_TRUE(js::member(Json::Value(), "a").isNull());
  EXPECT_FALSE(js::hasMember(Json::Value(), "a"));
  EXPECT_THROW(js::member(Json::Value(3), "a"), std::runtime_error);
  EXPECT_THROW(js::member(parseJson("[1]"), "a"), std::runtime_error);
  EXPECT_THROW(js::hasMember(Json::Value("s"), "a"), std::runtime_error);

  const Json::Value array = parseJson("[10, 20]");
  EXPECT_EQ(js::toInt(js::element(array, 1)), 20);
  // An index past the end gives null, like an absent member.
  EXPECT_TRUE(js::element(array, 2).isNull());
  EXPECT_THROW(js::element(object, 0), std::runtime_error);
}
