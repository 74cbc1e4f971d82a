/*
 * Checks unit handling in four layers: names to enum values, enum values to fractions, text to a
 * number plus two unit lists, and text to one float. The expected floats are computed from
 * fractions such as the 254/10000 that the factor test pins for an inch. Outputs are preset before
 * calls that should fail, so a stray write shows up.
 */
#include "system/util/units.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace nubo::system::util;
using units::Unit;
using Units = std::vector<Unit>;

TEST(UnitsTryParse, EveryTextAndNothingElse) {
  const char* texts[] = {
      "m",      "um",   "mm",  "cm",  "dm", "km", "mil",    "inch",    "foot",       "mile", "rad",
      "degree", "pi",   "kg",  "ug",  "mg", "g",  "oz",     "pound",   "s",          "us",   "ms",
      "minute", "hour", "day", "amp", "ua", "ma", "kelvin", "celsius", "fahrenheit", "mol",  "cd"};
  // The index is also the expected enum value, so the 33 texts must stand in enum order.
  for (int i = 0; i <= 32; ++i) {
    SCOPED_TRACE(texts[i]);
    Unit u = units::Candela;
    ASSERT_TRUE(try_parse(texts[i], u));
    EXPECT_EQ(static_cast<int>(u), i);
  }
  Unit u = units::Meter;
  EXPECT_TRUE(try_parse("deg", u));
  EXPECT_EQ(u, units::Degree);

  for (const char* bad : {"M", "Deg", " m", "m ", "", "meter", "kgs"}) {
    SCOPED_TRACE(bad);
    // Matching is exact in case and blanks, and a failed call must leave the preset Hour.
    Unit v = units::Hour;
    EXPECT_FALSE(try_parse(bad, v));
    EXPECT_EQ(v, units::Hour);
  }
}

TEST(UnitsFactor, TableValuesAndRange) {
  const auto inch = get_unit_factor<double>(units::Inch);
  EXPECT_EQ(inch.numerator, 254.0);
  EXPECT_EQ(inch.denominator, 10000.0);
  const auto pi = get_unit_factor<double>(units::Pi);
  EXPECT_EQ(pi.numerator, 314159265359.0);
  EXPECT_EQ(pi.denominator, 100000000000.0);
  // A scale with no offset: 50 fahrenheit becomes 50 * 5 / 9, about 27.78, in the value test
  // below.
  const auto f = get_unit_factor<double>(units::Fahrenheit);
  EXPECT_EQ(f.numerator, 5.0);
  EXPECT_EQ(f.denominator, 9.0);
  EXPECT_EQ(get_unit_factor<double>(units::Candela).numerator, 1.0);

  for (int bad : {33, -1, 1000}) {
    try {
      get_unit_factor<double>(static_cast<Unit>(bad));
      ADD_FAILURE() << "no exception for " << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "invalid unit");
    }
  }
}

TEST(UnitsSplit, NumeratorAndDenominatorSides) {
  std::string number;
  Units num;
  Units den;
  // Each slash sends the unit after it to the denominator, hence two seconds.
  ASSERT_TRUE(split_number_and_units("9.81 m/s/s", number, num, den));
  EXPECT_EQ(number, "9.81");
  EXPECT_EQ(num, (Units{units::Meter}));
  EXPECT_EQ(den, (Units{units::Second, units::Second}));

  // The lists must be emptied between calls because the split appends to them.
  number.clear();
  num.clear();
  den.clear();
  ASSERT_TRUE(split_number_and_units("5 kg*m/s/s", number, num, den));
  EXPECT_EQ(number, "5");
  EXPECT_EQ(num, (Units{units::Kilogram, units::Meter}));
  EXPECT_EQ(den, (Units{units::Second, units::Second}));

  number.clear();
  num.clear();
  den.clear();
  ASSERT_TRUE(split_number_and_units(" -3deg", number, num, den));
  EXPECT_EQ(number, "-3");
  EXPECT_EQ(num, (Units{units::Degree}));
  EXPECT_TRUE(den.empty());
}

