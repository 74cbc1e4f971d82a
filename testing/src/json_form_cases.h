#ifndef NUBO_TESTING_JSON_FORM_CASES_H
#define NUBO_TESTING_JSON_FORM_CASES_H

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "json_text.h"
#include "system/serialization/json/json_helpers.h"
#include "system/serialization/json/serializer.h"
#include "system/util/base64.h"

// Tables of cases for the JSON forms: (value -> expected JSON), (JSON ->
// expected value or error) and round trips through the wire text. Expected
// JSON is compared as parsed values: Json::Value equality also compares the
// kind, so a real written where an integer is expected (or an unsigned where
// a signed integer is expected) fails.
namespace nubo { namespace testing {

// The written form of a byte array.
inline Json::Value byteArray(const std::vector<unsigned char>& bytes) {
  return nubo::system::serialization::json::Serializer<std::vector<unsigned char>>::serialize(
      bytes);
}

// A run-length stream whose header claims 4 GiB of bytes that its one run of
// 20 zeros does not produce: the decoder must refuse it without allocating
// the claim.
inline Json::Value oversizedStream() {
  std::vector<unsigned char> stream = {'R',  'L',  'E',  0x81, 0x7F, 0xFF,
                                       0xFF, 0xFF, 0xFF, 0x81, 20,   0x00};
  std::string text;
  nb::system::util::encodeBase64(stream.data(), text, static_cast<unsigned int>(stream.size()));
  return Json::Value(text);
}

// `v` with its member `key` set to `member`.
inline Json::Value withMember(Json::Value v, const char* key, const Json::Value& member) {
  v[key] = member;
  return v;
}

// Equality of values in the read and round-trip tables. Tests specialize it
// for value types without an operator== of their own.
template <class T>
struct ValueEq {
  static bool equal(const T& a, const T& b) { return a == b; }
};

// Runs `f`, expecting std::invalid_argument with the text "value".
inline void expectInvalidValue(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no std::invalid_argument thrown";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "value");
  }
}

struct WriteCase {
  std::string name;
  std::function<Json::Value()> write;
  Json::Value expected;
  bool throwsValue;
};

template <class T>
WriteCase writes(const std::string& name, const T& value, const Json::Value& expected) {
  return {name,
          [value] { return nubo::system::serialization::json::Serializer<T>::serialize(value); },
          expected, false};
}

// The writer must reject the value with std::invalid_argument("value").
template <class T>
WriteCase writeRejects(const std::string& name, const T& value) {
  return {name,
          [value] { return nubo::system::serialization::json::Serializer<T>::serialize(value); },
          Json::Value(), true};
}

inline void runWriteCases(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.throwsValue) {
      expectInvalidValue([&c] { c.write(); });
    } else {
      const Json::Value written = c.write();
      EXPECT_EQ(written, c.expected)
          << "written: " << written.toStyledString() << "expected: " << c.expected.toStyledString();
    }
  }
}

enum class ReadError {
  InvalidValue,  // std::invalid_argument "value", the forms' own error
  Library        // std::runtime_error of the conversion rules
};

struct ReadCase {
  std::string name;
  Json::Value json;
  std::function<void(const Json::Value&)> check;
};

template <class T>
ReadCase reads(const std::string& name, const Json::Value& json, const T& expected) {
  return {name, json, [expected](const Json::Value& v) {
            EXPECT_TRUE(ValueEq<T>::equal(
                nubo::system::serialization::json::Serializer<T>::deserialize(v), expected));
          }};
}

template <class T>
ReadCase readFails(const std::string& name, const Json::Value& json, ReadError error) {
  return {name, json, [error](const Json::Value& v) {
            const auto read = [&v] {
              nubo::system::serialization::json::Serializer<T>::deserialize(v);
            };
            if (error == ReadError::InvalidValue) {
              expectInvalidValue(read);
            } else {
              EXPECT_THROW(read(), std::runtime_error);
            }
          }};
}

// A read whose result needs a check of its own.
template <class T>
ReadCase readsWhere(const std::string& name, const Json::Value& json,
                    const std::function<void(const T&)>& check) {
  return {name, json, [check](const Json::Value& v) {
            check(nubo::system::serialization::json::Serializer<T>::deserialize(v));
          }};
}

inline void runReadCases(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(c.json);
  }
}

// Writes the JSON as compact wire text and parses it again.
inline Json::Value throughWireText(const Json::Value& v) {
  Json::FastWriter writer;
  return parseJson(writer.write(v));
}

struct RoundTripCase {
  std::string name;
  std::function<bool()> same;
};

// The value, written, sent as text and read back, equals itself.
template <class T>
RoundTripCase roundTrip(const std::string& name, const T& value) {
  return {name, [value] {
            typedef nubo::system::serialization::json::Serializer<T> Form;
            return ValueEq<T>::equal(Form::deserialize(throughWireText(Form::serialize(value))),
                                     value);
          }};
}

inline void runRoundTrips(const std::vector<RoundTripCase>& cases) {
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.same());
  }
}

}}  // namespace nubo::testing

#endif
