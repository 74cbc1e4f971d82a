#ifndef NUBO_SYSTEM_SERIALIZATION_JSON_PLAIN_JSON_PARSE_H
#define NUBO_SYSTEM_SERIALIZATION_JSON_PLAIN_JSON_PARSE_H

#include <json/json.h>

namespace nubo { namespace system { namespace serialization { namespace json {

// The quick road of parseJson: builds the document of a text written as the
// robot's services write their replies, plain JSON, exactly as JsonCpp's
// Reader would build it, without the reader's costs (it reads every number
// with a string stream of its own, which was the larger part of decoding a
// pose reply).
//
// Plain here means one value, blanks around it allowed, made of objects,
// arrays, strings whose escapes are the standard ones and whose \u escapes
// name no surrogate, the literals, and numbers in the strict JSON form
// (-?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?) whose value is finite and
// not too small to be held exactly as the reader holds it, nested at most
// kPlainJsonDepth deep. Integers become the reader's Int64 or UInt64 values by
// the reader's own rule, and so do the integers too large for 64 bits, as a
// double.
//
// Returns true with the document in `root` for such a text. Returns false for
// every other text, and `root` is then unspecified: comments, numbers in the
// reader's looser forms, surrogate escapes, text after the value, deeper
// nesting and every text that is no JSON are left to the reader, which gives
// them the meaning it always gave them. May throw std::bad_alloc.
bool parsePlainJson(const char* begin, const char* end, Json::Value& root);

// How deep the quick road nests; deeper documents go to the reader, whose
// own limit is 1000.
const int kPlainJsonDepth = 256;

}}}}  // namespace nubo::system::serialization::json

#endif
