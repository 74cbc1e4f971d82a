#ifndef NBSDK_FUZZ_JSON_SUPPORT_H
#define NBSDK_FUZZ_JSON_SUPPORT_H

#include <cmath>
#include <cstddef>
#include <exception>
#include <string>

#include <json/json.h>

#include "fuzz_support.h"
#include "json_value_limit.h"
#include "system/serialization/json/json_helpers.h"

namespace nbfuzz {

// Parses wire text the way the controller connection does (the classic
// reader, comments not kept). False for text that is not JSON, including
// nesting deeper than the reader allows (it throws then).
inline bool parseWireJson(const char* begin, const char* end, Json::Value& value) {
  try {
    Json::Reader reader;
    return reader.parse(begin, end, value, false);
  } catch (const std::exception&) {
    return false;
  }
}

// The value limit of the guarded parse while fuzzing: set by the reply
// targets at start-up so that inputs within the fuzzer's reach (64 KiB) meet
// it; the product's limit of a million values would take megabytes.
const std::size_t kFuzzJsonValueLimit = 256;

// The document that the product's guarded parse (json::parseJson) must give
// for the text, as a model: the reader's document, or none when the reader
// refuses the text or its values, counted in the reader's own document, are
// more than the limit. Checks on the way that the product's count of the
// text is never below the values the reader builds, and that the product
// refuses exactly the texts whose count is beyond the limit.
inline bool modelWireJson(const char* begin, const char* end, Json::Value& document) {
  namespace json = nubo::system::serialization::json;
  const std::size_t counted = json::countJsonValues(begin, end, static_cast<std::size_t>(-1));
  const bool readable = parseWireJson(begin, end, document);
  if (readable && counted < nubo::testing::builtJsonValues(document)) {
    fail(__FILE__, __LINE__,
         "the value count " + std::to_string(counted) + " is below the " +
             std::to_string(nubo::testing::builtJsonValues(document)) +
             " values the reader builds");
  }
  const bool within = json::withinJsonValueLimit(begin, end);
  if (within != (counted <= json::jsonValueLimit())) {
    fail(__FILE__, __LINE__, "the limit check disagrees with the count");
  }
  if (!readable || !within) {
    document = Json::Value();
    return false;
  }
  return true;
}

inline std::string compactText(const Json::Value& value) {
  Json::FastWriter writer;
  return writer.write(value);
}

// The member of an object, or nullptr when it has none of that name.
inline const Json::Value* findMember(const Json::Value& object, const std::string& name) {
  if (!object.isObject()) return nullptr;
  return object.find(name.data(), name.data() + name.size());
}

// Json::Value equality in which a NaN equals a NaN (a value computed from
// infinities, such as a width of inf - inf, must still compare equal to its
// own copy).
inline bool sameJson(const Json::Value& a, const Json::Value& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::realValue: {
      const double x = a.asDouble();
      const double y = b.asDouble();
      return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Json::arrayValue: {
      if (a.size() != b.size()) return false;
      for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
        if (!sameJson(a[i], b[i])) return false;
      }
      return true;
    }
    case Json::objectValue: {
      if (a.size() != b.size()) return false;
      const Json::Value::Members names = a.getMemberNames();
      for (const std::string& name : names) {
        const Json::Value* other = b.find(name.data(), name.data() + name.size());
        if (other == nullptr || !sameJson(a[name], *other)) return false;
      }
      return true;
    }
    default:
      return a == b;
  }
}

}  // namespace nbfuzz

#endif
