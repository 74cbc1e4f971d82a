#include "system/io/bounded_read.h"

namespace nubo { namespace system { namespace io { namespace detail {

std::int64_t remainingBytes(IStream& stream) {
  if (!stream.canSeek()) return -1;
  const std::int32_t position = stream.tell();
  if (position < 0) return -1;
  stream.seek(SeekTypeEnd, 0);
  const std::int32_t end = stream.tell();
  stream.seek(SeekTypeBegin, position);
  if (end < position) return end < 0 ? -1 : 0;
  return static_cast<std::int64_t>(end) - position;
}

}}}}  // namespace nubo::system::io::detail
