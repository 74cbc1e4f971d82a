#ifndef NUBO_SYSTEM_UTIL_HTTPS_RESPONSE_HEAD_H
#define NUBO_SYSTEM_UTIL_HTTPS_RESPONSE_HEAD_H

#include <cstddef>
#include <string>
#include <vector>

namespace nubo { namespace system { namespace util {

// Collects the header blocks of one HTTP/1.x response as the bytes arrive, in
// pieces of any size: the blocks of interim (1xx) answers and of followed
// redirects come first, then the final one.
//
//   - A block is complete at its empty line (CR LF CR LF).
//   - The first line of a complete block that starts with "HTTP/" is its
//     status line and replaces the one before, so the status line is that of
//     the last block; a block without one (trailer fields) adds its lines only.
//   - The other lines of every complete block are kept in arrival order,
//     without their line ends.
//   - A block still in progress contributes nothing; lines that end in a bare
//     line feed never complete one.
//   - The redirect location is the value of the "Location" header (any case,
//     blanks around it dropped) of the last complete block when that block's
//     status is a redirect (3xx); empty otherwise.
//
// A block longer than the limit (CR LF CR LF included) fails the head: the
// bytes are dropped, and this and every later append() return false.
class HttpsResponseHead {
public:
  static const std::size_t kDefaultMaxBlockBytes = 1024u * 1024u;

  explicit HttpsResponseHead(std::size_t maxBlockBytes = kDefaultMaxBlockBytes);

  // Takes the next bytes of the header stream; false once the head failed.
  bool append(const char* data, std::size_t size);

  bool failed() const;
  // The status line of the last complete block that had one; empty before.
  const std::string& statusLine() const;
  std::string& statusLine();
  // The header lines of every complete block, in arrival order.
  const std::vector<std::string>& headerLines() const;
  std::vector<std::string>& headerLines();
  // The number of complete blocks so far.
  std::size_t blocks() const;
  // Whether bytes of a block that is not complete yet are held.
  bool partial() const;
  // Where the last complete block redirects to, as it stands in the block.
  const std::string& redirectLocation() const;

private:
  void takeBlock_(std::size_t begin, std::size_t end);

  std::size_t maxBlockBytes_;
  std::string pending_;  // the block in progress
  std::size_t scanFrom_;
  std::string statusLine_;
  std::vector<std::string> headerLines_;
  std::string redirectLocation_;
  std::size_t blocks_;
  bool failed_;
};

}}}  // namespace nubo::system::util

#endif
