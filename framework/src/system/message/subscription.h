#ifndef NUBO_SYSTEM_MESSAGE_SUBSCRIPTION_H
#define NUBO_SYSTEM_MESSAGE_SUBSCRIPTION_H

#include <cstdint>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include "system/message/subscription_options.h"

namespace nubo { namespace message {

template <class T>
class Topic;

namespace detail {

// A new random UUID text in a shared string.
boost::shared_ptr<const std::string> makeSharedUuidString();

// Milliseconds of the monotonic clock: the default time source of topics.
std::int64_t monotonicNowInMs();

}  // namespace detail

// One subscription to a Topic<T>. It is attached from Topic::subscribe until
// it is destroyed, retired as idle by a publication, or detached by the
// topic's destruction; a detached subscription never attaches again and its
// reads deliver nothing.
//
// Its mode and read position are guarded by its own mutex together with its
// topic's mutex: every change holds both, so either one is enough to read
// them. The two are always taken together with boost::lock (see Lock), which
// never waits for one while holding the other.
//
// A subscription of a topic that lives in a shared pointer (every topic of a
// TopicManager) shares the ownership of its topic, so the topic stays alive as
// long as any of its subscriptions does. A subscription of a topic that lives
// elsewhere must not be used while that topic is being destroyed.
template <class T>
class Subscription {
public:
  Subscription();
  // Takes over the subscription (its UUID, topic, options and position); the
  // source is left detached with a fresh UUID and default options.
  Subscription(Subscription&& other);
  ~Subscription();

  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription& operator=(Subscription&&) = delete;

  static boost::shared_ptr<const std::string> sfMakeSharedUuidString_() {
    return detail::makeSharedUuidString();
  }

  // Read under the subscription's own mutex.
  boost::shared_ptr<const std::string> uuidStringPtr() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return uuid_;
  }
  SubscriptionOptions options() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return options_;
  }
  std::int64_t lastAckSeqNum() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return lastAckSeqNum_;
  }
  bool isAttached() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return topic_ != nullptr;
  }

  // Has `listener` called once when the topic retires this subscription as
  // idle: on the publishing thread, after the publication, with no lock held.
  // The listener must not throw. False, and nothing kept, when the
  // subscription is detached already. A later call replaces the listener.
  bool notifyWhenRetired(const boost::function<void()>& listener);

  // Holds the subscription's mutex and, while the subscription is attached,
  // its topic's mutex, taken together. topic() is the topic to call the
  // holder operations (read_, readAll_, resumableRead_, ...) on, or null when
  // the subscription is detached.
  class Lock {
  public:
    explicit Lock(Subscription& subscription);
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    Topic<T>* topic() const { return topic_; }
    Subscription* subscription() const { return &subscription_; }
    // The subscription's fields, read under the lock.
    const SubscriptionOptions& options() const { return subscription_.options_; }
    std::int64_t lastAckSeqNum() const { return subscription_.lastAckSeqNum_; }

    // Releases the subscription's mutex and waits once on the topic's
    // condition variable, with the topic's mutex, for at most timeoutInMs
    // (nothing when detached or when the time-out is 0 or below); then holds
    // both again. topic() is null afterwards if the subscription was detached
    // meanwhile.
    void waitForPublication(int timeoutInMs);

  private:
    void lockBoth_();

    Subscription& subscription_;
    boost::unique_lock<boost::mutex> subscriptionLock_;
    boost::unique_lock<boost::mutex> topicLock_;
    Topic<T>* topic_;
  };

private:
  friend class Topic<T>;

  mutable boost::mutex mutex_;
  boost::shared_ptr<const std::string> uuid_;
  Topic<T>* topic_;                          // null: detached
  boost::shared_ptr<Topic<T> > topicOwner_;  // shared ownership of a shared topic
  SubscriptionOptions options_;
  std::int64_t lastActiveTime_;  // milliseconds of the topic's clock
  std::int64_t lastAckSeqNum_;
  boost::function<void()> retireListener_;  // called when retired as idle
};

}}  // namespace nubo::message

// The member definitions need the complete Topic<T>.
#include "system/message/topic.h"

#endif
