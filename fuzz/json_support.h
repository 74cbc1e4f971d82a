#ifndef NBSDK_FUZZ_JSON_SUPPORT_H
#define NBSDK_FUZZ_JSON_SUPPORT_H

#include <cmath>
#include <exception>
#include <string>

#include <json/json.h>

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
