#ifndef NUBO_SYSTEM_MESSAGE_TOPIC_H
#define NUBO_SYSTEM_MESSAGE_TOPIC_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/chrono/duration.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_algorithms.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include "system/diagnosis/diagnosis_message.h"
#include "system/message/message.h"
#include "system/message/message_seq_num_range.h"
#include "system/message/subscription.h"
#include "system/message/subscription_options.h"

namespace nubo { namespace message {

// The bounds of one topic. Without them a subscription that stops reading (or
// asks for a very long time-out and goes away) makes its topic keep every
// message from then on.
//
// The queue keeps at most kTopicMaxQueuedMessages messages and at most
// kTopicMaxQueuedBytes bytes (each entry counted with its payload's own bytes,
// see PayloadHeapBytes). Beyond either bound the oldest messages are dropped,
// even if an ordered subscription has not read them: it reads on from the
// oldest message kept, as the sequence numbers it receives show. The newest
// message is always kept.
//
// A subscription's idle time-out is capped at kSubscriptionMaxTimeoutInSeconds
// when it subscribes; its options() then show the capped value.
constexpr std::size_t kTopicMaxQueuedMessages = 10000;
constexpr std::size_t kTopicMaxQueuedBytes = 16u * 1024u * 1024u;
constexpr int kSubscriptionMaxTimeoutInSeconds = 3600;

// A named topic of payload type T. It numbers every message it stores
// (consecutively from 1), keeps messages while some attached subscription
// still needs them, and serves them to its subscriptions: "at most once"
// subscriptions get the newest message they have not seen, ordered ones every
// message after the last one they received or acknowledged.
//
// Messages are stored only while someone is subscribed, within the bounds
// above. Each publication retires the subscriptions that have been idle (not
// created, read or acknowledged) for longer than their time-out, measured on
// the topic's clock.
//
// Operations with a trailing underscore are for the holder of a subscription,
// who holds both the subscription's and this topic's mutex (Subscription::Lock).
template <class T>
class Topic : public boost::enable_shared_from_this<Topic<T> > {
public:
  struct message_entry_t {
    std::int64_t seqNum;
    Message<T> message;
  };
  typedef std::deque<message_entry_t> message_queue_t;
  typedef boost::function<std::int64_t()> Clock;

  // Orders ordered subscriptions before "at most once" ones, then by
  // ascending last acknowledged number, then by address: the first element is
  // the subscription that holds back the most messages.
  struct SubscriptionComparer {
    bool operator()(const Subscription<T>* a, const Subscription<T>* b) const {
      const bool aOrdered = isOrderedQos(a->options_.qos);
      const bool bOrdered = isOrderedQos(b->options_.qos);
      if (aOrdered != bOrdered) return aOrdered;
      if (a->lastAckSeqNum_ != b->lastAckSeqNum_) return a->lastAckSeqNum_ < b->lastAckSeqNum_;
      return std::less<const Subscription<T>*>()(a, b);
    }
  };

  explicit Topic(const std::string& name)
      : name_(name),
        closed_(false),
        lastSeqNum_(0),
        queuedBytes_(0),
        clock_(&detail::monotonicNowInMs) {}

  // Detaches every subscription still attached.
  ~Topic() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    closed_ = true;
    while (!subscriptions_.empty()) {
      Subscription<T>* s = *subscriptions_.begin();
      subscriptions_.erase(subscriptions_.begin());
      retireMessages_();
      boost::lock_guard<boost::mutex> subscriptionLock(s->mutex_);
      s->topic_ = nullptr;
    }
  }

  Topic(const Topic&) = delete;
  Topic& operator=(const Topic&) = delete;

  const std::string& name() const { return name_; }

  // A new subscription that receives the messages published from now on; a
  // detached one once the topic is being destroyed.
  Subscription<T> subscribe(const SubscriptionOptions& options) {
    Subscription<T> subscription;  // its UUID is made outside the topic's lock
    attach_(subscription, options);
    return subscription;  // moved, if at all, with no lock held
  }

  bool hasSubscriptions() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return !subscriptions_.empty();
  }

  // Stores the message under the next number and wakes the waiting readers;
  // drops it when nobody is subscribed.
  void publish(const Message<T>& message) {
    std::vector<boost::function<void()> > retired;  // listeners of retired subscriptions
    {
      boost::lock_guard<boost::mutex> lock(mutex_);
      if (subscriptions_.empty()) return;
      ++lastSeqNum_;
      messages_.push_back(message_entry_t{lastSeqNum_, message});
      queuedBytes_ += footprint_(messages_.back());
      if (retireIdleSubscriptions_(retired)) retireMessages_();
      dropBeyondBounds_();
    }
    condition_.notify_all();
    for (std::size_t i = 0; i < retired.size(); ++i) {
      try {
        retired[i]();
      } catch (...) {
        // A listener must not throw; a publisher is not the place to report it.
      }
    }
  }

