#include "system/util/units.h"

#include <stdexcept>

#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace util {

using units::Unit;

namespace {

struct UnitName {
  const char* text;
  Unit unit;
};

// Every accepted unit text; "degree" and "deg" name the same unit.
const UnitName kUnitNames[] = {
    {"m", units::Meter},         {"um", units::Micrometer},
    {"mm", units::Millimeter},   {"cm", units::Centimeter},
    {"dm", units::Decimeter},    {"km", units::Kilometer},
    {"mil", units::Mil},         {"inch", units::Inch},
    {"foot", units::Foot},       {"mile", units::Mile},
    {"rad", units::Radian},      {"degree", units::Degree},
    {"deg", units::Degree},      {"pi", units::Pi},
    {"kg", units::Kilogram},     {"ug", units::Microgram},
    {"mg", units::Milligram},    {"g", units::Gram},
    {"oz", units::Ounce},        {"pound", units::Pound},
    {"s", units::Second},        {"us", units::Microsecond},
    {"ms", units::Millisecond},  {"minute", units::Minute},
    {"hour", units::Hour},       {"day", units::Day},
    {"amp", units::Ampere},      {"ua", units::Microampere},
    {"ma", units::Milliampere},  {"kelvin", units::Kelvin},
    {"celsius", units::Celsius}, {"fahrenheit", units::Fahrenheit},
    {"mol", units::Mole},        {"cd", units::Candela},
};

// Factors indexed by unit value: value in base unit = value * numerator / denominator.
const Fraction<double> kFactors[] = {
    {1, 1},                            // m
    {1, 1000000},                      // um
    {1, 1000},                         // mm
    {1, 100},                          // cm
    {1, 10},                           // dm
    {1000, 1},                         // km
    {254, 10000000},                   // mil
    {254, 10000},                      // inch
    {3048, 10000},                     // foot
    {1609344, 1000},                   // mile
    {1, 1},                            // rad
    {174532925, 10000000000.0},        // degree
    {314159265359.0, 100000000000.0},  // pi
    {1, 1},                            // kg
    {1, 1000000000},                   // ug
    {1, 1000000},                      // mg
    {1, 1000},                         // g
    {283495231, 10000000000.0},        // oz
    {45359237, 100000000},             // pound
    {1, 1},                            // s
    {1, 1000000},                      // us
    {1, 1000},                         // ms
    {60, 1},                           // minute
    {3600, 1},                         // hour
    {86400, 1},                        // day
    {1, 1},                            // amp
    {1, 1000000},                      // ua
    {1, 1000},                         // ma
    {1, 1},                            // kelvin
    {1, 1},                            // celsius
    {5, 9},                            // fahrenheit
    {1, 1},                            // mol
    {1, 1},                            // cd
};

static_assert(sizeof(kUnitNames) / sizeof(kUnitNames[0]) == 34, "34 unit texts");
static_assert(sizeof(kFactors) / sizeof(kFactors[0]) == units::Candela + 1, "one factor per unit");

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool try_parse(const std::string& text, Unit& unit) {
  for (const UnitName& name : kUnitNames) {
    if (text == name.text) {
      unit = name.unit;
      return true;
    }
  }
  return false;
}

template <>
Fraction<double> get_unit_factor<double>(Unit unit) {
  // Compared unsigned, so negative values are out of the table too.
  const auto index = static_cast<std::uint32_t>(unit);
  if (index > static_cast<std::uint32_t>(units::Candela))
    throw std::invalid_argument("invalid unit");
  return kFactors[index];
}

bool split_number_and_units(const std::string& text, std::string& number,
                            std::vector<Unit>& numerator_units,
                            std::vector<Unit>& denominator_units) {
  const std::size_t n = text.size();
  std::size_t i = 0;

  // Before the number: white space only.
  while (i < n && is_whitespace(text[i])) ++i;
  if (i == n) return true;  // empty or white space only: nothing set

  // The number: [sign|digit]digits[.digits] or .digits; no exponent.
  const std::size_t start = i;
  bool in_fraction = false;
  const char first = text[i];
  if (first == '.') {
    in_fraction = true;
  } else if (!is_digit(first) && first != '+' && first != '-') {
    return false;
  }
  ++i;
  while (i < n) {
    const char c = text[i];
    if (is_digit(c)) {
      ++i;
    } else if (c == '.' && !in_fraction) {
      in_fraction = true;
      ++i;
    } else {
      break;  // a second '.', a sign or anything else ends the number
    }
  }
  number = text.substr(start, i - start);

  // The unit part, starting with the character that ended the number.
  std::vector<Unit>* side = &numerator_units;
  while (i < n) {
    const char c = text[i];
    if (is_whitespace(c)) {
      ++i;
      continue;
    }
    if (c == '/' || c == '*') {
      side = (c == '/') ? &denominator_units : &numerator_units;
      ++i;
      // The unit must follow the operator directly.
      if (i == n || !is_letter(text[i])) return false;
      continue;
    }
    if (!is_letter(c)) return false;
    const std::size_t unit_start = i;
    while (i < n && !is_whitespace(text[i]) && text[i] != '*' && text[i] != '/') {
      if (is_digit(text[i])) return false;
      ++i;
    }
    Unit unit;
    if (!try_parse(text.substr(unit_start, i - unit_start), unit)) return false;
    side->push_back(unit);
  }
  return true;
}

template <>
bool try_parse_with_unit<float>(const std::string& text, float& value) {
  std::string number;
  std::vector<Unit> numerator_units;
  std::vector<Unit> denominator_units;
  if (!split_number_and_units(text, number, numerator_units, denominator_units)) return false;
  double a = 0;
  if (!try_parse(number, a)) return false;  // the empty number text parses as 0
  for (Unit u : denominator_units) {
    if (u == units::Celsius || u == units::Fahrenheit) return false;
  }
  double b = 1;
  for (Unit u : numerator_units) {
    const Fraction<double> f = get_unit_factor<double>(u);
    a *= f.numerator;
    b *= f.denominator;
  }
  for (Unit u : denominator_units) {
    const Fraction<double> f = get_unit_factor<double>(u);
    a *= f.denominator;
    b *= f.numerator;
  }
  value = static_cast<float>(a / b);
  return true;
}

}}}  // namespace nubo::system::util
