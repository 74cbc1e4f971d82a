#include "system/util/rle.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

const unsigned int kHeaderSize = 9;
// Largest step of the encoder: a three-byte switch followed by a three-byte
// run. The encoder stops while at least one byte more than that is free.
const unsigned int kMinFree = 7;
const unsigned int kMaxRun = 255;

void writeHeader(unsigned char* dst, unsigned char sentinel, unsigned char alternate,
                 std::uint32_t length) {
  dst[0] = 'R';
  dst[1] = 'L';
  dst[2] = 'E';
  dst[3] = sentinel;
  dst[4] = alternate;
  dst[5] = static_cast<unsigned char>(length & 0xFFu);
  dst[6] = static_cast<unsigned char>((length >> 8) & 0xFFu);
  dst[7] = static_cast<unsigned char>((length >> 16) & 0xFFu);
  dst[8] = static_cast<unsigned char>((length >> 24) & 0xFFu);
}

std::uint32_t readLength(const unsigned char* src) {
  return static_cast<std::uint32_t>(src[5]) | (static_cast<std::uint32_t>(src[6]) << 8) |
         (static_cast<std::uint32_t>(src[7]) << 16) | (static_cast<std::uint32_t>(src[8]) << 24);
}

bool hasSignature(const unsigned char* src, unsigned int length) {
  return src != nullptr && length >= kHeaderSize && src[0] == 'R' && src[1] == 'L' && src[2] == 'E';
}

// Walks the token stream after the header and hands its output to the sink:
// literal(p, n) for n literal bytes at p, run(v, n) for n copies of v. The
// sink returns false to stop early. A token cut off by the end of the data
// ends the walk. Literal stretches are found with memchr, so the walk costs
// little more than a copy for data with few sentinels.
template <class Sink>
void walkTokens(const unsigned char* src, unsigned int length, Sink& sink) {
  unsigned char s = src[3];
  unsigned char a = src[4];
  const unsigned char* p = src + kHeaderSize;
  const unsigned char* const end = src + length;
  while (p < end) {
    const unsigned char* next =
        static_cast<const unsigned char*>(std::memchr(p, s, static_cast<std::size_t>(end - p)));
    if (next == nullptr) {
      sink.literal(p, static_cast<std::size_t>(end - p));
      return;
    }
    if (next != p && !sink.literal(p, static_cast<std::size_t>(next - p))) {
      return;
    }
    p = next;
    // p points at the sentinel in force.
    if (end - p < 3) {
      return;  // cut off: S alone or S n at the end
    }
    const unsigned char count = p[1];
    if (count != 0) {
      if (!sink.run(p[2], count)) {
        return;
      }
      p += 3;
    } else if (p[2] == a) {
      std::swap(s, a);
      p += 3;
    } else {
      // The byte S itself; reading goes on at the byte after the 0.
      if (!sink.literal(p, 1)) {
        return;
      }
      p += 2;
    }
  }
}

// Counts the bytes the tokens produce, stopping as soon as the declared
// length is reached.
struct CountingSink {
  std::uint64_t wanted;
  std::uint64_t produced;
  bool literal(const unsigned char*, std::size_t n) {
    produced += n;
    return produced < wanted;
  }
  bool run(unsigned char, unsigned int n) {
    produced += n;
    return produced < wanted;
  }
};

// Writes the tokens' output into the destination, cut at the declared
// length.
struct WritingSink {
  unsigned char* dst;
  std::size_t length;
  std::size_t out;
  bool literal(const unsigned char* p, std::size_t n) {
    const std::size_t take = std::min(n, length - out);
    std::memcpy(dst + out, p, take);
    out += take;
    return out < length;
  }
  bool run(unsigned char v, unsigned int n) {
    const std::size_t take = std::min<std::size_t>(n, length - out);
    std::memset(dst + out, v, take);
    out += take;
    return out < length;
  }
};

// Appends the tokens' output to a vector whose capacity holds the declared
// length, cut at that length: every byte is written once, with no
// zero-filling first.
struct AppendingSink {
  std::vector<unsigned char>& out;
  std::size_t length;
  bool literal(const unsigned char* p, std::size_t n) {
    const std::size_t take = std::min(n, length - out.size());
    out.insert(out.end(), p, p + take);
    return out.size() < length;
  }
  bool run(unsigned char v, unsigned int n) {
    const std::size_t take = std::min<std::size_t>(n, length - out.size());
    out.insert(out.end(), take, v);
    return out.size() < length;
  }
};

// Checks the header and that the tokens produce at least the declared
// length; a stream that declares more than it carries is malformed, which
// also keeps a few crafted bytes from asking for a huge destination.
bool validate(const unsigned char* src, unsigned int length, std::uint32_t& declared) {
  if (!hasSignature(src, length)) {
    return false;
  }
  declared = readLength(src);
  if (declared == 0) {
    return true;
  }
  // One byte of the stream produces at most 85 bytes (a three-byte run of
  // 255); reject what cannot fit without walking.
  const std::uint64_t bound = static_cast<std::uint64_t>(length - kHeaderSize) * 85u + 2u;
  if (declared > bound) {
    return false;
  }
  CountingSink counter{declared, 0};
  walkTokens(src, length, counter);
  return counter.produced >= declared;
}

