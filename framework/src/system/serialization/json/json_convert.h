#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_JSON_CONVERT_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_JSON_CONVERT_H

#include <cstdint>
#include <string>

#include <json/json.h>

// The one conversion layer between JsonCpp values and C++ values. Every JSON
// form and every wire decoder reads through these functions instead of
// Json::Value's own as*() / isMember(), so that all of them convert and fail by
// the same rules:
//   - null converts to 0, 0.0, false or the empty string;
//   - a boolean read as a number gives 0 or 1;
//   - a number read as a boolean is true when it is not zero;
//   - a string read as a boolean is true when it is not empty;
//   - a boolean read as a string gives "true" or "false";
//   - a real read as an integer is truncated toward zero;
//   - a string or container read as a number, a number or container read as a
//     string, a container read as a boolean, and a number outside the target's
//     range throw std::runtime_error;
//   - looking up a member of a value that is neither an object nor null throws
//     std::runtime_error.
namespace nubo { namespace system { namespace serialization { namespace json {

bool toBool(const Json::Value& v);
int toInt(const Json::Value& v);
unsigned int toUInt(const Json::Value& v);
std::int64_t toInt64(const Json::Value& v);
std::uint64_t toUInt64(const Json::Value& v);
double toDouble(const Json::Value& v);
float toFloat(const Json::Value& v);
std::string toString(const Json::Value& v);

// The member `key` of an object, or a shared null value when the object has no
// such member or `v` is null. Never inserts into `v`.
const Json::Value& member(const Json::Value& v, const char* key);
const Json::Value& member(const Json::Value& v, const std::string& key);

// True when `v` is an object holding `key` (null counts as an empty object);
// throws like member() for any other kind of value.
bool hasMember(const Json::Value& v, const char* key);

// Element `index` of an array, or a shared null value when the array is
// shorter or `v` is null; throws std::runtime_error for any other kind.
const Json::Value& element(const Json::Value& v, Json::ArrayIndex index);

}}}}  // namespace nubo::system::serialization::json

#endif