TEST(UnitsSplit, ListsAreAppendedAndNumberKeptWhenNoneFound) {
  std::string number = "old";
  Units num{units::Day};
  Units den{units::Hour};
  // Blank text succeeds without writing the number, so a caller has to preset it.
  ASSERT_TRUE(split_number_and_units("  \t", number, num, den));
  EXPECT_EQ(number, "old");
  ASSERT_TRUE(split_number_and_units("", number, num, den));
  EXPECT_EQ(number, "old");

  ASSERT_TRUE(split_number_and_units("2 km/ms", number, num, den));
  EXPECT_EQ(number, "2");
  EXPECT_EQ(num, (Units{units::Day, units::Kilometer}));
  EXPECT_EQ(den, (Units{units::Hour, units::Millisecond}));

  // An unknown unit fails; units read before it stay.
  Units n2;
  Units d2;
  EXPECT_FALSE(split_number_and_units("1 m*foo", number, n2, d2));
  EXPECT_EQ(n2, (Units{units::Meter}));

  ASSERT_TRUE(split_number_and_units("12", number, n2, d2));
  EXPECT_EQ(number, "12");
  // Without a leading number the call fails, and the 12 of the previous call survives.
  EXPECT_FALSE(split_number_and_units("x12", number, n2, d2));
  EXPECT_EQ(number, "12");
}

TEST(UnitsParseWithUnit, Values) {
  struct Case {
    const char* text;
    double expected;  // rounded to float for the comparison
  };
  // Numerator factors multiply and denominator factors divide: 36 km/hour is 36 * 1000 / 3600 =
  // 10. A blank may stand before an operator, but not after one, as the failures below show.
  const Case cases[] = {
      {"12.5 m", 12.5},
      {"-3deg", -3 * 174532925.0 / 10000000000.0},
      {".5 km", 500},
      {"1 inch", 254.0 / 10000.0},
      {"36 km/hour", 10},
      {"90 deg", 1.570796325},
      {"5 kg", 5},
      {"100 g", 0.1},
      {"20 celsius", 20},
      {"50 fahrenheit", 250.0 / 9.0},
      {"", 0},
      {"  \t ", 0},
      {"7", 7},
      {"+2.", 2},
      {"1 mile /hour", 1609.344 / 3600.0},
      {"3 m *kg", 3},
      {"2 pi", 2 * 3.14159265359},
      {"1 mm/ms", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float value = -99.0f;
    ASSERT_TRUE(try_parse_with_unit<float>(c.text, value));
    EXPECT_FLOAT_EQ(value, static_cast<float>(c.expected));
  }
  float inch = 0;
  ASSERT_TRUE(try_parse_with_unit<float>("1 inch", inch));
  // Floats near 0.0254 lie about 1.9e-9 apart, so this tolerance admits only the nearest one,
  // while EXPECT_FLOAT_EQ would accept neighbours up to 4 steps away.
  EXPECT_NEAR(inch, 0.0253999997, 1e-10);
}

TEST(UnitsParseWithUnit, Failures) {
  // Fahrenheit converts as a numerator but is refused after a slash. Numbers take no exponent, and
  // a lone sign or dot is no number, although ".5" and "+2." are.
  const char* cases[] = {
      "20 /celsius", "1 m/fahrenheit", "10 m/",  "10 m/ s",  "10 m2",
      "1.2.3",       "10 M",           "+",      "-",        ".",
      "abc",         "10 m*",          "1e5 m",  "5 m-",     "10 m.",
      "10 m,s",      "1-2 m",          "10 foo", "3 m * kg",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    float value = -99.0f;
    EXPECT_FALSE(try_parse_with_unit<float>(text, value));
    EXPECT_EQ(value, -99.0f);  // written only on success
  }
}

}  // namespace
