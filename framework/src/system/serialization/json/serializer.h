#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_SERIALIZER_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_SERIALIZER_H

#include <json/json.h>

namespace nubo { namespace system { namespace serialization { namespace json {

// The JSON form of a value type. Each form is an explicit specialization with
//   static Json::Value serialize(const T&);
//   static T deserialize(const Json::Value&);
// (some forms offer only the direction the library uses). The primary template
// is declared only, so a missing form is a compile error, not a silent default.
template <class T>
struct Serializer;

}}}}  // namespace nubo::system::serialization::json

#endif
