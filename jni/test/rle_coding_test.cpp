#include "natives/rle_coding.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "system/util/rle.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The Java utility's encoding as it is specified: start over with 64 more
// bytes until the whole input fits. The resumable encoder must give the
// same bytes and the same length.
Bytes encodeFromScratch(const Bytes& data) {
  unsigned int capacity = static_cast<unsigned int>(data.size()) + 16u;
  for (;;) {
    Bytes out(capacity, 0);
    unsigned char sentinel = 0x81, alternate = 0x7F;
    unsigned int srcPos = 0, dstPos = 0;
    unsigned int room = capacity;
    const int result = RLEEncode(data.data(), static_cast<unsigned int>(data.size()), out.data(),
                                 &room, sentinel, alternate, srcPos, dstPos);
    if (result == 0) return out;
    capacity += 64u;
  }
}

Bytes randomBytes(std::size_t n, unsigned seed, int distinct) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pick(0, distinct - 1);
  static const unsigned char kAlphabet[] = {0x81, 0x7F, 0x00, 0x81, 0x42, 0x7F, 0x81, 0xFF};
  Bytes out(n);
  for (unsigned char& b : out)
    b = distinct <= 8 ? kAlphabet[pick(random)] : static_cast<unsigned char>(pick(random));
  return out;
}

TEST(RleJavaEncoding, MatchesTheRestartingUtilityOnEveryKindOfInput) {
  const std::vector<Bytes> inputs = {Bytes(),
                                     Bytes(1, 0x81),
                                     Bytes(300, 0),
                                     Bytes(1000, 0x81),
                                     randomBytes(1000, 1, 256),
                                     randomBytes(5000, 2, 8),
                                     randomBytes(777, 3, 2),
                                     randomBytes(20000, 4, 3)};
  for (const Bytes& input : inputs) {
    Bytes padded;
    ASSERT_TRUE(
        nubo::jni::encodePadded(input.data(), static_cast<std::uint32_t>(input.size()), padded));
    EXPECT_EQ(encodeFromScratch(input), padded) << "input of " << input.size() << " bytes";
    Bytes decoded;
    ASSERT_TRUE(nubo::jni::decodeBounded(padded.data(), static_cast<std::uint32_t>(padded.size()),
                                         decoded));
    EXPECT_EQ(input, decoded);
  }
}

TEST(RleJavaEncoding, EmptyInputIs16Bytes) {
  Bytes padded;
  ASSERT_TRUE(nubo::jni::encodePadded(nullptr, 0, padded));
  EXPECT_EQ(16u, padded.size());
}

TEST(RleJavaDecoding, RefusesMalformedForms) {
  Bytes out(5, 1);
  EXPECT_FALSE(nubo::jni::decodeBounded(nullptr, 0, out));
  EXPECT_TRUE(out.empty());
  const Bytes shortForm = {'R', 'L', 'E', 0x81, 0x7F, 1, 0, 0};
  EXPECT_FALSE(nubo::jni::decodeBounded(shortForm.data(), 8, out));
  const Bytes promisesMore = {'R', 'L', 'E', 0x81, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0xFF, 0};
  EXPECT_FALSE(nubo::jni::decodeBounded(promisesMore.data(), 12, out));
}

TEST(RleJavaDecoding, EmptyFormDecodesToNoBytes) {
  const Bytes empty = {'R', 'L', 'E', 0x81, 0x7F, 0, 0, 0, 0};
  Bytes out(3, 1);
  ASSERT_TRUE(nubo::jni::decodeBounded(empty.data(), 9, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
