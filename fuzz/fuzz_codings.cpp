// Run-length decoding and encoding, base64 decoding and the byte-array JSON
// form built on both.
//
// Input: one choice byte (its value modulo the number of modes names the
// mode), two parameter bytes, then the payload.
//
// Properties:
// - RLEDecode keeps its contract on any source: 2 (malformed) or 1 (the
//   destination is too small, with the length needed) write nothing, 0
//   writes exactly the declared length and nothing beyond the capacity; it
//   agrees with RLEDecodeBuffer, which allocates only what the tokens
//   produce;
// - the resumable RLEEncode, fed any destination steps of at least seven
//   bytes, never writes past its capacity and ends with the stream that one
//   call on a large destination gives; every stream decodes to its source;
// - decodeBase64 fails exactly for an incomplete last group, yields three
//   bytes per four digits, and its result encodes to text that decodes to
//   the same bytes;
// - the byte-array form reads only strings and fails only with
//   std::invalid_argument "value"; what it reads writes back to text that
//   reads the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <json/json.h>

#include "fuzz_support.h"
#include "json_support.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/base64.h"
#include "system/util/rle.h"

namespace {

namespace json = nubo::system::serialization::json;
typedef std::vector<unsigned char> Bytes;

const unsigned char kCanary = 0xA5;

Bytes encodeAll(const Bytes& data) {
  Bytes out;
  FUZZ_CHECK(RLEEncodeBuffer(data.data(), static_cast<unsigned int>(data.size()), out) == 0,
             "RLEEncodeBuffer failed");
  FUZZ_CHECK(out.size() <= 9 + 4 * data.size(), "an encoding longer than 9 + 4n bytes");
  return out;
}

void checkDecodesTo(const Bytes& stream, const Bytes& expected) {
  Bytes decoded;
  FUZZ_CHECK(RLEDecodeBuffer(stream.data(), static_cast<unsigned int>(stream.size()), decoded) == 0,
             "an encoder's stream does not decode");
  FUZZ_CHECK(decoded == expected, "an encoder's stream decodes to other bytes");
}

// RLEDecode on the payload with a destination of `capacity` bytes.
void rleDecode(std::uint16_t parameter, const Bytes& source) {
  const unsigned int capacity = parameter;
  // The destination plus a guard byte after it, both filled with the canary.
  Bytes destination(capacity + 1u, kCanary);
  unsigned int length = capacity;
  const int result = RLEDecode(source.data(), static_cast<unsigned int>(source.size()),
                               destination.data(), &length);
  FUZZ_CHECK(destination[capacity] == kCanary, "RLEDecode wrote past its capacity");
  Bytes viaBuffer;
  const int bufferResult =
      RLEDecodeBuffer(source.data(), static_cast<unsigned int>(source.size()), viaBuffer);

  if (result == 2) {
    FUZZ_CHECK(length == capacity, "a malformed stream changed the capacity");
    FUZZ_CHECK(bufferResult == 2 && viaBuffer.empty(),
               "RLEDecodeBuffer accepts what RLEDecode refuses");
    for (unsigned char b : destination) FUZZ_CHECK(b == kCanary, "a malformed stream wrote");
    return;
  }
  if (result == 1) {
    FUZZ_CHECK(length > capacity, "too small, yet the length needed fits");
    for (unsigned char b : destination)
      FUZZ_CHECK(b == kCanary, "a too small destination was written");
    // A stated length beyond what this input may allocate: the tokens cannot
    // produce it either, which RLEDecodeBuffer (checked below) must find.
    if (length >= nbfuzz::AllocationLimit::allowedAllocation(source.size())) {
      FUZZ_CHECK(bufferResult == 2, "a stated length beyond the tokens decoded");
      return;
    }
    destination.assign(length + 1u, kCanary);
    unsigned int again = length;
    const int second = RLEDecode(source.data(), static_cast<unsigned int>(source.size()),
                                 destination.data(), &again);
    FUZZ_CHECK(destination[length] == kCanary, "RLEDecode wrote past the length it asked for");
    if (second == 2) {
      FUZZ_CHECK(bufferResult == 2, "RLEDecodeBuffer accepts what RLEDecode refuses");
      return;
    }
    FUZZ_CHECK(second == 0 && again == length, "the length asked for does not decode");
  } else {
    FUZZ_CHECK(result == 0, "RLEDecode returned " + std::to_string(result));
    FUZZ_CHECK(length <= capacity, "decoded more than the capacity");
  }
  FUZZ_CHECK(bufferResult == 0, "RLEDecodeBuffer refuses what RLEDecode decodes");
  const Bytes decoded(destination.begin(), destination.begin() + length);
  FUZZ_CHECK(decoded == viaBuffer, "RLEDecode and RLEDecodeBuffer decode differently");
  checkDecodesTo(encodeAll(decoded), decoded);
}

// The resumable encoder with a first capacity of 16 + a and steps of 7 + b.
void rleEncode(std::uint16_t parameter, const Bytes& source) {
  const unsigned int first = 16u + (parameter & 0xFFu);
  const unsigned int step = 7u + (parameter >> 8) % 64u;
  Bytes destination(first + 1u, kCanary);
  unsigned int capacity = first;
  unsigned char sentinel = 0x81;
  unsigned char alternate = 0x7F;
  unsigned int srcPos = 0;
  unsigned int dstPos = 0;
  int result = -1;
  for (std::size_t calls = 0;; ++calls) {
    FUZZ_CHECK(calls <= source.size() + 1, "the resumable encoder does not progress");
    result = RLEEncode(source.data(), static_cast<unsigned int>(source.size()), destination.data(),
                       &capacity, sentinel, alternate, srcPos, dstPos);
    FUZZ_CHECK(destination[destination.size() - 1] == kCanary, "RLEEncode wrote past its capacity");
    if (result != -1) break;
    FUZZ_CHECK(dstPos <= capacity, "the destination position passed the capacity");
    destination.back() = 0;
    destination.resize(destination.size() + step, 0);
    destination.back() = kCanary;
    capacity += step;
  }
  FUZZ_CHECK(result == 0, "RLEEncode returned " + std::to_string(result));
  const Bytes stream(destination.begin(), destination.begin() + capacity);
  FUZZ_CHECK(stream == encodeAll(source), "the resumed stream differs from one call's");
  checkDecodesTo(stream, source);
}

bool isDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

void base64Decode(std::uint16_t, const Bytes& payload) {
  const std::string text(payload.begin(), payload.end());
  Bytes bytes;
  const bool ok = nb::system::util::decodeBase64(text, bytes);

  // What the text holds: the digits before the first "=".
  std::size_t digits = 0;
  bool padded = false;
  for (unsigned char c : text) {
    if (c == '=') {
      padded = true;
      break;
    }
    if (isDigit(c)) ++digits;
  }
  const std::size_t pending = digits % 4;
  const bool complete = text.empty() || text[0] == '=' || (padded ? pending != 1 : pending == 0);
  FUZZ_CHECK(ok == complete, ok ? "an incomplete text decoded" : "a complete text failed");
  if (!ok) return;
  const std::size_t expected =
      (text.empty() || text[0] == '=') ? 0 : digits / 4 * 3 + (pending == 0 ? 0 : pending - 1);
  FUZZ_CHECK(bytes.size() == expected, "decoded " + std::to_string(bytes.size()) +
                                           " bytes, expected " + std::to_string(expected));

  std::string again("prefix");
  nb::system::util::encodeBase64(bytes.data(), again, static_cast<unsigned int>(bytes.size()));
  FUZZ_CHECK(again.compare(0, 6, "prefix") == 0, "encoding replaced the text it appends to");
  Bytes back;
  FUZZ_CHECK(nb::system::util::decodeBase64(again.data() + 6,
                                            static_cast<unsigned int>(again.size() - 6), back) &&
                 back == bytes,
             "encoded text does not decode to the same bytes");
}

// Reads `value` with the byte-array form; false after its documented failure.
bool readByteArray(const Json::Value& value, Bytes& bytes) {
  try {
    bytes = json::Serializer<Bytes>::deserialize(value);
    return true;
  } catch (const std::invalid_argument& e) {
    FUZZ_CHECK(std::string(e.what()) == "value",
               std::string("the byte-array form failed with ") + e.what());
    return false;
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 "the byte-array form threw " + nbfuzz::describeCurrentException());
  }
}

