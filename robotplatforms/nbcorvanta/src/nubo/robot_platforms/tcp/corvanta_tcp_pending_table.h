#ifndef NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_PENDING_TABLE_H
#define NUBO_ROBOT_PLATFORMS_TCP_CORVANTA_TCP_PENDING_TABLE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/unordered_map.hpp>

#include "nubo/robot_platforms/tcp/corvanta_tcp_message.h"

namespace nubo { namespace robot_platforms { namespace detail {

// One pending request of a controller connection.
struct CorvantaTcpPendingRequest {
  typedef boost::function<void(const boost::system::error_code&, const CorvantaTcpRequest&,
                               const CorvantaTcpResponse&)>
      Callback;

  CorvantaTcpPendingRequest();
  std::uint32_t requestId;
  boost::shared_ptr<CorvantaTcpRequest> request;
  Callback callback;
  bool sent;             // written to the stream
  std::uint64_t sentAt;  // clock reading when written
};

// The pending requests of one connection, without sockets or locks: the
// identifiers, the table by identifier, the order in which requests were
// written and their expiry. The connection calls it with its own lock held;
// nothing here calls a callback.
//
// Identifiers count up from the first one, wrapping at 2^32. Expiry follows
// the write order: a request written at least `expiryMs` ago and still in
// the table is expired. sweepDue() says, from one comparison, whether a sweep
// can find anything, so that the table is swept only when a request may
// have expired, not on every event. Answered requests leave their place in
// the write order behind; those places are dropped as sweeps pass them, and
// compacted away when they outnumber the pending requests, so the write
// order stays proportional to the table however long one request stays
// unanswered.
class CorvantaTcpPendingTable {
public:
  typedef CorvantaTcpPendingRequest Context;
  // The identifier and request of a request to write.
  typedef std::pair<std::uint32_t, boost::shared_ptr<CorvantaTcpRequest> > Written;

  CorvantaTcpPendingTable(std::uint32_t firstId, std::uint64_t expiryMs);

  // Records the request under the next identifier and returns it; written
  // at `now` when `sent`.
  std::uint32_t add(Context context, bool sent, std::uint64_t now);
  // Marks every request not written yet as written at `now` and adds it to
  // `written`, in the table's order.
  void markAllSent(std::uint64_t now, std::vector<Written>& written);
  // Moves the request with the identifier out; false when there is none.
  bool take(std::uint32_t id, Context& context);
  // Moves every request out, in the table's order.
  void takeAll(std::vector<Context>& contexts);

  // A clock reading that is never reached.
  static const std::uint64_t kNever = ~static_cast<std::uint64_t>(0);
  // Whether a request may have expired at `now`.
  bool sweepDue(std::uint64_t now) const { return nextSweepAt_ != kNever && now >= nextSweepAt_; }
  // The first clock reading at which a request may have expired; kNever
  // while no written request is pending.
  std::uint64_t nextSweepAt() const { return nextSweepAt_; }
  // Moves out every request written at least expiryMs before `now`, oldest
  // first.
  void takeExpired(std::uint64_t now, std::vector<Context>& expired);

  std::size_t size() const { return contexts_.size(); }
  // Places in the write order, answered ones included.
  std::size_t writeOrderSize() const { return sendOrder_.size(); }

private:
  void markSent_(Context& context, std::uint64_t now);
  bool isCurrent_(const std::pair<std::uint32_t, std::uint64_t>& place) const;
  void compact_();
  void updateNextSweep_();

  std::uint32_t nextId_;
  std::uint64_t expiryMs_;
  boost::unordered_map<std::uint32_t, Context> contexts_;
  // Written requests in the order written: identifier and time.
  std::deque<std::pair<std::uint32_t, std::uint64_t> > sendOrder_;
  // No request can expire before this reading of the clock.
  std::uint64_t nextSweepAt_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
