// The controller stream's frame cutter, without a socket: frames at every
// split of the stream, the frame limit and what the buffer keeps.

#include "nubo/robot_platforms/tcp/corvanta_tcp_frame_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using nubo::robot_platforms::detail::CorvantaTcpFrameBuffer;

std::vector<std::string> cut(const std::string& stream, const std::vector<std::size_t>& sizes,
                             std::size_t limit = 1u << 20) {
  CorvantaTcpFrameBuffer buffer;
  std::vector<std::string> frames;
  std::size_t at = 0;
  for (std::size_t size : sizes) {
    EXPECT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, size,
                              limit, frames));
    at += size;
  }
  EXPECT_EQ(stream.size(), at);
  return frames;
}

TEST(CorvantaTcpFrameBufferTest, EveryWayOfSplittingTheStreamGivesTheSameFrames) {
  const std::string stream = "{\"a\":1}\r\n\r\n\r\n\r\nx\ry\r\nz\r\n\r\n\r\n\r\n{}\r\n\r";
  const std::vector<std::string> expected = {"{\"a\":1}", "", "x\ry\r\nz", ""};
  EXPECT_EQ(expected, cut(stream, {stream.size()}));
  for (std::size_t i = 0; i <= stream.size(); ++i) {
    for (std::size_t j = i; j <= stream.size(); ++j) {
      EXPECT_EQ(expected, cut(stream, {i, j - i, stream.size() - j})) << i << " " << j;
    }
  }
  // Byte by byte, leaving the unterminated "{}\r\n\r" buffered.
  CorvantaTcpFrameBuffer buffer;
  std::vector<std::string> frames;
  for (char c : stream) {
    ASSERT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(&c), 1, 64, frames));
  }
  EXPECT_EQ(expected, frames);
  EXPECT_EQ(5u, buffer.buffered());
}

TEST(CorvantaTcpFrameBufferTest, LargeFrameDoesNotKeepItsBufferAllocated) {
  const std::string big = std::string(8u << 20, 'm') + "\r\n\r\n";
  std::vector<std::string> frames;
  CorvantaTcpFrameBuffer buffer;
  // The whole frame at once, then a frame with the start of the next one.
  ASSERT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(big.data()), big.size(),
                            64u << 20, frames));
  EXPECT_LE(buffer.capacity(), 1u << 20);
  const std::string tail = big + "{\"partial\"";
  ASSERT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size(),
                            64u << 20, frames));
  ASSERT_EQ(2u, frames.size());
  EXPECT_EQ(big.size() - 4, frames[1].size());
  EXPECT_EQ(10u, buffer.buffered());  // {"partial"
  EXPECT_LE(buffer.capacity(), 1u << 20);
}

TEST(CorvantaTcpFrameBufferTest, ShortInputYieldsNothingUntilATerminatorIsComplete) {
  EXPECT_TRUE(cut("\r\n\r", {1, 1, 1}).empty());
  EXPECT_EQ(std::vector<std::string>{""}, cut("\r\n\r\n", {4}));
  EXPECT_EQ(std::vector<std::string>{"\r\n\r"}, cut("\r\n\r\r\n\r\n", {7}));
}

TEST(CorvantaTcpFrameBufferTest, FramesLongerThanTheLimitAreRefused) {
  const std::size_t kLimit = 16;
  std::vector<std::string> frames;
  {
    CorvantaTcpFrameBuffer buffer;
    const std::string exact = std::string(kLimit, 'a') + "\r\n\r\n";
    EXPECT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(exact.data()), exact.size(),
                              kLimit, frames));
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(kLimit, frames[0].size());
  }
  {
    // A frame before the long one is still delivered; the long one is not.
    frames.clear();
    CorvantaTcpFrameBuffer buffer;
    const std::string stream = "ok\r\n\r\n" + std::string(kLimit + 1, 'b') + "\r\n\r\n";
    EXPECT_FALSE(buffer.append(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(),
                               kLimit, frames));
    EXPECT_EQ(std::vector<std::string>{"ok"}, frames);
    EXPECT_EQ(0u, buffer.buffered());
  }
  {
    // Unterminated: the limit plus a possible partial terminator is still
    // fine; one more byte of text is not.
    frames.clear();
    CorvantaTcpFrameBuffer buffer;
    const std::string text = std::string(kLimit, 'c') + "\r\n\r";
    EXPECT_TRUE(buffer.append(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                              kLimit, frames));
    const std::uint8_t lf = '\n';
    EXPECT_TRUE(buffer.append(&lf, 1, kLimit, frames));
    ASSERT_EQ(1u, frames.size());

    // Text that grows past the limit is refused before its terminator comes
    // (at most a terminator's length late).
    CorvantaTcpFrameBuffer growing;
    const std::uint8_t d = 'd';
    std::size_t accepted = 0;
    while (accepted < kLimit + 4 && growing.append(&d, 1, kLimit, frames)) ++accepted;
    EXPECT_LE(kLimit, accepted);
    EXPECT_GT(kLimit + 4, accepted);
    EXPECT_EQ(0u, growing.buffered());
  }
}

TEST(CorvantaTcpFrameBufferTest, HoldsAtMostTheLimitAndATerminatorWhateverThePeerSends) {
  // A peer that never ends its frame, in blocks as large as a receive: the
  // bytes kept may never exceed the limit plus a partial terminator, and the
  // block that would pass the limit is refused before it is kept.
  const std::size_t kLimit = 1000000;
  const std::string block(300000, 'h');
  std::vector<std::string> frames;
  CorvantaTcpFrameBuffer buffer;
  std::size_t accepted = 0;
  while (buffer.append(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(), kLimit,
                       frames)) {
    ++accepted;
    EXPECT_LE(buffer.capacity(), kLimit + 4) << "after " << accepted << " blocks";
    ASSERT_LT(accepted, 10u);
  }
  EXPECT_EQ(3u, accepted);
  EXPECT_EQ(0u, buffer.buffered());
  EXPECT_GT(64u, buffer.capacity());  // released
  EXPECT_TRUE(frames.empty());

  // A frame of the limit that spans blocks grows the buffer only to its size.
  CorvantaTcpFrameBuffer spanning;
  const std::string last = std::string(kLimit - 3 * block.size(), 'h') + "\r\n\r\n";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(spanning.append(reinterpret_cast<const std::uint8_t*>(block.data()), block.size(),
                                kLimit, frames));
    EXPECT_LE(spanning.capacity(), kLimit + 4);
  }
  ASSERT_TRUE(spanning.append(reinterpret_cast<const std::uint8_t*>(last.data()), last.size(),
                              kLimit, frames));
  ASSERT_EQ(1u, frames.size());
  EXPECT_EQ(kLimit, frames[0].size());
  EXPECT_LE(frames[0].capacity(), kLimit + 4);
  EXPECT_EQ(0u, spanning.buffered());
}

}  // namespace
