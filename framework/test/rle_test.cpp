#include "system/util/rle.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes header(std::uint32_t length, unsigned char s = 0x81, unsigned char a = 0x7F) {
  return Bytes{'R',
               'L',
               'E',
               s,
               a,
               static_cast<unsigned char>(length & 0xFFu),
               static_cast<unsigned char>((length >> 8) & 0xFFu),
               static_cast<unsigned char>((length >> 16) & 0xFFu),
               static_cast<unsigned char>((length >> 24) & 0xFFu)};
}

Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One call of the encoder on a destination that is large enough.
Bytes encodeOnce(const Bytes& in) {
  Bytes out(9 + 4 * in.size() + 16);
  unsigned int cap = static_cast<unsigned int>(out.size());
  unsigned char s = 0x81, a = 0x7F;
  unsigned int sp = 0, dp = 0;
  EXPECT_EQ(
      RLEEncode(in.data(), static_cast<unsigned int>(in.size()), out.data(), &cap, s, a, sp, dp),
      0);
  out.resize(cap);
  return out;
}

// The callers' protocol: start at input + 16 and grow by 64 bytes while the
// encoder asks for room. The destination is always exactly as large as the
// capacity, so the sanitizer sees any write past it.
Bytes encodeInSteps(const Bytes& in, unsigned int step, int* calls) {
  Bytes out(in.size() + 16);
  unsigned char s = 0x81, a = 0x7F;
  unsigned int sp = 0, dp = 0;
  *calls = 0;
  for (;;) {
    unsigned int cap = static_cast<unsigned int>(out.size());
    ++*calls;
    const int r =
        RLEEncode(in.data(), static_cast<unsigned int>(in.size()), out.data(), &cap, s, a, sp, dp);
    if (r == 0) {
      out.resize(cap);
      return out;
    }
    EXPECT_EQ(r, -1);
    if (r != -1) return Bytes();
    out.resize(out.size() + step);
  }
}

Bytes decode(const Bytes& in) {
  Bytes out;
  EXPECT_EQ(RLEDecodeBuffer(in.data(), static_cast<unsigned int>(in.size()), out), 0);
  return out;
}

// Shaped like an occupancy map: long runs of 0, 127 and 255, short noisy
// stretches that include both sentinel values.
Bytes mapLike(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out;
  out.reserve(n);
  const unsigned char levels[] = {0, 127, 255};
  while (out.size() < n) {
    const std::size_t run = 1 + rng() % 700;
    out.insert(out.end(), std::min(run, n - out.size()), levels[rng() % 3]);
    const std::size_t noise = rng() % 12;
    for (std::size_t i = 0; i < noise && out.size() < n; ++i) {
      out.push_back(static_cast<unsigned char>(rng()));
    }
  }
  return out;
}

}  // namespace