  // The number of the last stored message (0 before the first).
  std::int64_t lastSeqNum() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return lastSeqNum_;
  }

  // Numbers of the oldest and newest stored messages, (-1, -1) when none.
  message_seq_num_range_t storedSeqNumRange() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return storedSeqNumRange_();
  }

  // The bytes the stored messages take, as the byte bound counts them.
  std::size_t queuedBytes() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return queuedBytes_;
  }

  // Replaces the time source of idle ages (milliseconds, monotonic); the
  // default is the monotonic clock.
  void setClock(const Clock& clock) {
    boost::lock_guard<boost::mutex> lock(mutex_);
    clock_ = clock;
  }

  // ---- for the subscription holder, with both mutexes held ----

  // At most one message: the next one for an ordered subscription, the newest
  // unseen one otherwise. Returns whether one was delivered.
  bool read_(Subscription<T>* s, Message<T>& out) {
    if (s->topic_ != this) return false;
    subscriptions_.erase(s);
    bool delivered = false;
    if (isOrderedQos(s->options_.qos)) {
      typename message_queue_t::iterator it = lookupMessageByStartSeqNum_(s->lastAckSeqNum_ + 1);
      if (it != messages_.end()) {
        out = it->message;
        s->lastAckSeqNum_ = it->seqNum;
        delivered = true;
      }
    } else if (!messages_.empty() && messages_.back().seqNum != s->lastAckSeqNum_) {
      out = messages_.back().message;
      s->lastAckSeqNum_ = messages_.back().seqNum;
      delivered = true;
    }
    s->lastActiveTime_ = clock_();
    subscriptions_.insert(s);
    if (delivered) retireMessages_();
    return delivered;
  }

  // Every available message, appended to `out` in order.
  void readAll_(Subscription<T>* s, std::vector<Message<T> >& out) {
    if (s->topic_ != this) return;
    subscriptions_.erase(s);
    const std::size_t before = out.size();
    for (typename message_queue_t::iterator it = lookupMessageByStartSeqNum_(s->lastAckSeqNum_ + 1);
         it != messages_.end(); ++it) {
      out.push_back(it->message);
    }
    if (out.size() > before) {
      s->lastAckSeqNum_ = messages_.back().seqNum;
    } else if (!isOrderedQos(s->options_.qos) && !messages_.empty() &&
               messages_.back().seqNum != s->lastAckSeqNum_) {
      out.push_back(messages_.back().message);
      s->lastAckSeqNum_ = messages_.back().seqNum;
    }
    s->lastActiveTime_ = clock_();
    subscriptions_.insert(s);
    if (!out.empty()) retireMessages_();
  }

  // A batch of up to maxReadCount messages (1024 when 0) from startSeqNum (or
  // from after the last acknowledged number when startSeqNum is 0 or below),
  // then the acknowledgement of ackSeqNum. Reading alone does not move the
  // subscription's position.
  nubo::system::util::diagnosis_message::ResumableReadResponse<T> resumableRead_(
      Subscription<T>* s, std::int64_t ackSeqNum, std::int64_t startSeqNum,
      unsigned int maxReadCount) {
    nubo::system::util::diagnosis_message::ResumableReadResponse<T> response;
    if (s->topic_ != this) return response;
    if (startSeqNum <= 0) startSeqNum = s->lastAckSeqNum_ + 1;
    typename message_queue_t::iterator it = lookupMessageByStartSeqNum_(startSeqNum);
    if (it != messages_.end()) {
      const std::size_t available = static_cast<std::size_t>(messages_.end() - it);
      const std::size_t limit = maxReadCount == 0 ? std::size_t(1024) : std::size_t(maxReadCount);
      const std::size_t count = std::min(available, limit);
      response.msg = boost::make_shared<std::vector<Message<T> > >();
      response.msg->reserve(count);
      response.seqNumRange.first = it->seqNum;
      for (std::size_t i = 0; i < count; ++i, ++it) {
        response.msg->push_back(it->message);
        response.seqNumRange.last = it->seqNum;
      }
    }
    acknowledge_(s, ackSeqNum);
    s->lastActiveTime_ = clock_();
    response.serverSeqNumRange = storedSeqNumRange_();
    response.serverLatestSeqNum = lastSeqNum_;
    response.serverLastAckSeqNum = s->lastAckSeqNum_;
    return response;
  }

  // The acknowledgement rule: a number above 0 and above the subscription's
  // last acknowledged one moves it there (never beyond the last published
  // number) and drops what nobody needs any more. Returns the subscription's
  // last acknowledged number. Does not refresh the idle time (see touch_).
  std::int64_t acknowledge_(Subscription<T>* s, std::int64_t ackSeqNum) {
    if (s->topic_ != this) return s->lastAckSeqNum_;
    if (ackSeqNum > 0 && ackSeqNum > s->lastAckSeqNum_) {
      subscriptions_.erase(s);
      s->lastAckSeqNum_ = std::min(ackSeqNum, lastSeqNum_);
      subscriptions_.insert(s);
      retireMessages_();
    }
    return s->lastAckSeqNum_;
  }

  // Marks the subscription as active now.
  void touch_(Subscription<T>* s) {
    if (s->topic_ == this) s->lastActiveTime_ = clock_();
  }

  // Takes the subscription out of the set; does not touch the subscription.
  void retire_(Subscription<T>* s) { subscriptions_.erase(s); }

  // Drops the messages that no attached subscription needs any more.
  void retireMessages_() {
    if (subscriptions_.empty()) {
      messages_.clear();
      queuedBytes_ = 0;
      return;
    }
    const Subscription<T>* slowest = *subscriptions_.begin();
    if (isOrderedQos(slowest->options_.qos)) {
      while (!messages_.empty() && messages_.front().seqNum < slowest->lastAckSeqNum_) popFront_();
    } else {
      while (messages_.size() > 1) popFront_();
    }
  }

  // The stored message numbered n, the oldest one when n was already dropped,
  // or the end when n is beyond the newest.
  typename message_queue_t::iterator lookupMessageByStartSeqNum_(std::int64_t n) {
    if (messages_.empty()) return messages_.end();
    const std::int64_t front = messages_.front().seqNum;
    if (front >= n) return messages_.begin();
    if (messages_.back().seqNum >= n) {
      return messages_.begin() + static_cast<typename message_queue_t::difference_type>(n - front);
    }
    return messages_.end();
  }

  message_seq_num_range_t storedSeqNumRange_() const {
    message_seq_num_range_t range;
    if (!messages_.empty()) {
      range.first = messages_.front().seqNum;
      range.last = messages_.back().seqNum;
    }
    return range;
  }

  std::int64_t latestSeqNum_() const { return lastSeqNum_; }

