#include "nubo/robot_platforms/tcp/corvanta_tcp_pending_table.h"

#include <algorithm>

namespace nubo { namespace robot_platforms { namespace detail {

namespace {

std::uint64_t deadline(std::uint64_t sentAt, std::uint64_t expiryMs) {
  const std::uint64_t never = CorvantaTcpPendingTable::kNever;
  return sentAt > never - expiryMs ? never : sentAt + expiryMs;
}

}  // namespace

const std::uint64_t CorvantaTcpPendingTable::kNever;

CorvantaTcpPendingRequest::CorvantaTcpPendingRequest() : requestId(0), sent(false), sentAt(0) {}

CorvantaTcpPendingTable::CorvantaTcpPendingTable(std::uint32_t firstId, std::uint64_t expiryMs)
    : nextId_(firstId), expiryMs_(expiryMs), nextSweepAt_(kNever) {}

std::uint32_t CorvantaTcpPendingTable::add(Context context, bool sent, std::uint64_t now) {
  context.requestId = nextId_++;
  if (sent) markSent_(context, now);
  const std::uint32_t id = context.requestId;
  contexts_[id] = std::move(context);
  return id;
}

void CorvantaTcpPendingTable::markAllSent(std::uint64_t now, std::vector<Written>& written) {
  for (boost::unordered_map<std::uint32_t, Context>::iterator it = contexts_.begin();
       it != contexts_.end(); ++it) {
    if (it->second.sent) continue;
    markSent_(it->second, now);
    written.push_back(Written(it->first, it->second.request));
  }
}

bool CorvantaTcpPendingTable::take(std::uint32_t id, Context& context) {
  boost::unordered_map<std::uint32_t, Context>::iterator it = contexts_.find(id);
  if (it == contexts_.end()) return false;
  context = std::move(it->second);
  contexts_.erase(it);
  return true;
}

void CorvantaTcpPendingTable::takeAll(std::vector<Context>& contexts) {
  contexts.reserve(contexts.size() + contexts_.size());
  for (boost::unordered_map<std::uint32_t, Context>::iterator it = contexts_.begin();
       it != contexts_.end(); ++it) {
    contexts.push_back(std::move(it->second));
  }
  contexts_.clear();
  sendOrder_.clear();
  nextSweepAt_ = kNever;
}

void CorvantaTcpPendingTable::takeExpired(std::uint64_t now, std::vector<Context>& expired) {
  while (!sendOrder_.empty()) {
    const std::pair<std::uint32_t, std::uint64_t> oldest = sendOrder_.front();
    if (!isCurrent_(oldest)) {
      sendOrder_.pop_front();  // answered meanwhile
      continue;
    }
    if (now < oldest.second || now - oldest.second < expiryMs_) break;
    const boost::unordered_map<std::uint32_t, Context>::iterator found =
        contexts_.find(oldest.first);
    expired.push_back(std::move(found->second));
    contexts_.erase(found);
    sendOrder_.pop_front();
  }
  updateNextSweep_();
}

void CorvantaTcpPendingTable::markSent_(Context& context, std::uint64_t now) {
  context.sent = true;
  context.sentAt = now;
  if (sendOrder_.size() >= 64 && sendOrder_.size() / 2 > contexts_.size()) compact_();
  sendOrder_.push_back(std::make_pair(context.requestId, now));
  nextSweepAt_ = std::min(nextSweepAt_, deadline(now, expiryMs_));
}

bool CorvantaTcpPendingTable::isCurrent_(
    const std::pair<std::uint32_t, std::uint64_t>& place) const {
  boost::unordered_map<std::uint32_t, Context>::const_iterator found = contexts_.find(place.first);
  return found != contexts_.end() && found->second.sent && found->second.sentAt == place.second;
}

void CorvantaTcpPendingTable::compact_() {
  std::deque<std::pair<std::uint32_t, std::uint64_t> > kept;
  for (std::size_t i = 0; i < sendOrder_.size(); ++i) {
    if (isCurrent_(sendOrder_[i])) kept.push_back(sendOrder_[i]);
  }
  sendOrder_.swap(kept);
  updateNextSweep_();
}

void CorvantaTcpPendingTable::updateNextSweep_() {
  nextSweepAt_ = sendOrder_.empty() ? kNever : deadline(sendOrder_.front().second, expiryMs_);
}

}}}  // namespace nubo::robot_platforms::detail
