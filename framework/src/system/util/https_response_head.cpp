#include "system/util/https_response_head.h"

namespace nubo { namespace system { namespace util {

namespace {

const char kBlockEnd[] = "\r\n\r\n";
const std::size_t kBlockEndSize = 4;
const char kStatusPrefix[] = "HTTP/";
const std::size_t kStatusPrefixSize = 5;
const char kLocation[] = "location";
const std::size_t kLocationSize = 8;

// Whether a status line ("HTTP/1.1 302 Found") gives a redirect (3xx).
bool redirectStatus(const std::string& statusLine) {
  const std::string::size_type space = statusLine.find(' ');
  if (space == std::string::npos || statusLine.size() < space + 4) return false;
  for (std::size_t i = space + 1; i < space + 4; ++i) {
    if (statusLine[i] < '0' || statusLine[i] > '9') return false;
  }
  return statusLine[space + 1] == '3' &&
         (statusLine.size() == space + 4 || statusLine[space + 4] == ' ');
}

// The value of `line` when it is a Location header, else false.
bool locationValue(const std::string& line, std::string& value) {
  if (line.size() <= kLocationSize || line[kLocationSize] != ':') return false;
  for (std::size_t i = 0; i < kLocationSize; ++i) {
    const char c =
        line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
    if (c != kLocation[i]) return false;
  }
  const std::string::size_type first = line.find_first_not_of(" \t", kLocationSize + 1);
  if (first == std::string::npos) return false;
  const std::string::size_type last = line.find_last_not_of(" \t");
  value = line.substr(first, last - first + 1);
  return true;
}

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
  bool redirect = false;
  std::string location;
  std::size_t start = begin;
  while (start < end) {
    std::size_t lineEnd = pending_.find("\r\n", start);
    if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
    std::string line(pending_, start, lineEnd - start);
    if (first && line.compare(0, kStatusPrefixSize, kStatusPrefix) == 0) {
      redirect = redirectStatus(line);
      statusLine_.swap(line);
    } else {
      if (location.empty()) locationValue(line, location);
      headerLines_.push_back(std::move(line));
    }
    first = false;
    start = lineEnd + 2;
  }
  if (!redirect) location.clear();
  redirectLocation_.swap(location);
  ++blocks_;
}

bool HttpsResponseHead::failed() const { return failed_; }

const std::string& HttpsResponseHead::statusLine() const { return statusLine_; }

std::string& HttpsResponseHead::statusLine() { return statusLine_; }

const std::vector<std::string>& HttpsResponseHead::headerLines() const { return headerLines_; }

std::vector<std::string>& HttpsResponseHead::headerLines() { return headerLines_; }

std::size_t HttpsResponseHead::blocks() const { return blocks_; }

bool HttpsResponseHead::partial() const { return !pending_.empty(); }

const std::string& HttpsResponseHead::redirectLocation() const { return redirectLocation_; }

}}}  // namespace nubo::system::util
