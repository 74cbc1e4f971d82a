#include "system/util/https_response_head.h"

namespace nubo { namespace system { namespace util {

namespace {

const char kBlockEnd[] = "\r\n\r\n";
const std::size_t kBlockEndSize = 4;
const char kStatusPrefix[] = "HTTP/";
const std::size_t kStatusPrefixSize = 5;

}  // namespace

const std::size_t HttpsResponseHead::kDefaultMaxBlockBytes;

HttpsResponseHead::HttpsResponseHead(std::size_t maxBlockBytes)
    : maxBlockBytes_(maxBlockBytes), scanFrom_(0), blocks_(0), failed_(false) {}

bool HttpsResponseHead::append(const char* data, std::size_t size) {
  if (failed_) return false;
  std::size_t used = 0;
  while (used < size) {
    // pending_ starts with the block in progress and never holds more than
    // one byte past the limit of that block.
    const std::size_t room = maxBlockBytes_ + 1 - pending_.size();
    const std::size_t take = size - used < room ? size - used : room;
    pending_.append(data + used, take);
    used += take;
    std::size_t begin = 0;  // the block in progress within pending_
    for (;;) {
      const std::size_t at = pending_.find(kBlockEnd, scanFrom_ > begin ? scanFrom_ : begin);
      if (at == std::string::npos) {
        const std::size_t tail =
            pending_.size() >= kBlockEndSize - 1 ? pending_.size() - (kBlockEndSize - 1) : 0;
        scanFrom_ = tail > begin ? tail : begin;
        break;
      }
      if (at + kBlockEndSize - begin > maxBlockBytes_) {
        failed_ = true;
        break;
      }
      takeBlock_(begin, at);
      begin = at + kBlockEndSize;
      scanFrom_ = begin;
    }
    if (failed_ || pending_.size() - begin > maxBlockBytes_) {
      failed_ = true;
      pending_.clear();
      scanFrom_ = 0;
      return false;
    }
    pending_.erase(0, begin);
    scanFrom_ -= begin;
  }
  return true;
}

void HttpsResponseHead::takeBlock_(std::size_t begin, std::size_t end) {
  // pending_[begin, end) holds the block's lines, separated by CR LF; the
  // block's empty line follows at `end`.
  bool first = true;
  std::size_t start = begin;
  while (start < end) {
    std::size_t lineEnd = pending_.find("\r\n", start);
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    std::string line(pending_, start, lineEnd - start);
    if (first && line.compare(0, kStatusPrefixSize, kStatusPrefix) == 0) {
      statusLine_.swap(line);
    } else {
      headerLines_.push_back(std::move(line));
    }
    first = false;
    start = lineEnd + 2;
  }
  ++blocks_;
}

bool HttpsResponseHead::failed() const { return failed_; }

const std::string& HttpsResponseHead::statusLine() const { return statusLine_; }

std::string& HttpsResponseHead::statusLine() { return statusLine_; }

const std::vector<std::string>& HttpsResponseHead::headerLines() const { return headerLines_; }

std::vector<std::string>& HttpsResponseHead::headerLines() { return headerLines_; }

std::size_t HttpsResponseHead::blocks() const { return blocks_; }

bool HttpsResponseHead::partial() const { return !pending_.empty(); }

}}}  // namespace nubo::system::util