private:
  friend class Subscription<T>;
  friend class Subscription<T>::Lock;

  void attach_(Subscription<T>& s, const SubscriptionOptions& options) {
    boost::shared_ptr<Topic<T> > owner = this->weak_from_this().lock();  // empty unless shared
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (closed_) return;
    boost::lock_guard<boost::mutex> subscriptionLock(s.mutex_);
    s.topic_ = this;
    s.topicOwner_.swap(owner);
    s.options_ = options;
    if (s.options_.timeoutInSeconds > kSubscriptionMaxTimeoutInSeconds) {
      s.options_.timeoutInSeconds = kSubscriptionMaxTimeoutInSeconds;
    }
    s.lastActiveTime_ = clock_();
    s.lastAckSeqNum_ = lastSeqNum_;
    subscriptions_.insert(&s);
  }

  // Retires every subscription idle for longer than its time-out, taking
  // their retire listeners. Returns whether any was retired. One pass:
  // retiring one does not change whether another is idle.
  bool retireIdleSubscriptions_(std::vector<boost::function<void()> >& listeners) {
    const std::int64_t now = clock_();
    bool retired = false;
    for (typename SubscriptionSet::iterator it = subscriptions_.begin();
         it != subscriptions_.end();) {
      Subscription<T>* s = *it;
      const std::int64_t limit = static_cast<std::int64_t>(s->options_.timeoutInSeconds) * 1000;
      if (now - s->lastActiveTime_ > limit) {
        boost::lock_guard<boost::mutex> subscriptionLock(s->mutex_);
        it = subscriptions_.erase(it);
        s->topic_ = nullptr;
        if (s->retireListener_) {
          listeners.push_back(boost::function<void()>());
          listeners.back().swap(s->retireListener_);
        }
        retired = true;
      } else {
        ++it;
      }
    }
    return retired;
  }

  static std::size_t footprint_(const message_entry_t& entry) {
    return sizeof(message_entry_t) + PayloadHeapBytes<T>::of(entry.message.payload);
  }

  void popFront_() {
    queuedBytes_ -= footprint_(messages_.front());
    messages_.pop_front();
  }

  // Drops the oldest messages beyond the bounds of the queue; the newest
  // stays.
  void dropBeyondBounds_() {
    while (messages_.size() > 1 &&
           (messages_.size() > kTopicMaxQueuedMessages || queuedBytes_ > kTopicMaxQueuedBytes)) {
      popFront_();
    }
  }

  typedef std::set<Subscription<T>*, SubscriptionComparer> SubscriptionSet;

  mutable boost::mutex mutex_;
  boost::condition_variable condition_;
  const std::string name_;
  bool closed_;
  std::int64_t lastSeqNum_;
  SubscriptionSet subscriptions_;
  message_queue_t messages_;
  std::size_t queuedBytes_;  // footprint_ of every entry of messages_
  Clock clock_;
};

