#ifndef NUBO_SYSTEM_UTIL_REPLY_PACE_H
#define NUBO_SYSTEM_UTIL_REPLY_PACE_H

#include <atomic>
#include <cstdint>

#include <boost/chrono/system_clocks.hpp>
#include <boost/shared_ptr.hpp>

namespace nubo { namespace system { namespace util {

// How fast the replies of one transport (a controller connection, an agent
// connection) come, as its blocking waits see them, and the short spin that
// this allows a waiter before it parks on its condition variable.
//
// Parking and being woken costs a waiter two context switches and the
// completing thread a futex wake; when a reply is due within a few tens of
// microseconds, watching the completion flag is cheaper and the completion
// finds the waiter awake. Where replies take longer, a spin would burn the
// CPU for nothing, so it happens only while the transport's recent replies
// came within the bound:
//   - every wait that ends with a completion records how long the reply took
//     (from the start of the request to its completion, not to the moment the
//     waiter saw it, so that a parked waiter measures the same as a spinning
//     one);
//   - a reply within kSpinBound raises the score by one (up to 3), a slower
//     one lowers it by two (down to 0); a new pace starts at 0, so a
//     transport's first waits park;
//   - a waiter spins only while the score is above 0, for at most kSpinBound
//     and never past its own deadline, and then parks as before;
//   - at most maxSpinners() waiters of the whole process spin at once (half
//     of the processors this process may run on, less one), so that
//     spinning never takes the processor from the thread that would complete
//     them; the others park at once.
// On a link whose round trips are milliseconds every reply is slow, the
// score stays 0 and every wait parks at once.
//
// Thread-safe; the score is a hint, updated without a lock.
class ReplyPace {
public:
  typedef boost::chrono::steady_clock Clock;

  static const std::int64_t kSpinBoundNs = 200000;  // 200 µs
  static const int kMaxScore = 3;

  ReplyPace() : score_(0) {}
  ReplyPace(const ReplyPace&) = delete;
  ReplyPace& operator=(const ReplyPace&) = delete;

  // Records one reply that took `replyNs` nanoseconds.
  void record(std::int64_t replyNs);
  // Whether a waiter on this transport may spin now.
  bool near() const { return score_.load(std::memory_order_relaxed) > 0; }
  int score() const { return score_.load(std::memory_order_relaxed); }

  // Watches `flag` until it is set, kSpinBound has passed or `deadline` has
  // come, whichever is first; true when it was seen set. Does not spin at all
  // (and gives false) unless near(), or when maxSpinners() waiters spin
  // already, or when the calling boost::thread has an interruption pending.
  bool spinUntil(const std::atomic<bool>& flag, const Clock::time_point& deadline) const;

  // The number of waiters of the process that may spin at once.
  static int maxSpinners();

  // One of the maxSpinners() places to spin, held while the permit lives;
  // not granted when every place is taken.
  class SpinPermit {
  public:
    SpinPermit();
    ~SpinPermit();
    SpinPermit(const SpinPermit&) = delete;
    SpinPermit& operator=(const SpinPermit&) = delete;
    bool granted() const { return granted_; }

  private:
    bool granted_;
  };

  // Names `pace` as the pace of the request being started on this thread,
  // for the blocking wait (an Offer) around that start; does nothing when no
  // wait is being set up on this thread. A transport calls it on the
  // requesting thread as it takes a request.
  static void offer(const boost::shared_ptr<ReplyPace>& pace);

  // Collects, for one blocking wait, the pace that the transport offers on
  // this thread while the request is started (the last one offered). Nests:
  // an inner Offer hides the outer one until it ends.
  class Offer {
  public:
    Offer();
    ~Offer();
    Offer(const Offer&) = delete;
    Offer& operator=(const Offer&) = delete;
    // The pace offered so far, if any; the Offer keeps collecting.
    const boost::shared_ptr<ReplyPace>& pace() const { return pace_; }

  private:
    friend class ReplyPace;
    boost::shared_ptr<ReplyPace> pace_;
    Offer* outer_;
  };

private:
  std::atomic<int> score_;
};

}}}  // namespace nubo::system::util

#endif