void decodeValidated(const unsigned char* src, unsigned int length, unsigned char* dst,
                     std::uint32_t declared) {
  if (declared == 0) {
    return;
  }
  WritingSink writer{dst, declared, 0};
  walkTokens(src, length, writer);
}

}  // namespace

int RLEEncode(const unsigned char* src, unsigned int srcLength, unsigned char* dst,
              unsigned int* capacity, unsigned char& sentinel, unsigned char& alternate,
              unsigned int& srcPos, unsigned int& dstPos) {
  if (sentinel == alternate) {
    return -2;
  }
  const unsigned int cap = *capacity;
  if (srcPos == 0 && dstPos == 0) {
    if (cap < kHeaderSize) {
      return -1;  // no room for the header yet; nothing written
    }
    writeHeader(dst, sentinel, alternate, srcLength);
    dstPos = kHeaderSize;
  }

  unsigned char s = sentinel;       // sentinel in force
  unsigned char other = alternate;  // the other one
  unsigned int in = srcPos;
  unsigned int out = dstPos;
  while (in < srcLength) {
    if (out > cap || cap - out < kMinFree) {
      // Hand the state back so that a later call continues here: the
      // sentinel argument holds the sentinel in force.
      sentinel = s;
      alternate = other;
      srcPos = in;
      dstPos = out;
      return -1;
    }
    // Stretch of lone literals (neither the sentinel nor followed by the
    // same byte), copied without the per-token bookkeeping. It takes at
    // most as many bytes as single tokens would before the room check
    // fails, so the stream and its stopping points stay the same.
    if (srcLength - in > 1u) {
      const unsigned int most = std::min(srcLength - in - 1u, cap - out - (kMinFree - 1u));
      const unsigned char* p = src + in;
      unsigned char* q = dst + out;
      unsigned int k = 0;
      while (k < most) {
        const unsigned char b = p[k];
        if (b == s || b == p[k + 1]) break;
        q[k] = b;
        ++k;
      }
      if (k != 0) {
        in += k;
        out += k;
        continue;
      }
    }
    const unsigned char c = src[in++];
    if (c == s) {
      dst[out++] = s;
      dst[out++] = 0;
      dst[out++] = other;
      std::swap(s, other);
    }
    unsigned int count = 1;
    const unsigned int limit = std::min(srcLength - in, kMaxRun - 1) + in;
    while (in < limit && src[in] == c) {
      ++in;
      ++count;
    }
    if (count == 1) {
      dst[out++] = c;
    } else if (count == 2) {
      dst[out++] = c;
      dst[out++] = c;
    } else {
      dst[out++] = s;
      dst[out++] = static_cast<unsigned char>(count);
      dst[out++] = c;
    }
  }
  srcPos = in;
  dstPos = out;
  *capacity = out;
  return 0;
}

int RLEDecode(const unsigned char* src, unsigned int srcLength, unsigned char* dst,
              unsigned int* capacity) {
  std::uint32_t declared = 0;
  if (capacity == nullptr || !validate(src, srcLength, declared)) {
    return 2;
  }
  if (declared > *capacity) {
    *capacity = declared;
    return 1;
  }
  *capacity = declared;
  decodeValidated(src, srcLength, dst, declared);
  return 0;
}

int RLEEncodeBuffer(const unsigned char* data, unsigned int size, std::vector<unsigned char>& out) {
  std::uint64_t cap = static_cast<std::uint64_t>(size) + 16u;
  unsigned char sentinel = 0x81;
  unsigned char alternate = 0x7F;
  unsigned int srcPos = 0;
  unsigned int dstPos = 0;
  out.clear();
  for (;;) {
    if (cap > std::numeric_limits<unsigned int>::max()) {
      cap = std::numeric_limits<unsigned int>::max();
    }
    out.resize(static_cast<std::size_t>(cap));
    unsigned int capacity = static_cast<unsigned int>(cap);
    const int result =
        RLEEncode(data, size, out.data(), &capacity, sentinel, alternate, srcPos, dstPos);
    if (result == 0) {
      out.resize(capacity);
      return 0;
    }
    if (result != -1 || cap == std::numeric_limits<unsigned int>::max()) {
      out.clear();
      return result;
    }
    // Grow by half (at least 64 bytes), never beyond what the rest of
    // the source can need.
    const std::uint64_t rest = static_cast<std::uint64_t>(dstPos) +
                               (static_cast<std::uint64_t>(size) - srcPos) * 4u + kMinFree;
    cap = std::min(std::max(cap + 64u, cap + cap / 2u), std::max(rest, cap + 64u));
  }
}

int RLEDecodeBuffer(const unsigned char* data, unsigned int size, std::vector<unsigned char>& out) {
  out.clear();
  std::uint32_t declared = 0;
  if (!validate(data, size, declared)) {
    return 2;
  }
  if (declared == 0) return 0;
  out.reserve(declared);
  AppendingSink appender{out, declared};
  walkTokens(data, size, appender);
  return 0;
}
