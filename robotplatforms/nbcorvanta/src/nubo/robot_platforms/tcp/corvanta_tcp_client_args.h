#ifndef NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_CLIENT_ARGS_H
#define NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_CLIENT_ARGS_H

#include <vector>

#include <json/json.h>

#include "system/serialization/json/serializer.h"

// Small builders of the "args" values of the controller's commands, shared by
// the files that implement CorvantaTcpClient's operations.
namespace nubo { namespace robot_platforms { namespace detail { namespace tcp_args {

// The JSON form of a value, as "args" itself or as one member of it.
template <class T>
inline Json::Value form(const T& value) {
  return nubo::system::serialization::json::Serializer<T>::serialize(value);
}

inline Json::Value unsignedValue(unsigned int value) {
  return Json::Value(static_cast<Json::UInt>(value));
}

// {"id": <unsigned>}: the arguments of the requests about one action.
inline Json::Value actionId(unsigned int id) {
  Json::Value args(Json::objectValue);
  args["id"] = unsignedValue(id);
  return args;
}

// {"value": <bool>}.
inline Json::Value flag(bool value) {
  Json::Value args(Json::objectValue);
  args["value"] = Json::Value(value);
  return args;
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

}}}}  // namespace nubo::robot_platforms::detail::tcp_args

#endif