void checkByteArrayRoundTrip(const Bytes& bytes) {
  const Json::Value written = json::Serializer<Bytes>::serialize(bytes);
  FUZZ_CHECK(written.isString(), "a byte array is not written as a string");
  Bytes back;
  FUZZ_CHECK(readByteArray(written, back) && back == bytes,
             "a written byte array reads back otherwise");
}

// The payload as the text of a JSON string.
void byteArrayText(std::uint16_t, const Bytes& payload) {
  const Json::Value value(std::string(payload.begin(), payload.end()));
  Bytes bytes;
  if (readByteArray(value, bytes)) checkByteArrayRoundTrip(bytes);
}

// The payload as JSON text of any kind.
void byteArrayJson(std::uint16_t, const Bytes& payload) {
  Json::Value value;
  const char* begin = reinterpret_cast<const char*>(payload.data());
  if (!nbfuzz::parseWireJson(begin, begin + payload.size(), value)) return;
  Bytes bytes;
  const bool read = readByteArray(value, bytes);
  if (!value.isString()) FUZZ_CHECK(!read, "the byte-array form read a value that is no string");
  if (read) checkByteArrayRoundTrip(bytes);
}

// The bytes themselves through the form: written, then read back.
void byteArrayBytes(std::uint16_t, const Bytes& payload) { checkByteArrayRoundTrip(payload); }

typedef void (*Mode)(std::uint16_t, const Bytes&);

const Mode kModes[] = {&rleDecode,     &rleEncode,     &base64Decode,
                       &byteArrayText, &byteArrayJson, &byteArrayBytes};

const std::size_t kModeCount = sizeof kModes / sizeof kModes[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nbfuzz::AllocationLimit allocations(size);
  nbfuzz::Input input(data, size);
  const Mode mode = kModes[input.byte() % kModeCount];
  const std::uint16_t parameter = input.u16();
  mode(parameter, input.restAsBytes());
  return 0;
}
