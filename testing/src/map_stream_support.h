#ifndef NUBO_TESTING_MAP_STREAM_SUPPORT_H
#define NUBO_TESTING_MAP_STREAM_SUPPORT_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "system/io/i_stream.h"
#include "system/io/memory_write_stream.h"

namespace nubo { namespace testing {

// Builds expected little-endian byte images value by value, independently of
// the stream operators under test.
class LeBytes {
public:
  LeBytes& u8(unsigned v) {
    bytes_.push_back(static_cast<unsigned char>(v & 0xFFu));
    return *this;
  }
  LeBytes& u16(std::uint16_t v) { return put(v, 2); }
  LeBytes& u32(std::uint32_t v) { return put(v, 4); }
  LeBytes& i32(std::int32_t v) { return put(static_cast<std::uint32_t>(v), 4); }
  LeBytes& u64(std::uint64_t v) { return put(v, 8); }
  LeBytes& f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return put(bits, 4);
  }
  LeBytes& raw(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  LeBytes& raw(const std::vector<unsigned char>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
  LeBytes& put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) {
      bytes_.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFFu));
    }
    return *this;
  }
  std::vector<unsigned char> bytes_;
};

// The read side and seeking of a stream that can only be written, for the
// tests' own write streams: they give `write` and `tell`.
class WriteOnlyStream : public nubo::system::io::IStream {
public:
  bool isOpen() const override { return true; }
  bool canRead() const override { return false; }
  bool canWrite() const override { return true; }
  bool canSeek() const override { return false; }
  void close() override {}
  bool endOfStream() override { return true; }
  int read(void*, unsigned int) override { return -1; }
  void seek(nubo::system::io::SeekType, std::int32_t) override {}
};

// The bytes written to a memory stream so far.
inline std::vector<unsigned char> writtenBytes(const nubo::system::io::MemoryWriteStream& s) {
  return std::vector<unsigned char>(s.buffer(), s.buffer() + s.size());
}

// A forward-only reader over bytes that cannot seek or tell its size, like a
// socket: readers must not learn the remaining length from it.
class ForwardOnlyReadStream : public nubo::system::io::IStream {
public:
  explicit ForwardOnlyReadStream(const std::vector<unsigned char>& bytes)
      : bytes_(bytes), position_(0) {}

  bool isOpen() const override { return true; }
  bool canRead() const override { return true; }
  bool canWrite() const override { return false; }
  bool canSeek() const override { return false; }
  void close() override {}
  bool endOfStream() override { return position_ >= bytes_.size(); }
  int read(void* dst, unsigned int n) override {
    const std::size_t left = bytes_.size() - position_;
    const std::size_t take = std::min<std::size_t>(left, n);
    if (take > 0) std::memcpy(dst, bytes_.data() + position_, take);
    position_ += take;
    return static_cast<int>(take);
  }
  int write(const void*, unsigned int) override { return -1; }
  std::int32_t tell() override { return -1; }
  void seek(nubo::system::io::SeekType, std::int32_t) override {}

  std::size_t position() const { return position_; }

private:
  std::vector<unsigned char> bytes_;
  std::size_t position_;
};

}}  // namespace nubo::testing

#endif
