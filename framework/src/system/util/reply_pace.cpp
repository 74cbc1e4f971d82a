#include "system/util/reply_pace.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>

#include <boost/thread/thread.hpp>

namespace nubo { namespace system { namespace util {

const std::int64_t ReplyPace::kSpinBoundNs;
const int ReplyPace::kMaxScore;

namespace {

// The Offer of the blocking wait being set up on this thread, if any.
thread_local ReplyPace::Offer* currentOffer = nullptr;

// The waiters of the process spinning now.
std::atomic<int> spinners(0);

// Tells the processor that this is a spin: it saves power and lets the other
// hardware thread of the core run.
inline void relax() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_ia32_pause();
#elif defined(__arm__) || defined(__aarch64__)
  __asm__ __volatile__("yield" ::: "memory");
#endif
}

int processorsOfThisProcess() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace

void ReplyPace::record(std::int64_t replyNs) {
  const int score = score_.load(std::memory_order_relaxed);
  const int next = replyNs <= kSpinBoundNs ? std::min(score + 1, kMaxScore) : std::max(score - 2, 0);
  if (next != score) score_.store(next, std::memory_order_relaxed);
}

int ReplyPace::maxSpinners() {
  static const int count = std::max((processorsOfThisProcess() - 1) / 2, 0);
  return count;
}

bool ReplyPace::spinUntil(const std::atomic<bool>& flag, const Clock::time_point& deadline) const {
  if (!near()) return false;
  // An interruption ends the wait in the condition variable, as without a spin.
  if (boost::this_thread::interruption_requested()) return false;
  const SpinPermit permit;
  if (!permit.granted()) return false;
  const Clock::time_point end =
      std::min(deadline, Clock::now() + boost::chrono::nanoseconds(kSpinBoundNs));
  bool seen = false;
  for (unsigned int round = 0;; ++round) {
    if (flag.load(std::memory_order_acquire)) {
      seen = true;
      break;
    }
    relax();
    // The clock is read every few rounds: a pause is far shorter than the bound.
    if ((round & 7u) == 7u && Clock::now() >= end) break;
  }
  return seen;
}

ReplyPace::SpinPermit::SpinPermit()
    : granted_(spinners.fetch_add(1, std::memory_order_relaxed) < maxSpinners()) {
  if (!granted_) spinners.fetch_sub(1, std::memory_order_relaxed);
}

ReplyPace::SpinPermit::~SpinPermit() {
  if (granted_) spinners.fetch_sub(1, std::memory_order_relaxed);
}

void ReplyPace::offer(const boost::shared_ptr<ReplyPace>& pace) {
  if (currentOffer != nullptr) currentOffer->pace_ = pace;
}

ReplyPace::Offer::Offer() : outer_(currentOffer) { currentOffer = this; }

ReplyPace::Offer::~Offer() { currentOffer = outer_; }

}}}  // namespace nubo::system::util
