/*
 * Converts between bytes and base64 text. The encoder grows the caller's string once and writes
 * the characters in place after what it already holds. Both decodeBase64 overloads go through one
 * helper, which sizes the vector with base64DecodedBound, lets decodeBase64Into fill it and trims
 * it to the count returned. Characters are classified through a constant table, so calls share no
 * state that changes.
 */
#include "system/util/base64.h"

#include <cstdint>
#include <iostream>

namespace nb { namespace system { namespace util {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const unsigned char kSkip = 0x40;  // not a digit: skipped
const unsigned char kPad = 0x80;   // "=": ends the text

struct DecodeTable {
  unsigned char value[256];
  // Marks all 256 entries as skipped before the digits and "=" overwrite theirs, so the order of
  // these steps matters.
  constexpr DecodeTable() : value() {
    for (int i = 0; i < 256; ++i) {
      value[i] = kSkip;
    }
    // Stops at 64 to leave out the terminating zero of kAlphabet.
    for (int i = 0; i < 64; ++i) {
      value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
    }
    value[static_cast<unsigned char>('=')] = kPad;
  }
};

// Built by the compiler: no first-use race between threads.
constexpr DecodeTable kDecode;

}  // namespace

void encodeBase64(const unsigned char* data, std::string& out, unsigned int length) {
  const std::size_t start = out.size();
  // Rounds up without computing length + 2, which could wrap: 5 bytes give 1 + 1 = 2 groups, so 8
  // characters.
  const std::size_t groups = static_cast<std::size_t>(length / 3u) + (length % 3u != 0 ? 1u : 0u);
  out.resize(start + groups * 4u);
  char* p = &out[0] + start;

  unsigned int i = 0;
  // Compares the bytes left, since i + 3 could wrap for lengths near the top of the range.
  for (; length - i >= 3u; i += 3u) {
    // The bytes 0x4D 0x61 0x6E become 0x4D616E, whose four 6-bit digits 19, 22, 5, 46 give "TWFu".
    const std::uint32_t v = (static_cast<std::uint32_t>(data[i]) << 16) |
                            (static_cast<std::uint32_t>(data[i + 1]) << 8) |
                            static_cast<std::uint32_t>(data[i + 2]);
    p[0] = kAlphabet[(v >> 18) & 63u];
    p[1] = kAlphabet[(v >> 12) & 63u];
    p[2] = kAlphabet[(v >> 6) & 63u];
    p[3] = kAlphabet[v & 63u];
    p += 4;
  }
  const unsigned int rest = length - i;
  // One byte left fills two digits, the second ending in four zero bits: 0x4D gives 19 and 16, so
  // "TQ==".
  if (rest == 1u) {
    const std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
    p[0] = kAlphabet[(v >> 18) & 63u];
    p[1] = kAlphabet[(v >> 12) & 63u];
    p[2] = '=';
    p[3] = '=';
  } else if (rest == 2u) {
    const std::uint32_t v = (static_cast<std::uint32_t>(data[i]) << 16) |
                            (static_cast<std::uint32_t>(data[i + 1]) << 8);
    p[0] = kAlphabet[(v >> 18) & 63u];
    p[1] = kAlphabet[(v >> 12) & 63u];
    p[2] = kAlphabet[(v >> 6) & 63u];
    p[3] = '=';
  }
}

namespace {

}  // namespace

// Divides before multiplying so that a huge length cannot overflow; 7 characters give 3 + 2 = 5
// bytes.
std::size_t base64DecodedBound(std::size_t length) {
  // At most three bytes per four characters.
  return length / 4u * 3u + length % 4u * 3u / 4u;
}

// Decodes with a length as wide as the platform's sizes, so a string longer
// than 32 bits can count is not cut short.
std::size_t decodeBase64Into(const char* text, std::size_t length, unsigned char* out,
                             bool& complete) {
  complete = true;
  // Empty text, or text that starts with "=", counts as complete and yields no bytes.
  if (length == 0 || text[0] == '=') {
    return 0;
  }
  unsigned char* const begin = out;
  unsigned char* o = begin;

  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + length;
  std::uint32_t bits = 0;
  unsigned int pending = 0;
  bool padded = false;
  while (p < end) {
    // Four plain digits at once when no group is half collected.
    if (pending == 0) {
      while (end - p >= 4) {
        const unsigned char a = kDecode.value[p[0]];
        const unsigned char b = kDecode.value[p[1]];
        const unsigned char c = kDecode.value[p[2]];
        const unsigned char d = kDecode.value[p[3]];
        // Digits are below 64 while both markers have a higher bit set, so one test on the
        // combined value finds a marker among the four. The loop below then takes the characters
        // singly.
        if ((a | b | c | d) >= 64u) {
          break;
        }
        const std::uint32_t v =
            (static_cast<std::uint32_t>(a) << 18) | (static_cast<std::uint32_t>(b) << 12) |
            (static_cast<std::uint32_t>(c) << 6) | static_cast<std::uint32_t>(d);
        o[0] = static_cast<unsigned char>((v >> 16) & 0xFFu);
        o[1] = static_cast<unsigned char>((v >> 8) & 0xFFu);
        o[2] = static_cast<unsigned char>(v & 0xFFu);
        o += 3;
        p += 4;
      }
      // The fast loop may have used up the text; without this test the next read would pass its
      // end.
      if (p == end) {
        break;
      }
    }
    const unsigned char v = kDecode.value[*p++];
    if (v == kPad) {
      padded = true;
      break;
    }
    if (v == kSkip) {
      continue;
    }
    bits = (bits << 6) | v;
    if (++pending == 4u) {
      o[0] = static_cast<unsigned char>((bits >> 16) & 0xFFu);
      o[1] = static_cast<unsigned char>((bits >> 8) & 0xFFu);
      o[2] = static_cast<unsigned char>(bits & 0xFFu);
      o += 3;
      bits = 0;
      pending = 0;
    }
  }

  bool& ok = complete;
  // Only "=" releases the bytes of a partial group. "TQ==" leaves 0x4D0 in bits, and shifting out
  // the four filler bits gives 0x4D; three digits carry two filler bits. Text that stops without
  // "=" gets an error and no tail bytes.
  if (padded) {
    if (pending == 2u) {
      *o++ = static_cast<unsigned char>((bits >> 4) & 0xFFu);
    } else if (pending == 3u) {
      *o++ = static_cast<unsigned char>((bits >> 10) & 0xFFu);
      *o++ = static_cast<unsigned char>((bits >> 2) & 0xFFu);
    } else if (pending == 1u) {
      std::cerr << "[decodeBase64] ERROR: base64 encoding incomplete, at least 2 bits missing"
                << '\n';
      ok = false;
    }
  } else if (pending != 0) {
    std::cerr << "[decodeBase64] ERROR: base64 encoding incomplete" << '\n';
    ok = false;
  }
  return static_cast<std::size_t>(o - begin);
}

namespace {

bool decode(const char* text, std::size_t length, std::vector<unsigned char>& out) {
  out.clear();
  out.resize(base64DecodedBound(length));
  bool complete = true;
  // The count is at most the bound, so this resize only shrinks and keeps the decoded bytes.
  out.resize(decodeBase64Into(text, length, out.data(), complete));
  return complete;
}

}  // namespace

bool decodeBase64(const char* text, unsigned int length, std::vector<unsigned char>& out) {
  return decode(text, length, out);
}

bool decodeBase64(const std::string& text, std::vector<unsigned char>& out) {
  return decode(text.data(), text.size(), out);
}

}}}  // namespace nb::system::util
