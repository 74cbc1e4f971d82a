#ifndef NUBO_TESTING_JSON_VALUE_LIMIT_H
#define NUBO_TESTING_JSON_VALUE_LIMIT_H

// For the tests and fuzz targets of the value limit of the guarded JSON parse
// (json_helpers.h).

#include <cstddef>
#include <string>

#include <json/json.h>

#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace testing {

// Sets the value limit of the guarded JSON parse for the life of the object,
// so that a test reaches it with a small text; the limit before comes back
// at the end.
class ScopedJsonValueLimit {
public:
  explicit ScopedJsonValueLimit(std::size_t values)
      : before_(nubo::system::serialization::json::jsonValueLimit()) {
    nubo::system::serialization::json::setJsonValueLimit(values);
  }
  ~ScopedJsonValueLimit() { nubo::system::serialization::json::setJsonValueLimit(before_); }
  ScopedJsonValueLimit(const ScopedJsonValueLimit&) = delete;
  ScopedJsonValueLimit& operator=(const ScopedJsonValueLimit&) = delete;

private:
  const std::size_t before_;
};

// The values JsonCpp built for a document, counted as the limit counts them:
// every value, and every object member's name. The guarded parse's count of
// a text is never below this figure for the document read from it.
inline std::size_t builtJsonValues(const Json::Value& value) {
  std::size_t values = 1;
  if (value.isObject()) {
    for (const std::string& name : value.getMemberNames()) {
      values += 1 + builtJsonValues(value[name]);
    }
  } else if (value.isArray()) {
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) values += builtJsonValues(value[i]);
  }
  return values;
}

}}  // namespace nubo::testing

#endif
