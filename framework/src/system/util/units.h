#ifndef NUBO_SYSTEM_UTIL_UNITS_H
#define NUBO_SYSTEM_UTIL_UNITS_H

#include <cstdint>
#include <string>
#include <vector>

#include "system/fraction.h"

// Numbers with unit text, such as "12.5 mm", "-3deg" or "36 km/hour",
// converted to base units (metre, radian, kilogram, second, ampere, kelvin,
// mole, candela). Temperatures carry a scale only, no offset: "celsius" and
// "fahrenheit" convert like temperature differences.
namespace nubo { namespace system { namespace util {

namespace units {

enum Unit : std::int32_t {
  Meter = 0,         // "m"
  Micrometer = 1,    // "um"
  Millimeter = 2,    // "mm"
  Centimeter = 3,    // "cm"
  Decimeter = 4,     // "dm"
  Kilometer = 5,     // "km"
  Mil = 6,           // "mil"
  Inch = 7,          // "inch"
  Foot = 8,          // "foot"
  Mile = 9,          // "mile"
  Radian = 10,       // "rad"
  Degree = 11,       // "degree", "deg"
  Pi = 12,           // "pi"
  Kilogram = 13,     // "kg"
  Microgram = 14,    // "ug"
  Milligram = 15,    // "mg"
  Gram = 16,         // "g"
  Ounce = 17,        // "oz"
  Pound = 18,        // "pound"
  Second = 19,       // "s"
  Microsecond = 20,  // "us"
  Millisecond = 21,  // "ms"
  Minute = 22,       // "minute"
  Hour = 23,         // "hour"
  Day = 24,          // "day"
  Ampere = 25,       // "amp"
  Microampere = 26,  // "ua"
  Milliampere = 27,  // "ma"
  Kelvin = 28,       // "kelvin"
  Celsius = 29,      // "celsius"
  Fahrenheit = 30,   // "fahrenheit"
  Mole = 31,         // "mol"
  Candela = 32,      // "cd"
};

}  // namespace units

// True and `unit` set when the text is exactly one of the unit texts
// (case-sensitive, not trimmed); false with `unit` unchanged otherwise.
bool try_parse(const std::string& text, units::Unit& unit);

// The factor that converts a value in `unit` to the base unit.
template <typename T>
Fraction<T> get_unit_factor(units::Unit unit);
// Throws std::invalid_argument("invalid unit") for a value outside the table.
template <>
Fraction<double> get_unit_factor<double>(units::Unit unit);

// Splits "<number> <unit>[*|/<unit>]..." into the number text and the units
// of the numerator and the denominator. `number` is assigned only when a
// number is found; the unit lists are appended to, never cleared. False for
// text that does not have this form or names an unknown unit.
bool split_number_and_units(const std::string& text, std::string& number,
                            std::vector<units::Unit>& numerator_units,
                            std::vector<units::Unit>& denominator_units);

// Parses a number with units into its value in base units; `value` is
// written only on success. The empty text and white space give 0. A
// temperature unit in the denominator fails.
template <typename T>
bool try_parse_with_unit(const std::string& text, T& value);
template <>
bool try_parse_with_unit<float>(const std::string& text, float& value);

}}}  // namespace nubo::system::util

#endif