// ---- Subscription<T> members ----

template <class T>
Subscription<T>::Subscription()
    : uuid_(sfMakeSharedUuidString_()),
      topic_(nullptr),
      lastActiveTime_(detail::monotonicNowInMs()),
      lastAckSeqNum_(0) {}

template <class T>
Subscription<T>::Subscription(Subscription&& other) : Subscription() {
  for (;;) {
    boost::unique_lock<boost::mutex> otherLock(other.mutex_);
    Topic<T>* topic = other.topic_;
    otherLock.unlock();
    boost::unique_lock<boost::mutex> ownLock(mutex_, boost::defer_lock);
    otherLock = boost::unique_lock<boost::mutex>(other.mutex_, boost::defer_lock);
    boost::unique_lock<boost::mutex> topicLock;
    if (topic != nullptr) {
      topicLock = boost::unique_lock<boost::mutex>(topic->mutex_, boost::defer_lock);
      boost::lock(ownLock, otherLock, topicLock);
    } else {
      boost::lock(ownLock, otherLock);
    }
    if (other.topic_ != topic) continue;  // detached meanwhile: it can only have become null
    if (topic != nullptr) topic->subscriptions_.erase(&other);
    uuid_.swap(other.uuid_);
    std::swap(topic_, other.topic_);
    topicOwner_.swap(other.topicOwner_);
    std::swap(options_, other.options_);
    std::swap(lastActiveTime_, other.lastActiveTime_);
    std::swap(lastAckSeqNum_, other.lastAckSeqNum_);
    retireListener_.swap(other.retireListener_);
    if (topic != nullptr) topic->subscriptions_.insert(this);
    return;
  }
}

template <class T>
Subscription<T>::~Subscription() {
  boost::shared_ptr<Topic<T> > owner;  // released last, after both mutexes
  {
    Lock lock(*this);
    if (Topic<T>* topic = lock.topic()) {
      topic->retire_(this);
      topic->retireMessages_();
      topic_ = nullptr;
    }
    owner.swap(topicOwner_);
  }
}

template <class T>
bool Subscription<T>::notifyWhenRetired(const boost::function<void()>& listener) {
  boost::function<void()> replaced;  // released after the mutex
  boost::lock_guard<boost::mutex> lock(mutex_);
  if (topic_ == nullptr) return false;
  replaced.swap(retireListener_);
  retireListener_ = listener;
  return true;
}

template <class T>
Subscription<T>::Lock::Lock(Subscription& subscription)
    : subscription_(subscription),
      subscriptionLock_(subscription.mutex_, boost::defer_lock),
      topic_(nullptr) {
  lockBoth_();
}

template <class T>
void Subscription<T>::Lock::lockBoth_() {
  for (;;) {
    subscriptionLock_.lock();
    Topic<T>* topic = subscription_.topic_;
    if (topic == nullptr) {
      topic_ = nullptr;
      return;  // detached: only the subscription's mutex is held
    }
    subscriptionLock_.unlock();
    // The topic stays alive: the subscription shares its ownership, or its
    // owner guarantees that it is not destroyed while the subscription is used.
    topicLock_ = boost::unique_lock<boost::mutex>(topic->mutex_, boost::defer_lock);
    boost::lock(subscriptionLock_, topicLock_);
    if (subscription_.topic_ == topic) {
      topic_ = topic;
      return;
    }
    // Retired between the two steps: it stays detached from now on.
    topicLock_.unlock();
    topicLock_ = boost::unique_lock<boost::mutex>();
    subscriptionLock_.unlock();
  }
}

template <class T>
void Subscription<T>::Lock::waitForPublication(int timeoutInMs) {
  if (topic_ == nullptr || timeoutInMs <= 0) return;
  Topic<T>* topic = topic_;
  subscriptionLock_.unlock();
  topic->condition_.wait_for(topicLock_, boost::chrono::milliseconds(timeoutInMs));
  topicLock_.unlock();
  topicLock_ = boost::unique_lock<boost::mutex>();
  topic_ = nullptr;
  lockBoth_();
}

}}  // namespace nubo::message

#endif
