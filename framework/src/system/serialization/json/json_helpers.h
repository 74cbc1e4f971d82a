#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_JSON_HELPERS_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_JSON_HELPERS_H

#include <cstddef>
#include <string>
#include <vector>

#include <json/json.h>

#include "system/serialization/json/serializer.h"

namespace nubo { namespace system { namespace serialization { namespace json {

// Parses the text [begin, end) as one JSON document as JsonCpp's Reader does
// with its default features (any value may be the document, also a bare number,
// text or boolean; comments are allowed and dropped). Returns true with the
// document in `root`; returns false with `root` null when the text is not
// JSON (the empty text included), when it holds more values than
// jsonValueLimit() (counted first, below, so that such a text is never
// built), and when the reader throws, as it does for nesting deeper than its
// limit of 1000 levels. Never throws, so wire data can be parsed on an I/O or
// worker thread without a guard of its own. Plain JSON is built by a quick
// road of its own (parsePlainJson) into the very document the reader builds.
bool parseJson(const char* begin, const char* end, Json::Value& root);

// What one document may cost. JsonCpp spends far more on a value than its
// text takes: each value counted below costs 60 to 160 bytes on a 64-bit
// build (a number in an array about 95, an empty array 160) and 35 to 90 on
// the 32-bit target, so a 60 MiB reply of "[0,0,0,..." would take some
// 3 GiB and many seconds of one thread, and 2 MiB of such text already make
// a million values: the 64 MiB frame and body limits do not bound the cost.
// The text's values are therefore counted before it is parsed, and a text of
// more than the limit is refused as no document.
//
// The limit, 1 Mi (1,048,576) values, is well above the largest legitimate
// reply of either transport. The bulk of a reply travels as single strings:
// a map's cells (one "map_data" string, whatever the map's size, up to the
// 64 Mi cells a map may have), a laser scan's points ("laser_points"), a
// line list ("lines"), a user-defined message's payload; a map package reply
// is under 20 values. What grows in values are the lists of records: an
// operation audit log record or a located point is 13 values, a text log
// record 9 (a JSON one more), a health error 17, a path point 3, a sensor or
// a scheduled task a dozen. A reply of a thousand log or audit records, of a
// thousand beacons or a path of ten thousand points is 9,000 to 30,000
// values; the limit is some 35 times that, and still holds 80,000 audit
// records or 110,000 text log records in one reply. A reply at the limit
// costs JsonCpp at most about 160 MiB on a 64-bit build and 90 MiB on the
// 32-bit target.
const std::size_t kDefaultJsonValueLimit = std::size_t(1) << 20;

// The limit of parseJson, kDefaultJsonValueLimit unless set otherwise: tests
// and fuzz targets lower it to reach it with small texts. Safe from any
// thread; a parse already under way keeps the limit it read.
std::size_t jsonValueLimit();
void setJsonValueLimit(std::size_t values);

// The values of the JSON text [begin, end) as the reader would build them, in
// one linear pass that builds nothing: every object, array and string (object
// member names included) and every other run of characters (numbers,
// literals, and anything the reader would refuse), outside strings and
// comments; strings end at the first quote not escaped by a backslash,
// comments are "/*" to "*/" and "//" to the end of the line, and runs end at
// a blank (space, tab, CR, LF), a structural character, a quote or a slash,
// as the reader cuts them. Never fewer than the values the reader builds, so
// a text within a limit is within it once parsed. Stops counting, and
// returns, once the count exceeds `stopAbove`.
std::size_t countJsonValues(const char* begin, const char* end, std::size_t stopAbove);

// Whether the text holds at most jsonValueLimit() values.
bool withinJsonValueLimit(const char* begin, const char* end);

// The text of the member `name` of the object that the text [begin, end)
// begins with, from the first to the last character of its value, found by
// the same kind of pass without parsing (for a document too costly to parse):
// true with [valueBegin, valueEnd) set when the object has such a member at
// its top level, the last one when there are several (as the reader keeps
// it). Member names are compared as they are written: a name spelt with
// escapes is not `name`. False as well when the text is not an object whose
// top level is made of names, colons and commas.
bool findTopLevelMember(const char* begin, const char* end, const std::string& name,
                        const char*& valueBegin, const char*& valueEnd);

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
