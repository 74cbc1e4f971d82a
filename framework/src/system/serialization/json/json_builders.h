#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_JSON_BUILDERS_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_JSON_BUILDERS_H

#include <vector>

#include <json/json.h>

#include "system/serialization/json/serializer.h"

// Small builders of the JSON values that requests carry: the controller's
// command arguments and the agent's request bodies are made of the same
// pieces, so both transports build them here.
namespace nubo { namespace system { namespace serialization { namespace json {

// The JSON form of a value, as a whole request value or as one member of one.
template <class T>
inline Json::Value form(const T& value) {
  return Serializer<T>::serialize(value);
}

// An unsigned number (JsonCpp's unsigned kind, so that it is never written
// with a sign).
inline Json::Value unsignedValue(unsigned int value) {
  return Json::Value(static_cast<Json::UInt>(value));
}

// {"id": <unsigned>}: the value of a request about one identified thing, such
// as an action.
inline Json::Value idObject(unsigned int id) {
  Json::Value object(Json::objectValue);
  object["id"] = unsignedValue(id);
  return object;
}

// {"value": <bool>}.
inline Json::Value flagObject(bool value) {
  Json::Value object(Json::objectValue);
  object["value"] = Json::Value(value);
  return object;
}

// An array of unsigned numbers; [] for none.
inline Json::Value unsignedArray(const std::vector<unsigned int>& values) {
  Json::Value array(Json::arrayValue);
  for (std::vector<unsigned int>::const_iterator it = values.begin(); it != values.end(); ++it) {
    array.append(unsignedValue(*it));
  }
  return array;
}

// An array of ints; [] for none.
inline Json::Value intArray(const std::vector<int>& values) {
  Json::Value array(Json::arrayValue);
  for (std::vector<int>::const_iterator it = values.begin(); it != values.end(); ++it) {
    array.append(Json::Value(*it));
  }
  return array;
}

// An array of the JSON forms of the values; [] for none.
template <class T>
inline Json::Value formArray(const std::vector<T>& values) {
  Json::Value array(Json::arrayValue);
  for (typename std::vector<T>::const_iterator it = values.begin(); it != values.end(); ++it) {
    array.append(form(*it));
  }
  return array;
}

}}}}  // namespace nubo::system::serialization::json

#endif
