#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_VALUE_DECODER_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_VALUE_DECODER_H

#include <string>

#include <boost/optional.hpp>
#include <json/json.h>

#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/serializer.h"

// How one whole JSON document reads as a value of a result type, by the
// rules that the controller's replies and the agent's responses share: the
// value's JSON form in general, and the rules below for the plain values, a
// value that may be absent and the enumerations that travel as bare
// numbers. Each transport's decoder takes these rules and adds the few that
// are its own (flags, lists).
//
// decode throws (any std::exception, through the forms and the conversion
// layer) when the document does not hold a T.
namespace nubo { namespace system { namespace serialization { namespace json {

template <class T>
struct ValueDecoder {
  static T decode(const Json::Value& value) { return Serializer<T>::deserialize(value); }
};

// The document itself as an int, a string.
template <>
struct ValueDecoder<int> {
  static int decode(const Json::Value& value);
};

template <>
struct ValueDecoder<std::string> {
  static std::string decode(const Json::Value& value);
};

// The document itself read as a double and narrowed to float; a finite value
// beyond the range of float does not decode (narrowing it has no defined
// result). Infinities and NaN pass unchanged.
template <>
struct ValueDecoder<float> {
  static float decode(const Json::Value& value);
};

// The document as it is, whatever its shape.
template <>
struct ValueDecoder<Json::Value> {
  static Json::Value decode(const Json::Value& value);
};

// A value that may be absent: the form of the document itself unless its
// member "optional" is present and reads as false, which means none. A
// document that is neither an object nor null does not decode.
template <class T>
struct ValueDecoder<boost::optional<T> > {
  static boost::optional<T> decode(const Json::Value& value) {
    if (hasMember(value, "optional") && !toBool(member(value, "optional"))) {
      return boost::none;
    }
    return Serializer<T>::deserialize(value);
  }
};

// An enumeration that travels as a bare number: the document itself read as
// an int and taken as the enumerator of that value, unchecked. The forms of
// such an enumeration take this rule with
//   template <> struct ValueDecoder<E> : EnumValueDecoder<E> {};
template <class E>
struct EnumValueDecoder {
  static E decode(const Json::Value& value) { return static_cast<E>(toInt(value)); }
};

}}}}  // namespace nubo::system::serialization::json

#endif
