#include "system/io/memory_write_stream.h"

#include <cstring>
#include <stdexcept>

#include "system/io/replacing_file.h"
#include "system/util/log_scope.h"

namespace nubo { namespace system { namespace io {

namespace {

nubo::system::util::LogScope s_log("nubo.system.io.MemoryWriteStream");

const std::uint32_t kMinGrowth = 512;

}  // namespace

MemoryWriteStream::MemoryWriteStream(std::uint32_t initialCapacity)
    : storage_(initialCapacity, 0), size_(0) {}

MemoryWriteStream::~MemoryWriteStream() {}

int MemoryWriteStream::write(const void* src, unsigned int n) {
  if (n == 0) return 0;
  // The size is an unsigned 32-bit count: refuse what it cannot hold.
  const std::uint64_t needed = static_cast<std::uint64_t>(size_) + n;
  if (needed > UINT32_MAX) return -1;
  const std::uint64_t capacity = storage_.size();
  if (needed > capacity) {
    std::uint64_t c = capacity < kMinGrowth ? kMinGrowth : capacity;
    while (c < needed) c += c / 2;
    if (c > UINT32_MAX) c = UINT32_MAX;
    storage_.resize(static_cast<std::size_t>(c), 0);
  }
  std::memcpy(storage_.data() + size_, src, n);
  size_ += n;
  return static_cast<int>(n);
}

void MemoryWriteStream::seek(SeekType, std::int32_t) { throw std::runtime_error("not supported"); }

int MemoryWriteStream::writeTo(IStream& target) const {
  return target.write(storage_.data(), size_);
}

bool MemoryWriteStream::writeToFile(const std::string& path) const {
  ReplacingFile file(path);
  if (!file.open()) return false;
  if (!file.writeAll(storage_.data(), size_) || !file.commit()) {
    s_log.warn_out("failed to write to file %s with error: %08x", path.c_str(),
                   static_cast<unsigned int>(file.errorNumber()));
    return false;
  }
  return true;
}

}}}  // namespace nubo::system::io
