#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_JSON_HELPERS_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_JSON_HELPERS_H

#include <vector>

#include <json/json.h>

#include "system/serialization/json/serializer.h"

namespace nubo { namespace system { namespace serialization { namespace json {

// Parses the text [begin, end) as one JSON document with JsonCpp's Reader and
// its default features (any value may be the document, also a bare number,
// text or boolean; comments are allowed and dropped). Returns true with the
// document in `root`; returns false with `root` null when the text is not
// JSON (the empty text included) and when the reader throws, as it does for
// nesting deeper than its limit. Never throws, so wire data can be parsed on
// an I/O or worker thread without a guard of its own.
bool parseJson(const char* begin, const char* end, Json::Value& root);

// 64-bit integers travel as JSON strings of their decimal digits, since JSON
// numbers do not hold them exactly everywhere.
Json::Value uint64ToJsonStringValue(unsigned long long value);
Json::Value int64ToJsonStringValue(long long value);

// A JSON null reads as 0. Any other value that is not a JSON string throws
// std::runtime_error. The text (up to its first NUL) must be one optional
// "+" or "-" followed by one or more decimal digits and nothing else, in
// range, else boost::bad_lexical_cast is thrown. The unsigned reader takes
// "-" as the two's complement of the magnitude modulo 2^64.
unsigned long long jsonStringValueToUInt64(const Json::Value& value);
long long jsonStringValueToInt64(const Json::Value& value);

// Byte arrays: a JSON string holding the base64 text of the bytes'
// run-length form (sentinel 0x81, alternate 0x7F); the empty vector is the
// empty string. Reading throws std::invalid_argument "value" for a value that
// is not a string (null included), for text that is not base64 and for bytes
// that are not a well-formed run-length stream.
template <>
struct Serializer<std::vector<unsigned char> > {
  static Json::Value serialize(const std::vector<unsigned char>& bytes);
  static std::vector<unsigned char> deserialize(const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
