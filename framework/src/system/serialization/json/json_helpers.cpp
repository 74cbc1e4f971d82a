#include "system/serialization/json/json_helpers.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include "system/io/bounded_read.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/base64.h"
#include "system/util/rle.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

template <class Target>
[[noreturn]] void badText() {
  throw boost::bad_lexical_cast(typeid(std::string), typeid(Target));
}

// The text of a 64-bit value: a JSON string up to its first NUL.
std::string integerText(const Json::Value& value) {
  if (!value.isString()) throw std::runtime_error("Type is not convertible to string");
  std::string text = toString(value);
  const std::string::size_type nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

// Splits an optional sign from the digits and accumulates the magnitude,
// failing for anything but one or more decimal digits and for a magnitude of
// 2^64 or more.
template <class Target>
std::uint64_t parseMagnitude(const std::string& text, bool& negative) {
  std::string::size_type i = 0;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) badText<Target>();
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') badText<Target>();
    const unsigned int digit = static_cast<unsigned int>(c - '0');
    if (magnitude > (UINT64_MAX - digit) / 10) badText<Target>();
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

}  // namespace

bool parseJson(const char* begin, const char* end, Json::Value& root) {
  static const char kEmpty[] = "";
  if (begin == end) begin = end = kEmpty;  // the reader is not given null pointers
  try {
    Json::Reader reader;
    if (reader.parse(begin, end, root, false)) return true;
  } catch (...) {
    // The reader throws for nesting deeper than its limit, and may run out of
    // memory; either way the text is no document.
  }
  root = Json::Value();
  return false;
}

Json::Value uint64ToJsonStringValue(unsigned long long value) {
  return Json::Value(std::to_string(value));
}

Json::Value int64ToJsonStringValue(long long value) { return Json::Value(std::to_string(value)); }

unsigned long long jsonStringValueToUInt64(const Json::Value& value) {
  if (value.isNull()) return 0;
  bool negative = false;
  const std::uint64_t magnitude = parseMagnitude<unsigned long long>(integerText(value), negative);
  return negative ? static_cast<std::uint64_t>(0) - magnitude : magnitude;
}

long long jsonStringValueToInt64(const Json::Value& value) {
  if (value.isNull()) return 0;
  bool negative = false;
  const std::uint64_t magnitude = parseMagnitude<long long>(integerText(value), negative);
  const std::uint64_t limit = static_cast<std::uint64_t>(1) << 63;
  if (negative) {
    if (magnitude > limit) badText<long long>();
    if (magnitude == limit) return INT64_MIN;
    return -static_cast<long long>(magnitude);
  }
  if (magnitude >= limit) badText<long long>();
  return static_cast<long long>(magnitude);
}

Json::Value Serializer<std::vector<unsigned char> >::serialize(
    const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return Json::Value("");
  if (!nubo::system::io::detail::fitsUInt32(bytes.size())) {
    throw std::length_error("byte array too long for its 32-bit length");
  }
  std::vector<unsigned char> coded;
  if (RLEEncodeBuffer(bytes.data(), static_cast<unsigned int>(bytes.size()), coded) != 0) {
    throw std::runtime_error("run-length coding failed");
  }
  std::string text;
  text.reserve((coded.size() + 2) / 3 * 4);
  nb::system::util::encodeBase64(coded.data(), text, static_cast<unsigned int>(coded.size()));
  return Json::Value(text);
}

std::vector<unsigned char> Serializer<std::vector<unsigned char> >::deserialize(
    const Json::Value& value) {
  if (!value.isString()) throw std::invalid_argument("value");
  // The text is read where the value holds it: a map's cells are tens of
  // megabytes of it.
  const char* text = nullptr;
  const char* end = nullptr;
  if (!value.getString(&text, &end) || text == nullptr) text = end = "";
  const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(end - text));
  const std::size_t length =
      static_cast<std::size_t>((nul == nullptr ? end : static_cast<const char*>(nul)) - text);
  std::vector<unsigned char> bytes;
  if (length == 0) return bytes;
  if (!nubo::system::io::detail::fitsUInt32(length)) throw std::invalid_argument("value");
  // The run-length form goes to a buffer that is not zero-filled first.
  const std::unique_ptr<unsigned char[]> coded(
      new unsigned char[nb::system::util::base64DecodedBound(length) + 1]);
  bool complete = true;
  const std::size_t codedSize =
      nb::system::util::decodeBase64Into(text, length, coded.get(), complete);
  if (!complete) throw std::invalid_argument("value");
  if (RLEDecodeBuffer(coded.get(), static_cast<unsigned int>(codedSize), bytes) != 0) {
    throw std::invalid_argument("value");
  }
  return bytes;
}

}}}}  // namespace nubo::system::serialization::json
