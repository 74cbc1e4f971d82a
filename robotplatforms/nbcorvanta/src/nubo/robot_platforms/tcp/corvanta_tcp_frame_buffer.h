#ifndef NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_FRAME_BUFFER_H
#define NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_FRAME_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nubo { namespace robot_platforms { namespace detail {

// Cuts the controller's byte stream into frames. A frame is the text before
// each CR LF CR LF; the terminator belongs to no frame.
//
// Frames that lie whole inside one block of received bytes are cut straight
// out of it; only the unterminated tail of a block is kept, and it is kept
// only while it can still become a frame of at most the limit, so the bytes
// held never exceed the limit plus a partial terminator, whatever a peer
// sends. The scan for a terminator resumes where the previous one stopped
// (three bytes back at most, since a terminator may be split across
// receives), so every byte is scanned a bounded number of times however many
// receives a frame spans, and a frame that spans receives is handed over
// without a further copy.
class CorvantaTcpFrameBuffer {
public:
  CorvantaTcpFrameBuffer();

  // Appends `size` bytes and adds every frame that is now complete, in stream
  // order, to `frames`. Returns false when a frame is longer than
  // `maxFrameSize` bytes, or an unterminated frame has already grown beyond
  // it; the frames before it are still added, and everything buffered is
  // dropped.
  bool append(const std::uint8_t* data, std::size_t size, std::size_t maxFrameSize,
              std::vector<std::string>& frames);

  // Bytes buffered that belong to no complete frame yet.
  std::size_t buffered() const;
  // Bytes allocated for buffering, never more than the limit plus four; a
  // large frame's buffer is released once it is cut.
  std::size_t capacity() const;
  void clear();

private:
  // Keeps the unterminated tail [data, data + size), or refuses it.
  bool keepTail_(const std::uint8_t* data, std::size_t size, std::size_t maxFrameSize);

  std::string buffer_;
  // Position in buffer_ before which no terminator can start.
  std::size_t scanFrom_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