TEST(RleTest, EncodesTheDocumentedTokens) {
  struct Case {
    const char* what;
    Bytes in;
    Bytes tokens;
  };
  const Case cases[] = {
      {"empty", Bytes(), Bytes()},
      {"300 equal bytes", Bytes(300, 0x05), Bytes{0x81, 0xFF, 0x05, 0x81, 0x2D, 0x05}},
      {"255 equal bytes", Bytes(255, 0x00), Bytes{0x81, 0xFF, 0x00}},
      {"256 equal bytes", Bytes(256, 0x00), Bytes{0x81, 0xFF, 0x00, 0x00}},
      {"two equal bytes", Bytes{0x05, 0x05}, Bytes{0x05, 0x05}},
      {"three equal bytes", Bytes{0x05, 0x05, 0x05}, Bytes{0x81, 0x03, 0x05}},
      {"sentinel byte", Bytes{0x81}, Bytes{0x81, 0x00, 0x7F, 0x81}},
      {"both sentinels", Bytes{0x81, 0x7F}, Bytes{0x81, 0x00, 0x7F, 0x81, 0x7F, 0x00, 0x81, 0x7F}},
      {"run of the sentinel", Bytes(4, 0x81), Bytes{0x81, 0x00, 0x7F, 0x7F, 0x04, 0x81}},
      {"alternate is a literal", Bytes{0x7F, 0x01}, Bytes{0x7F, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes expected = concat(header(static_cast<std::uint32_t>(c.in.size())), c.tokens);
    EXPECT_EQ(encodeOnce(c.in), expected);
    EXPECT_EQ(decode(expected), c.in);
    Bytes viaBuffer;
    EXPECT_EQ(RLEEncodeBuffer(c.in.data(), static_cast<unsigned int>(c.in.size()), viaBuffer), 0);
    EXPECT_EQ(viaBuffer, expected);
  }
}

TEST(RleTest, ResumedEncodingGivesTheSameStream) {
  Bytes alternating;
  for (int i = 0; i < 20; ++i) {
    alternating.push_back(0x81);
    alternating.push_back(0x7F);
  }
  int calls = 0;
  const Bytes stepped = encodeInSteps(alternating, 64, &calls);
  EXPECT_GT(calls, 2);  // 9 + 160 bytes needed, 56 at the start
  EXPECT_EQ(stepped.size(), 9u + 160u);
  EXPECT_EQ(stepped, encodeOnce(alternating));
  EXPECT_EQ(decode(stepped), alternating);

  // Growing by a single byte at a time stops the encoder at every place
  // it can stop, including between a switch and the run after it.
  const Bytes map = mapLike(20000, 7);
  Bytes sentinelHeavy = map;
  for (std::size_t i = 0; i < sentinelHeavy.size(); i += 3)
    sentinelHeavy[i] = (i % 2) ? 0x81 : 0x7F;
  for (const Bytes* in : std::vector<const Bytes*>{&map, &sentinelHeavy, &alternating}) {
    const Bytes stepwise = encodeInSteps(*in, 1, &calls);
    EXPECT_EQ(stepwise, encodeOnce(*in));
    EXPECT_EQ(decode(stepwise), *in);
    Bytes viaBuffer;
    EXPECT_EQ(RLEEncodeBuffer(in->data(), static_cast<unsigned int>(in->size()), viaBuffer), 0);
    EXPECT_EQ(viaBuffer, stepwise);
  }
}

TEST(RleTest, EncoderArgumentEdges) {
  const Bytes in(10, 0x81);
  // No room for the header: nothing written, the positions stay at 0 so
  // the next call still writes it.
  Bytes out(8, 0xEE);
  unsigned int cap = 8;
  unsigned char s = 0x81, a = 0x7F;
  unsigned int sp = 0, dp = 0;
  EXPECT_EQ(RLEEncode(in.data(), 10, out.data(), &cap, s, a, sp, dp), -1);
  EXPECT_EQ(sp, 0u);
  EXPECT_EQ(dp, 0u);
  EXPECT_EQ(out, Bytes(8, 0xEE));

  // Equal sentinels cannot be decoded again: refused, nothing written.
  unsigned char same = 0x81;
  unsigned char same2 = 0x81;
  cap = 8;
  EXPECT_EQ(RLEEncode(in.data(), 10, out.data(), &cap, same, same2, sp, dp), -2);
  EXPECT_EQ(out, Bytes(8, 0xEE));

  // At the -1 the sentinel arguments hold the sentinel in force.
  Bytes dst(16);
  cap = 16;
  s = 0x81;
  a = 0x7F;
  const Bytes one{0x81, 0x01, 0x02};
  EXPECT_EQ(RLEEncode(one.data(), 3, dst.data(), &cap, s, a, sp, dp), -1);
  EXPECT_EQ(s, 0x7F);
  EXPECT_EQ(a, 0x81);
  EXPECT_EQ(sp, 1u);
  EXPECT_EQ(dp, 9u + 4u);
}

TEST(RleTest, DecoderResults) {
  const Bytes stream = encodeOnce(Bytes(1000, 0x33));

  // Too small: 1 with the needed length, nothing written.
  Bytes small(16, 0xEE);
  unsigned int cap = 16;
  EXPECT_EQ(RLEDecode(stream.data(), static_cast<unsigned int>(stream.size()), small.data(), &cap),
            1);
  EXPECT_EQ(cap, 1000u);
  EXPECT_EQ(small, Bytes(16, 0xEE));
  Bytes big(cap);
  EXPECT_EQ(RLEDecode(stream.data(), static_cast<unsigned int>(stream.size()), big.data(), &cap),
            0);
  EXPECT_EQ(cap, 1000u);
  EXPECT_EQ(big, Bytes(1000, 0x33));

  // Not a run-length stream: 2, capacity unchanged, nothing written.
  Bytes bad = stream;
  bad[2] = 'X';
  cap = 16;
  EXPECT_EQ(RLEDecode(bad.data(), static_cast<unsigned int>(bad.size()), small.data(), &cap), 2);
  EXPECT_EQ(cap, 16u);
  EXPECT_EQ(small, Bytes(16, 0xEE));

  // Header alone with length 0.
  const Bytes empty = header(0);
  cap = 16;
  EXPECT_EQ(RLEDecode(empty.data(), 9, small.data(), &cap), 0);
  EXPECT_EQ(cap, 0u);
}

TEST(RleTest, DecoderTokenRules) {
  struct Case {
    const char* what;
    Bytes stream;
    Bytes out;
  };
  const Case cases[] = {
      {"sentinel, 0, non-alternate is the sentinel byte",
       concat(header(2), Bytes{0x81, 0x00, 0x42}), Bytes{0x81, 0x42}},
      {"sentinel, 0, sentinel starts the next token",
       concat(header(4), Bytes{0x81, 0x00, 0x81, 0x03, 0x09}), Bytes{0x81, 0x09, 0x09, 0x09}},
      {"switch changes the sentinel in force",
       concat(header(5), Bytes{0x81, 0x00, 0x7F, 0x81, 0x7F, 0x04, 0x81}),
       Bytes{0x81, 0x81, 0x81, 0x81, 0x81}},
      {"run longer than the declared length is cut", concat(header(5), Bytes{0x81, 0xFF, 0x01}),
       Bytes(5, 0x01)},
      {"tokens after the declared length are consumed",
       concat(header(2), Bytes{0x01, 0x02, 0x03, 0x81, 0x05, 0x07}), Bytes{0x01, 0x02}},
      {"run of 1 and 2 copies", concat(header(3), Bytes{0x81, 0x01, 0x0A, 0x81, 0x02, 0x0B}),
       Bytes{0x0A, 0x0B, 0x0B}},
      {"other sentinels in the header",
       concat(header(3, 0x10, 0x20), Bytes{0x81, 0x10, 0x02, 0x7F}), Bytes{0x81, 0x7F, 0x7F}},
      {"trailing cut-off token after the declared output", concat(header(1), Bytes{0x05, 0x81}),
       Bytes{0x05}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A guard byte after the declared length must stay untouched.
    Bytes dst(c.out.size() + 1, 0xEE);
    unsigned int cap = static_cast<unsigned int>(c.out.size());
    EXPECT_EQ(
        RLEDecode(c.stream.data(), static_cast<unsigned int>(c.stream.size()), dst.data(), &cap),
        0);
    EXPECT_EQ(cap, c.out.size());
    EXPECT_EQ(Bytes(dst.begin(), dst.end() - 1), c.out);
    EXPECT_EQ(dst.back(), 0xEE);
  }
}

TEST(RleTest, MalformedStreamsAreRejectedWithoutWriting) {
  struct Case {
    const char* what;
    Bytes stream;
  };
  const Case cases[] = {
      {"shorter than the header", Bytes{'R', 'L', 'E', 0x81, 0x7F, 0x01}},
      {"signature only", Bytes{'R', 'L', 'E'}},
      {"nothing", Bytes()},
      {"declares more than it carries", concat(header(10), Bytes{0x01, 0x02})},
      {"huge declared length, no tokens", header(0xFFFFFFFFu)},
      {"huge declared length, one run", concat(header(0xFFFFFFFFu), Bytes{0x81, 0xFF, 0x00})},
      {"run cut off by the end", concat(header(10), Bytes{0x81, 0x0A})},
      {"sentinel, 0 at the end", concat(header(1), Bytes{0x81, 0x00})},
      {"wrong signature", concat(Bytes{'R', 'L', 'F', 0x81, 0x7F, 1, 0, 0, 0}, Bytes{0x01})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Exactly sized copy: the sanitizer sees any read past its end.
    std::vector<unsigned char> src(c.stream);
    Bytes dst(32, 0xEE);
    unsigned int cap = 32;
    EXPECT_EQ(RLEDecode(src.empty() ? nullptr : src.data(), static_cast<unsigned int>(src.size()),
                        dst.data(), &cap),
              2);
    EXPECT_EQ(cap, 32u);
    EXPECT_EQ(dst, Bytes(32, 0xEE));
    Bytes out(5, 1);
    EXPECT_EQ(RLEDecodeBuffer(src.data(), static_cast<unsigned int>(src.size()), out), 2);
    EXPECT_TRUE(out.empty());
  }
}

TEST(RleTest, RoundTripsMapsAndRandomBytes) {
  std::mt19937 rng(1234);
  Bytes random(100000);
  for (auto& b : random) b = static_cast<unsigned char>(rng());
  const Bytes map = mapLike(300000, 99);
  for (const Bytes* in : std::vector<const Bytes*>{&random, &map}) {
    Bytes encoded;
    ASSERT_EQ(RLEEncodeBuffer(in->data(), static_cast<unsigned int>(in->size()), encoded), 0);
    EXPECT_LE(encoded.size(), 9 + 4 * in->size());
    EXPECT_EQ(decode(encoded), *in);
  }
  Bytes encoded;
  ASSERT_EQ(RLEEncodeBuffer(map.data(), static_cast<unsigned int>(map.size()), encoded), 0);
  EXPECT_LT(encoded.size(), map.size() / 4);  // the runs do compress

  // Input that is all sentinels expands to the 4x bound and still round-trips.
  Bytes worst;
  for (int i = 0; i < 50000; ++i) worst.push_back(i % 2 ? 0x7F : 0x81);
  ASSERT_EQ(RLEEncodeBuffer(worst.data(), static_cast<unsigned int>(worst.size()), encoded), 0);
  EXPECT_EQ(encoded.size(), 9 + 4 * worst.size());
  EXPECT_EQ(decode(encoded), worst);
}

// Hostile input: none of these may crash, read or write out of bounds, leak
// or ask for more memory than the stream can produce (one stream byte
// produces at most 85 output bytes). Run under the sanitizer leg.
TEST(RleHostileInputTest, CraftedAndRandomStreamsStayBounded) {
  std::vector<Bytes> inputs;
  for (std::size_t n = 0; n <= 12; ++n) {
    Bytes truncated = concat(header(0x7FFFFFFFu), Bytes{0x81, 0xFF, 0x00});
    truncated.resize(std::min(n, truncated.size()));
    inputs.push_back(truncated);
  }
  inputs.push_back(header(0xFFFFFFFFu));
  inputs.push_back(concat(header(0x10000000u), Bytes(64, 0x81)));
  inputs.push_back(concat(header(0x10000000u), Bytes{0x81, 0x00, 0x7F, 0x7F, 0xFF, 0x01}));
  Bytes manyRuns = header(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) manyRuns.insert(manyRuns.end(), {0x81, 0xFF, 0x00});
  inputs.push_back(manyRuns);

  std::mt19937 rng(20240607);
  for (int i = 0; i < 2000; ++i) {
    const std::size_t n = rng() % 64;
    Bytes b(n);
    for (auto& x : b) x = static_cast<unsigned char>(rng());
    if (i % 2 == 0 && n >= 3) {
      b[0] = 'R';
      b[1] = 'L';
      b[2] = 'E';
      // Mostly sentinel-heavy token streams with both sentinels.
      for (std::size_t k = 9; k < n; ++k) {
        if (rng() % 3 == 0) b[k] = (rng() % 2) ? 0x81 : 0x7F;
        if (rng() % 5 == 0) b[k] = 0;
      }
      if (n >= 9) {
        b[3] = 0x81;
        b[4] = 0x7F;
        // A small declared length, so that many streams decode.
        b[5] = static_cast<unsigned char>(rng() % 80);
        b[6] = b[7] = b[8] = 0;
      }
    }
    inputs.push_back(b);
  }

  int decoded = 0;
  for (const Bytes& in : inputs) {
    // Exactly sized heap copy so that an overread is seen.
    std::vector<unsigned char> src(in);
    const unsigned int n = static_cast<unsigned int>(src.size());
    const std::size_t limit = 85 * src.size() + 16;

    unsigned int cap = 16;
    Bytes dst(16);
    const int r = RLEDecode(src.data(), n, dst.data(), &cap);
    ASSERT_TRUE(r == 0 || r == 1 || r == 2) << r;
    if (r == 1) {
      ASSERT_LE(cap, limit);
      dst.assign(cap, 0);
      ASSERT_EQ(RLEDecode(src.data(), n, dst.data(), &cap), 0);
    }
    Bytes out;
    const int rb = RLEDecodeBuffer(src.data(), n, out);
    ASSERT_EQ(rb, r == 2 ? 2 : 0);
    ASSERT_LE(out.capacity(), limit);
    if (rb == 0) {
      ++decoded;
      ASSERT_EQ(out.size(), cap);
      ASSERT_EQ(out, Bytes(dst.begin(), dst.begin() + cap));
    }
  }
  EXPECT_GT(decoded, 50);  // the table reaches the decoding paths too
}
