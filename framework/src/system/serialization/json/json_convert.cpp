/*
 * Turns JsonCpp values into C++ scalars and looks up children without changing the value. Each
 * conversion picks its rule from the stored kind, and the integer functions share one
 * range-checked template. Lookups return references, either into the value passed in or to one
 * shared null, so an absent member handed to a conversion comes out as zero, false or empty text.
 */
#include "system/serialization/json/json_convert.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

const Json::Value& nullValue() {
  // Since it is never destroyed, references handed out by the lookups stay valid even while static
  // destructors run.
  static const Json::Value* const null = new Json::Value();  // leaked on purpose
  return *null;
}

// Being noreturn, it lets the default branches below end without a return value.
[[noreturn]] void fail(const char* text) { throw std::runtime_error(text); }

// Reads a JSON value into the integral type T, failing for values outside T's
// range. Comparisons are made in the value's own 64-bit type, and reals against
// exact powers of two, so that the check is the same where long double is no
// wider than double (ARM).
template <class T>
T toIntegral(const Json::Value& v, const char* notConvertible, const char* outOfRange) {
  typedef std::numeric_limits<T> limits;
  switch (v.type()) {
    case Json::nullValue:
      return 0;
    case Json::booleanValue:
      return v.asBool() ? 1 : 0;
    case Json::intValue: {
      const Json::Int64 i = v.asInt64();
      // Non-negative values are compared as unsigned, because the maximum of an unsigned 64-bit T
      // does not fit Int64.
      if (i < 0) {
        if (!limits::is_signed || i < static_cast<Json::Int64>(limits::min())) fail(outOfRange);
      } else if (static_cast<Json::UInt64>(i) > static_cast<Json::UInt64>(limits::max())) {
        fail(outOfRange);
      }
      return static_cast<T>(i);
    }
    case Json::uintValue: {
      const Json::UInt64 u = v.asUInt64();
      if (u > static_cast<Json::UInt64>(limits::max())) fail(outOfRange);
      return static_cast<T>(u);
    }
    case Json::realValue: {
      // Truncating before the range check lets fractions at the edges through: -0.9 becomes -0.0
      // and reads as 0 even for an unsigned T.
      const double t = std::trunc(v.asDouble());
      // 2^digits is one past the largest value; for signed types -2^digits is the smallest.
      const double bound = std::ldexp(1.0, limits::digits);
      const double lowest = limits::is_signed ? -bound : 0.0;
      // Must come before the cast, which is undefined for a double outside T. The upper test is
      // strict because the bound is one too large: for a 32-bit int it is 2147483648.0, so
      // 2147483647.9, already truncated, passes.
      if (!(t >= lowest && t < bound)) fail(outOfRange);  // also rejects NaN
      return static_cast<T>(t);
    }
    default:
      fail(notConvertible);
  }
}

}  // namespace

bool toBool(const Json::Value& v) {
  switch (v.type()) {
    case Json::nullValue:
      return false;
    case Json::booleanValue:
      return v.asBool();
    case Json::intValue:
      return v.asInt64() != 0;
    case Json::uintValue:
      return v.asUInt64() != 0;
    case Json::realValue:
      // NaN compares unequal to zero, so it reads as true.
      return v.asDouble() != 0.0;
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      return v.getString(&begin, &end) && begin != end;
    }
    default:
      fail("Type is not convertible to bool");
  }
}

int toInt(const Json::Value& v) {
  return toIntegral<int>(v, "Type is not convertible to int", "Value is out of int range");
}

unsigned int toUInt(const Json::Value& v) {
  return toIntegral<unsigned int>(v, "Type is not convertible to uint",
                                  "Value is out of uint range");
}

std::int64_t toInt64(const Json::Value& v) {
  return toIntegral<std::int64_t>(v, "Type is not convertible to Int64",
                                  "Value is out of Int64 range");
}

std::uint64_t toUInt64(const Json::Value& v) {
  return toIntegral<std::uint64_t>(v, "Type is not convertible to UInt64",
                                   "Value is out of UInt64 range");
}

double toDouble(const Json::Value& v) {
  switch (v.type()) {
    case Json::nullValue:
      return 0.0;
    case Json::booleanValue:
      return v.asBool() ? 1.0 : 0.0;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
      // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
      return v.asDouble();
    default:
      fail("Type is not convertible to double");
  }
}

float toFloat(const Json::Value& v) {
  if (v.type() == Json::stringValue || v.type() == Json::arrayValue ||
      v.type() == Json::objectValue) {
    fail("Type is not convertible to float");
  }
  return static_cast<float>(toDouble(v));
}

std::string toString(const Json::Value& v) {
  switch (v.type()) {
    case Json::nullValue:
      return std::string();
    case Json::booleanValue:
      return v.asBool() ? "true" : "false";
    case Json::stringValue: {
      const char* begin = nullptr;
      const char* end = nullptr;
      if (!v.getString(&begin, &end) || begin == nullptr) return std::string();
      // Built from both pointers, so embedded NUL characters are kept.
      return std::string(begin, end);
    }
    default:
      fail("Type is not convertible to string");
  }
}

const Json::Value& member(const Json::Value& v, const char* key) {
  // Null passes as an empty object, so nested lookups through an absent parent keep yielding null
  // instead of throwing.
  if (v.isNull()) return nullValue();
  if (!v.isObject()) fail("type_ == nullValue || type_ == objectValue");
  const Json::Value* found = v.find(key, key + std::char_traits<char>::length(key));
  // A found member is returned by reference into v, so the result must not outlive v.
  return found ? *found : nullValue();
}

const Json::Value& member(const Json::Value& v, const std::string& key) {
  if (v.isNull()) return nullValue();
  if (!v.isObject()) fail("type_ == nullValue || type_ == objectValue");
  // Uses the string's own length, so a key containing NUL is matched whole; the other overload
  // stops at the first NUL.
  const Json::Value* found = v.find(key.data(), key.data() + key.size());
  return found ? *found : nullValue();
}

bool hasMember(const Json::Value& v, const char* key) {
  if (v.isNull()) return false;
  if (!v.isObject()) fail("type_ == nullValue || type_ == objectValue");
  // A member stored as null still counts as present, a difference that member() cannot show.
  return v.find(key, key + std::char_traits<char>::length(key)) != nullptr;
}

const Json::Value& element(const Json::Value& v, Json::ArrayIndex index) {
  if (v.isNull()) return nullValue();
  if (!v.isArray()) fail("type_ == nullValue || type_ == arrayValue");
  // With 2 elements, index 2 already gives the shared null.
  return index < v.size() ? v[index] : nullValue();
}

}}}}  // namespace nubo::system::serialization::json
