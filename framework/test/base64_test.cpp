/*
 * Checks encodeBase64 and decodeBase64 with fixed tables, then with round trips over many lengths
 * and all byte values. The decoding tests also fix what happens to foreign characters, to text
 * after the first "=" and to incomplete text, which must fail with a message on standard error.
 */
#include "system/util/base64.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using nb::system::util::decodeBase64;
using nb::system::util::encodeBase64;

namespace {

typedef std::vector<unsigned char> Bytes;

// Starts from an empty string, which matters because encodeBase64 appends to its output.
std::string encode(const Bytes& b) {
  std::string out;
  encodeBase64(b.data(), out, static_cast<unsigned int>(b.size()));
  return out;
}

}  // namespace

TEST(Base64Test, EncodesWithPadding) {
  struct Case {
    Bytes in;
    const char* text;
  };
  // Two bytes show the padding: 0x4D 0x61 is 01001101 01100001, cut into 010011, 010110 and 0001
  // filled up to 000100. These are 19, 22 and 4, so "TWE", and one "=" completes the group of
  // four.
  const Case cases[] = {
      {Bytes(), ""},
      {Bytes{0x4D}, "TQ=="},
      {Bytes{0x4D, 0x61}, "TWE="},
      {Bytes{0x4D, 0x61, 0x6E}, "TWFu"},
      {Bytes{0xFB, 0xFF, 0xBF}, "+/+/"},
      {Bytes{0x00, 0x00, 0x00, 0x00}, "AAAAAA=="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(encode(c.in), c.text);
  }
  // Appends to what the text already holds.
  std::string out = "prefix:";
  const unsigned char ma[] = {0x4D, 0x61};
  encodeBase64(ma, out, 2);
  EXPECT_EQ(out, "prefix:TWE=");
}

TEST(Base64Test, DecodesAndSkipsForeignCharacters) {
  struct Case {
    std::string text;
    Bytes out;
  };
  // The entry with a zero byte states its length of 5, since a plain literal would end at that
  // byte. The zero then counts as one more foreign character to skip.
  const Case cases[] = {
      {"TWFu", Bytes{0x4D, 0x61, 0x6E}},
      {"TWE=", Bytes{0x4D, 0x61}},
      {"TQ==", Bytes{0x4D}},
      {"TW Fu", Bytes{0x4D, 0x61, 0x6E}},
      {"T\r\nW\tF\nu\n", Bytes{0x4D, 0x61, 0x6E}},
      {std::string("TW\0Fu", 5), Bytes{0x4D, 0x61, 0x6E}},
      {"TQ==TWFu", Bytes{0x4D}},  // everything after the first "=" is ignored
      {"TWFu=garbage", Bytes{0x4D, 0x61, 0x6E}},
      {"", Bytes()},
      {"=TWFu", Bytes()},
      {"!!!", Bytes()},  // no digit at all
      {"+/+/", Bytes{0xFB, 0xFF, 0xBF}},
      {"TWFuTWE=", Bytes{0x4D, 0x61, 0x6E, 0x4D, 0x61}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bytes out{9, 9, 9};  // cleared first
    EXPECT_TRUE(decodeBase64(c.text, out));
    EXPECT_EQ(out, c.out);
    Bytes viaPointer;
    // The overload taking a pointer and a length must give the same bytes as the one taking a
    // string.
    EXPECT_TRUE(decodeBase64(c.text.data(), static_cast<unsigned int>(c.text.size()), viaPointer));
    EXPECT_EQ(viaPointer, c.out);
  }
}

TEST(Base64Test, IncompleteTextFailsWithAMessage) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The message depends on how the text stops. "T" simply ends within a group, while in "T=" the
  // padding arrives when only 6 of the 8 bits of a byte are there, hence the 2 missing bits.
  const Case cases[] = {
      {"TWE", "[decodeBase64] ERROR: base64 encoding incomplete\n"},
      {"T", "[decodeBase64] ERROR: base64 encoding incomplete\n"},
      {"TWFuT", "[decodeBase64] ERROR: base64 encoding incomplete\n"},
      {"T=", "[decodeBase64] ERROR: base64 encoding incomplete, at least 2 bits missing\n"},
      {"TWFuT===", "[decodeBase64] ERROR: base64 encoding incomplete, at least 2 bits missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bytes out;
    // The capture encloses only the decode call, so the whole captured text can be compared with
    // the message.
    testing::internal::CaptureStderr();
    const bool ok = decodeBase64(std::string(c.text), out);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, c.message);
  }
  // A successful decode writes nothing to standard error.
  Bytes out;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(decodeBase64(std::string("TWFu"), out));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Base64Test, RoundTripsEveryLengthAndByte) {
  // The fixed seed yields the same bytes in each run, so a failure can be repeated.
  std::mt19937 rng(42);
  for (unsigned n = 0; n < 70; ++n) {
    Bytes in(n);
    for (auto& b : in) b = static_cast<unsigned char>(rng());
    const std::string text = encode(in);
    // Each started group of three bytes takes four characters. With integer division, 4 bytes give
    // 6 / 3 * 4 = 8 and 0 bytes give 0.
    EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
    Bytes out;
    ASSERT_TRUE(decodeBase64(text, out));
    EXPECT_EQ(out, in) << n;
  }
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<unsigned char>(i);
  Bytes out;
  ASSERT_TRUE(decodeBase64(encode(all), out));
  EXPECT_EQ(out, all);

  // Line breaks every 76 characters, as some encoders write, are skipped.
  std::string wrapped;
  const std::string plain = encode(all);
  // The 256 bytes encode to 344 characters, so this makes four lines of 76 and a last one of 40.
  for (std::size_t i = 0; i < plain.size(); i += 76) wrapped += plain.substr(i, 76) + "\r\n";
  ASSERT_TRUE(decodeBase64(wrapped, out));
  EXPECT_EQ(out, all);
}
