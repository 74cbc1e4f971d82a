/*
 * Exercises topics, their subscriptions, the manager that hands topics out by name, the typed map
 * and the JSON forms of the option types. Small helpers publish numbered messages and read them
 * back under the subscription's lock, so that a test can compare payloads with sequence numbers.
 * Most topic checks follow one rule: reading or acknowledging moves a subscription forward, and
 * the topic then drops what no remaining subscription needs. Idle time is driven by a clock that
 * the fixture advances by hand, and it takes effect only when something is published.
 */
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "system/message/generic_map.h"
#include "system/message/message_seq_num_range.h"
#include "system/message/subscription.h"
#include "system/message/subscription_options.h"
#include "system/message/topic.h"
#include "system/message/topic_manager.h"
#include "system/util/log_data.h"

namespace {

using nubo::message::Message;
using nubo::message::message_seq_num_range_t;
using nubo::message::Subscription;
using nubo::message::SubscriptionOptions;
using nubo::message::SubscriptionQos;
using nubo::message::Topic;
using nubo::message::TopicManager;
namespace sj = nubo::system::serialization::json;

typedef Topic<int> IntTopic;
typedef Subscription<int> IntSubscription;

SubscriptionOptions options(SubscriptionQos qos, int timeoutInSeconds = 30) {
  SubscriptionOptions o;
  o.qos = qos;
  o.timeoutInSeconds = timeoutInSeconds;
  return o;
}

// Sets no sequence number; the topic assigns it on publication. Tests that publish 1, 2, 3 and so
// on to a new topic with a subscriber therefore get payloads equal to sequence numbers, and
// compare the two directly.
Message<int> message(int payload) {
  Message<int> m;
  m.timestamp = payload;
  m.payload = payload;
  return m;
}

// Both ends are inclusive, so 4 to 8 means five messages. The pair -1, -1 stands for an empty
// queue or batch.
message_seq_num_range_t range(std::int64_t first, std::int64_t last) {
  message_seq_num_range_t r;
  r.first = first;
  r.last = last;
  return r;
}

// The holder operations, each under the subscription's and the topic's lock.
bool readOne(IntSubscription& s, int& payload) {
  // The lock must live until the read has finished. Its topic is null once the subscription is
  // detached or retired, which is reported here as nothing to read.
  IntSubscription::Lock lock(s);
  Message<int> m;
  if (lock.topic() == nullptr || !lock.topic()->read_(&s, m)) return false;
  payload = m.payload;
  return true;
}

// An empty result means either that nothing new was published or that the subscription has no
// topic; callers that care check isAttached() as well.
std::vector<int> readAll(IntSubscription& s) {
  IntSubscription::Lock lock(s);
  std::vector<Message<int> > out;
  if (lock.topic() != nullptr) lock.topic()->readAll_(&s, out);
  std::vector<int> payloads;
  for (const Message<int>& m : out) payloads.push_back(m.payload);
  return payloads;
}

// An ack of -1 acknowledges nothing, a start of 0 continues after the last acknowledged number,
// and a max of 0 leaves the batch size to the topic. A detached subscription yields a default
// response.
nubo::system::util::diagnosis_message::ResumableReadResponse<int> resumableRead(IntSubscription& s,
                                                                                std::int64_t ack,
                                                                                std::int64_t start,
                                                                                unsigned int max) {
  IntSubscription::Lock lock(s);
  if (lock.topic() == nullptr)
    return nubo::system::util::diagnosis_message::ResumableReadResponse<int>();
  return lock.topic()->resumableRead_(&s, ack, start, max);
}

std::vector<int> payloadsOf(
    const nubo::system::util::diagnosis_message::ResumableReadResponse<int>& r) {
  std::vector<int> payloads;
  // The message list is null, not empty, when a batch holds nothing, so it has to be tested before
  // it is dereferenced.
  if (r.msg) {
    for (const Message<int>& m : *r.msg) payloads.push_back(m.payload);
  }
  return payloads;
}

void publishRange(IntTopic& topic, int from, int to) {
  for (int i = from; i <= to; ++i) topic.publish(message(i));
}

// A topic whose idle ages run on a clock the test moves.
class TopicTest : public ::testing::Test {
protected:
  // The clock callback holds its own reference to the counter, so it does not depend on the
  // fixture's pointer. The start value is arbitrary, as only differences count.
  TopicTest() : nowInMs_(std::make_shared<std::atomic<std::int64_t> >(1000000)) {
    std::shared_ptr<std::atomic<std::int64_t> > now = nowInMs_;
    topic_.setClock([now] { return now->load(); });
  }
  // Widened before the multiplication, so that a large number of seconds cannot overflow int when
  // turned into milliseconds.
  void advanceSeconds(int seconds) { *nowInMs_ += static_cast<std::int64_t>(seconds) * 1000; }

  std::shared_ptr<std::atomic<std::int64_t> > nowInMs_;
  IntTopic topic_{"numbers"};
};

// ---- GenericMap ----

TEST(GenericMapTest, TypedLookupReplacementAndCopies) {
  nubo::system::GenericMap<std::string> map;
  boost::shared_ptr<int> shared = boost::make_shared<int>(5);
  boost::weak_ptr<int> watch = shared;
  map.set("a", shared);
  // From here on the map's holder owns the only strong reference, so the weak pointer shows
  // exactly when the last holder is gone.
  shared.reset();
  ASSERT_NE(nullptr, map.get<boost::shared_ptr<int> >("a"));
  // get() returns a pointer to the stored value, which is itself a shared pointer, hence the
  // double dereference.
  EXPECT_EQ(5, **map.get<boost::shared_ptr<int> >("a"));
  EXPECT_EQ(nullptr, map.get<boost::shared_ptr<long> >("a"));  // another type under the same key
  EXPECT_EQ(nullptr, map.get<boost::shared_ptr<int> >("b"));
  EXPECT_TRUE(map.find("a")->datatype() == typeid(boost::shared_ptr<int>));

  {
    nubo::system::GenericMap<std::string> copy(map);  // clones every holder
    map.set("a", std::string("text"));                // replacing deletes the old holder
    EXPECT_FALSE(watch.expired());                    // the copy still holds the value
    EXPECT_EQ(5, **copy.get<boost::shared_ptr<int> >("a"));
  }
  // The copy went out of scope with the block and took the last holder of the integer with it.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ("text", *map.get<std::string>("a"));

  // extract() hands the holder over to the caller and removes the key, so the value outlives its
  // entry in the map.
  std::unique_ptr<nubo::system::GenericMap<std::string>::abs_holder> taken = map.extract("a");
  ASSERT_TRUE(taken);
  // pointer() is untyped, so the cast must name exactly the type that was stored: the string that
  // replaced the shared pointer above.
  EXPECT_EQ("text", *static_cast<std::string*>(taken->pointer()));
  EXPECT_EQ(nullptr, map.find("a"));
  EXPECT_EQ(0u, map.size());
}

// ---- TopicManager ----

TEST(TopicManagerTest, ManagersByName) {
  EXPECT_EQ(TopicManager::managerFor("topic-test/a"), TopicManager::managerFor("topic-test/a"));
  EXPECT_NE(TopicManager::managerFor("topic-test/a"), TopicManager::managerFor("topic-test/b"));
  EXPECT_EQ(TopicManager::managerFor("default"), TopicManager::defaultManager());
  EXPECT_TRUE(TopicManager::defaultManager());
}

TEST(TopicManagerTest, SameNameAndTypeGiveOneTopic) {
  TopicManager manager;
  boost::shared_ptr<IntTopic> first = manager.getOrCreateTopic<int>("t");
  boost::shared_ptr<IntTopic> second = manager.getOrCreateTopic<int>("t");
  ASSERT_EQ(first, second);
  EXPECT_EQ("t", first->name());
  EXPECT_NE(first, manager.getOrCreateTopic<int>("other"));

  // One subscription through each handle, and one message published through each: both
  // subscriptions must see both messages, in publication order.
  IntSubscription viaFirst = first->subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
  IntSubscription viaSecond = second->subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
  second->publish(message(1));
  first->publish(message(2));
  EXPECT_EQ(std::vector<int>({1, 2}), readAll(viaFirst));
  EXPECT_EQ(std::vector<int>({1, 2}), readAll(viaSecond));
}

// Asking for the name with another payload type replaces the topic in the
// manager, but whoever still holds the old one keeps a working topic.
TEST(TopicManagerTest, ReplacedTopicStaysAliveWhileHeld) {
  TopicManager manager;
  boost::shared_ptr<IntTopic> old = manager.getOrCreateTopic<int>("shared-name");
  IntSubscription subscription = old->subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
  // A weak pointer observes the topic's lifetime without extending it.
  boost::weak_ptr<IntTopic> watch = old;

  boost::shared_ptr<Topic<double> > replacement = manager.getOrCreateTopic<double>("shared-name");
  ASSERT_TRUE(replacement);
  EXPECT_EQ(replacement, manager.getOrCreateTopic<double>("shared-name"));

  old->publish(message(7));  // the old handle is still a live topic
  EXPECT_EQ(std::vector<int>({7}), readAll(subscription));

  // Asking for int again makes a third topic; the held one is not handed out.
  boost::shared_ptr<IntTopic> fresh = manager.getOrCreateTopic<int>("shared-name");
  // The old topic is still held here, so its address cannot have been reused and the comparison
  // really tells two objects apart.
  EXPECT_NE(old, fresh);
  EXPECT_FALSE(fresh->hasSubscriptions());

  old.reset();
  EXPECT_FALSE(watch.expired());  // its subscription still shares it
  // A strong handle is taken back for one more publication, then dropped again below so that the
  // subscription is once more the last owner.
  old = watch.lock();
  old->publish(message(8));
  int payload = 0;
  EXPECT_TRUE(readOne(subscription, payload));
  EXPECT_EQ(8, payload);
  old.reset();

  { IntSubscription gone(std::move(subscription)); }
  // The block above moved the subscription into a temporary scope and destroyed it, which released
  // the last reference to the replaced topic.
  EXPECT_TRUE(watch.expired());
}

// ---- Topic ----

TEST_F(TopicTest, PublishingWithoutSubscriptionsStoresNothing) {
  // With nobody subscribed, a publication does not even use up a sequence number: the last number
  // stays 0 after three calls.
  publishRange(topic_, 1, 3);
  EXPECT_FALSE(topic_.hasSubscriptions());
  EXPECT_EQ(0, topic_.lastSeqNum());
  EXPECT_EQ(range(-1, -1), topic_.storedSeqNumRange());
}

TEST_F(TopicTest, NewSubscriptionSeesOnlyLaterMessages) {
  {
    IntSubscription early = topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
    publishRange(topic_, 1, 7);
  }
  // The counter outlives the messages. Numbers 1 to 7 were given out while a subscriber existed,
  // and they are not reused after it has gone.
  EXPECT_EQ(7, topic_.lastSeqNum());
  EXPECT_EQ(range(-1, -1),
            topic_.storedSeqNumRange());  // the last subscription took its messages along

  IntSubscription late = topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
  // A new subscription starts as if it had acknowledged everything so far, so the first message it
  // can receive is number 8.
  EXPECT_EQ(7, late.lastAckSeqNum());
  EXPECT_TRUE(readAll(late).empty());
  publishRange(topic_, 8, 9);
  EXPECT_EQ(std::vector<int>({8, 9}), readAll(late));
}

TEST_F(TopicTest, AtMostOnceReadsOnlyTheNewest) {
  IntSubscription a = topic_.subscribe(options(nubo::message::SubscriptionQosAtMostOnce));
  IntSubscription b = topic_.subscribe(options(nubo::message::SubscriptionQosAtMostOnce));
  publishRange(topic_, 1, 3);
  // Publishing alone drops nothing here, although both subscriptions will only ever want the
  // newest; the trimming follows with the first read.
  EXPECT_EQ(range(1, 3), topic_.storedSeqNumRange());

  int payload = 0;
  ASSERT_TRUE(readOne(a, payload));
  EXPECT_EQ(3, payload);
  // After a has read 3, b still needs a message, but only the newest one, so 1 and 2 can go while
  // 3 stays.
  EXPECT_EQ(range(3, 3), topic_.storedSeqNumRange());
  EXPECT_FALSE(readOne(a, payload));  // nothing new
  ASSERT_TRUE(readOne(b, payload));   // b has not seen 3 yet
  EXPECT_EQ(3, payload);

  publishRange(topic_, 4, 5);
  EXPECT_EQ(std::vector<int>({4, 5}), readAll(a));  // readAll_ takes everything after 3
  // Now a stands at 5 and b at 3. As b is only owed the newest message, it does not hold back 4.
  EXPECT_EQ(range(5, 5), topic_.storedSeqNumRange());
  EXPECT_EQ(std::vector<int>({5}), readAll(b));  // 4 was dropped; the newest is still unseen
  EXPECT_TRUE(readAll(b).empty());
}

// Three subscriptions with different needs share one queue, and its lower end follows the one that
// lags furthest behind in ordered delivery.
TEST_F(TopicTest, OrderedReadsAndTheSlowestSubscriptionHoldsMessages) {
  IntSubscription slow = topic_.subscribe(options(nubo::message::SubscriptionQosExactOnce));
  IntSubscription fast = topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
  IntSubscription latest = topic_.subscribe(options(nubo::message::SubscriptionQosAtMostOnce));
  publishRange(topic_, 1, 8);

  EXPECT_EQ(std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}), readAll(fast));
  int payload = 0;
  ASSERT_TRUE(readOne(latest, payload));
  EXPECT_EQ(8, payload);
  EXPECT_EQ(range(1, 8), topic_.storedSeqNumRange());  // slow has received nothing

  // Ordered single reads deliver the oldest unseen message, and each one moves the acknowledged
  // number up by one: four reads leave it at 4.
  for (int expected = 1; expected <= 4; ++expected) {
    ASSERT_TRUE(readOne(slow, payload));
    EXPECT_EQ(expected, payload);
  }
  // The acknowledged message itself stays.
  EXPECT_EQ(range(4, 8), topic_.storedSeqNumRange());
  // The start of 100 lies beyond the newest message, 8, so this call fetches nothing and only
  // acknowledges 5. It works on an ordered subscription too.
  nubo::system::util::diagnosis_message::ResumableReadResponse<int> r =
      resumableRead(slow, 5, 100, 0);
  EXPECT_EQ(5, r.serverLastAckSeqNum);
  EXPECT_EQ(range(5, 8), topic_.storedSeqNumRange());

  { IntSubscription gone(std::move(slow)); }           // moved away, then destroyed
  // With slow gone, the two others both stand at 8, and the acknowledged message itself is kept,
  // so the queue shrinks from 5..8 to 8 alone.
  EXPECT_EQ(range(8, 8), topic_.storedSeqNumRange());  // fast has everything, latest needs one
}

// In this mode reading and acknowledging are separate: the same messages can be fetched again
// until an acknowledgement moves the position, which also trims the queue.
TEST_F(TopicTest, ResumableBatchesAndAcknowledgement) {
  IntSubscription s = topic_.subscribe(options(nubo::message::SubscriptionQosResumableMode));
  publishRange(topic_, 1, 2000);

  // Start 0: after the last acknowledged number; no limit: 1024 messages.
  nubo::system::util::diagnosis_message::ResumableReadResponse<int> r = resumableRead(s, -1, 0, 0);
  ASSERT_TRUE(r.msg);
  EXPECT_EQ(1024u, r.msg->size());
  EXPECT_EQ(range(1, 1024), r.seqNumRange);
  EXPECT_EQ(1, r.msg->front().payload);
  EXPECT_EQ(range(1, 2000), r.serverSeqNumRange);
  EXPECT_EQ(2000, r.serverLatestSeqNum);
  EXPECT_EQ(0, r.serverLastAckSeqNum);  // reading alone moves nothing

  // The start of 0 is resolved against the old position, 0, and so gives 1 to 3. Only then does
  // 1500 take effect, and the reported server range already shows the trimmed queue.
  r = resumableRead(s, 1500, 0, 3);  // the batch is read before the acknowledgement
  EXPECT_EQ(std::vector<int>({1, 2, 3}), payloadsOf(r));
  EXPECT_EQ(1500, r.serverLastAckSeqNum);
  EXPECT_EQ(range(1500, 2000), r.serverSeqNumRange);

  // The same start of 0 now resolves to 1501, one past the acknowledged 1500.
  r = resumableRead(s, -1, 0, 2);
  EXPECT_EQ(std::vector<int>({1501, 1502}), payloadsOf(r));

  // Below the oldest stored: from the oldest; beyond the newest: nothing.
  r = resumableRead(s, -1, 10, 2);
  // Asking for 10 is moved up to the oldest stored number. That is 1500, so a message already
  // acknowledged is delivered again.
  EXPECT_EQ(range(1500, 1501), r.seqNumRange);
  r = resumableRead(s, -1, 2001, 0);
  EXPECT_FALSE(r.msg);
  EXPECT_EQ(range(-1, -1), r.seqNumRange);
  EXPECT_EQ(1500, r.serverLastAckSeqNum);

  // Acknowledgements at or below the current one, or not above 0, change nothing.
  for (std::int64_t ack :
       {std::int64_t(0), std::int64_t(-7), std::int64_t(1500), std::int64_t(1000)}) {
    // Starting past the newest message, 2000, keeps the batch empty, so that only the effect of
    // the acknowledgement is observed.
    r = resumableRead(s, ack, 2001, 0);
    EXPECT_EQ(1500, r.serverLastAckSeqNum) << ack;
  }
  // Never beyond the last published number.
  r = resumableRead(s, 5000, 2001, 0);
  EXPECT_EQ(2000, r.serverLastAckSeqNum);
  EXPECT_EQ(range(2000, 2000), r.serverSeqNumRange);
}

TEST_F(TopicTest, AcknowledgementIsCappedAtTheLastNumber) {
  IntSubscription s = topic_.subscribe(options(nubo::message::SubscriptionQosResumableMode));
  publishRange(topic_, 1, 40);
  // Only 40 messages exist, so acknowledging 50 must stop at 40. Otherwise the position would run
  // ahead of the topic and messages 41 to 50 would be skipped later.
  nubo::system::util::diagnosis_message::ResumableReadResponse<int> r = resumableRead(s, 50, 41, 0);
  EXPECT_EQ(40, r.serverLastAckSeqNum);
  // The subscription itself must agree with the number reported in the response.
  EXPECT_EQ(40, s.lastAckSeqNum());
}

TEST_F(TopicTest, IdleSubscriptionsAreRetiredByTheNextPublication) {
  // Both start at the same moment with the same time-out; the single read by busy two seconds
  // later is what sets them apart.
  IntSubscription idle = topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce, 30));
  IntSubscription busy = topic_.subscribe(options(nubo::message::SubscriptionQosAtMostOnce, 30));
  publishRange(topic_, 1, 3);
  advanceSeconds(2);
  int payload = 0;
  ASSERT_TRUE(readOne(busy, payload));                 // touched 2 s after the start
  EXPECT_EQ(range(1, 3), topic_.storedSeqNumRange());  // idle still needs 1..3

  advanceSeconds(29);              // idle: 31 s untouched; busy: 29 s
  EXPECT_TRUE(idle.isAttached());  // time alone retires nothing
  // Publishing is what looks for idle subscriptions. At 31 s idle is over its limit of 30, while
  // busy, at 29 s, is kept and receives this message.
  topic_.publish(message(4));
  EXPECT_FALSE(idle.isAttached());
  EXPECT_TRUE(busy.isAttached());
  EXPECT_EQ(range(4, 4), topic_.storedSeqNumRange());  // what idle held back is gone
  EXPECT_TRUE(readAll(idle).empty());                  // retired: reads nothing
  EXPECT_EQ(std::vector<int>({4}), readAll(busy));

  // Exactly the time-out is not yet idle.
  advanceSeconds(30);
  // The read just before the clock moved counts as use, so busy is at exactly 30 s here. This
  // publication does not restart its time: one second later it is at 31 s and is retired.
  topic_.publish(message(5));
  EXPECT_TRUE(busy.isAttached());
  advanceSeconds(1);
  topic_.publish(message(6));
  EXPECT_FALSE(busy.isAttached());
  EXPECT_FALSE(topic_.hasSubscriptions());
  EXPECT_EQ(range(-1, -1), topic_.storedSeqNumRange());
  // The subscription was still attached when message 6 came in, so the number was used even though
  // the same publication retired it and left the queue empty.
  EXPECT_EQ(6, topic_.lastSeqNum());
}

// A subscription that never reads holds at most the queue's bound of
// messages: the oldest go, and the subscription reads on from the oldest one
// kept, as the numbers show.
TEST_F(TopicTest, QueueKeepsAtMostTenThousandMessages) {
  ASSERT_EQ(10000u, nubo::message::kTopicMaxQueuedMessages);
  IntSubscription ordered = topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
  IntSubscription resumable =
      topic_.subscribe(options(nubo::message::SubscriptionQosResumableMode));
  publishRange(topic_, 1, 10500);
  // 10500 published less the bound of 10000 drops the first 500, and both ends count: 501 to 10500
  // is exactly 10000 messages.
  EXPECT_EQ(range(501, 10500), topic_.storedSeqNumRange());

  // An ack of 0 changes nothing, and a start of 0 would mean number 1. That one is gone, so the
  // batch begins at 501 and the gap shows in its range.
  const nubo::system::util::diagnosis_message::ResumableReadResponse<int> batch =
      resumableRead(resumable, 0, 0, 3);
  EXPECT_EQ(range(501, 503), batch.seqNumRange);
  EXPECT_EQ(std::vector<int>({501, 502, 503}), payloadsOf(batch));

  // Unlike a resumable batch without a limit, which stops at 1024, this read returns the whole
  // queue at once.
  const std::vector<int> all = readAll(ordered);
  ASSERT_EQ(10000u, all.size());
  EXPECT_EQ(501, all.front());
  EXPECT_EQ(10500, all.back());
}

TEST(TopicBoundsTest, QueueKeepsAtMostSixteenMebibytes) {
  typedef nubo::system::util::diagnosis::LogData LogData;
  ASSERT_EQ(16u * 1024u * 1024u, nubo::message::kTopicMaxQueuedBytes);
  Topic<LogData> topic("bytes");
  Subscription<LogData> s = topic.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce));
  Message<LogData> m;
  m.payload.logSource = "nubo.test";
  m.payload.logMessage.assign(64 * 1024, 'x');
  // That is 18.75 MiB of text. At 64 KiB or more per message no more than 256 fit into 16 MiB, so
  // the byte bound applies long before the bound on the count.
  for (int i = 0; i < 300; ++i) topic.publish(m);  // 300 x 64 KiB: more than the bound

  const message_seq_num_range_t kept = topic.storedSeqNumRange();
  EXPECT_EQ(300, kept.last);
  // Both ends are inclusive, hence the added one.
  const std::size_t count = static_cast<std::size_t>(kept.last - kept.first + 1);
  // Every message is published from the same m, so the average can stand for the cost of a single
  // one.
  const std::size_t each = topic.queuedBytes() / count;
  EXPECT_GE(each, 64u * 1024u);
  EXPECT_LE(topic.queuedBytes(), nubo::message::kTopicMaxQueuedBytes);
  // Together with the check above, this shows that the topic drops no more than it has to: the
  // queue is within the bound, but one further message would break it.
  EXPECT_GT(topic.queuedBytes() + each,
            nubo::message::kTopicMaxQueuedBytes);  // one more is too many

  // A message larger than the bound is still kept, alone, as the newest.
  m.payload.logMessage.assign(17 * 1024 * 1024, 'y');
  // At 17 MiB this message alone exceeds the 16 MiB bound. Everything before it is dropped, yet
  // the newest message is never refused.
  topic.publish(m);
  EXPECT_EQ(range(301, 301), topic.storedSeqNumRange());
  m.payload.logMessage = "small";
  topic.publish(m);
  // The next publication pushes the oversized message out although the subscription has not read
  // it, leaving only number 302.
  EXPECT_EQ(range(302, 302), topic.storedSeqNumRange());
}

// However long a time-out the subscriber asks for, an idle subscription is
// retired after an hour.
TEST_F(TopicTest, AcceptedTimeOutIsCappedAtAnHour) {
  ASSERT_EQ(3600, nubo::message::kSubscriptionMaxTimeoutInSeconds);
  // The request is the largest 32-bit signed value. The cap is already visible in the accepted
  // options, not just in the later behaviour.
  IntSubscription forever =
      topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce, 2147483647));
  IntSubscription hour = topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce, 3600));
  IntSubscription shorter =
      topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce, 60));
  EXPECT_EQ(3600, forever.options().timeoutInSeconds);
  EXPECT_EQ(3600, hour.options().timeoutInSeconds);
  EXPECT_EQ(60, shorter.options().timeoutInSeconds);
  // Nobody reads in this test, so idle time runs from the subscribing. Exactly 3600 s is still
  // within the limit; one more second retires both capped subscriptions.
  advanceSeconds(3600);
  topic_.publish(message(1));
  EXPECT_TRUE(forever.isAttached());
  advanceSeconds(1);
  topic_.publish(message(2));
  EXPECT_FALSE(forever.isAttached());
  EXPECT_FALSE(hour.isAttached());
  EXPECT_FALSE(topic_.hasSubscriptions());
}

// The retire listener runs once, after the publication that retires the
// subscription, and follows the subscription when it moves.
TEST_F(TopicTest, RetireListenerRunsOnceWhenTheTopicRetires) {
  // The listeners capture these counters by reference, so they are declared before the
  // subscriptions and outlive them.
  int idleCalls = 0;
  int unsubscribedCalls = 0;
  IntSubscription idle = topic_.subscribe(options(nubo::message::SubscriptionQosAtLeastOnce, 5));
  ASSERT_TRUE(idle.notifyWhenRetired([&] {
    ++idleCalls;
    EXPECT_FALSE(topic_.hasSubscriptions());  // runs with no lock of the topic held
  }));
  {
    // This subscription ends with the block, well within its time-out, so its listener must be
    // dropped without running.
    IntSubscription gone = topic_.subscribe(options(nubo::message::SubscriptionQosAtMostOnce, 5));
    ASSERT_TRUE(gone.notifyWhenRetired([&] { ++unsubscribedCalls; }));
  }
  // The listener was registered on the source of the move, and must still fire for the new owner.
  IntSubscription moved(std::move(idle));
  topic_.publish(message(1));
  EXPECT_EQ(0, idleCalls);
  advanceSeconds(6);
  // Six seconds without a read exceed the time-out of 5. The listener has run by the time
  // publish() returns, so its count can be checked at once.
  topic_.publish(message(2));
  EXPECT_EQ(1, idleCalls);
  EXPECT_FALSE(moved.isAttached());
  topic_.publish(message(3));
  EXPECT_EQ(1, idleCalls);
  EXPECT_EQ(0, unsubscribedCalls);                              // destroyed, not retired
  // False means that the listener was not accepted, so it will not be called later for a
  // retirement that has already happened.
  EXPECT_FALSE(moved.notifyWhenRetired([&] { ++idleCalls; }));  // retired already
  IntSubscription detached;
  EXPECT_FALSE(detached.notifyWhenRetired([&] { ++idleCalls; }));
}

TEST(SubscriptionTest, DefaultMoveAndTopicDestruction) {
  IntSubscription detached;
  EXPECT_FALSE(detached.isAttached());
  // The length of a UUID in its usual text form: 32 hexadecimal digits and 4 hyphens. Even a
  // subscription that was never attached has one.
  EXPECT_EQ(36u, detached.uuidStringPtr()->size());
  EXPECT_EQ(nubo::message::SubscriptionQosAtMostOnce, detached.options().qos);
  EXPECT_EQ(30, detached.options().timeoutInSeconds);
  EXPECT_EQ(0, detached.lastAckSeqNum());

  // Owned by a unique pointer, so the subscription cannot keep this topic alive, unlike the shared
  // topics that come from the manager.
  std::unique_ptr<IntTopic> topic(new IntTopic("stack"));
  IntSubscription original =
      topic->subscribe(options(nubo::message::SubscriptionQosAtLeastOnce, 12));
  const std::string uuid = *original.uuidStringPtr();
  EXPECT_NE(uuid, *detached.uuidStringPtr());
  topic->publish(message(1));

  IntSubscription moved(std::move(original));
  EXPECT_EQ(uuid, *moved.uuidStringPtr());  // the UUID follows the subscription
  EXPECT_EQ(12, moved.options().timeoutInSeconds);
  // The source of a move ends up like a default-constructed subscription: detached, with a UUID of
  // its own and the default time-out of 30 instead of 12.
  EXPECT_FALSE(original.isAttached());
  EXPECT_NE(uuid, *original.uuidStringPtr());
  EXPECT_EQ(30, original.options().timeoutInSeconds);
  EXPECT_TRUE(readAll(original).empty());
  EXPECT_EQ(std::vector<int>({1}), readAll(moved));

  topic.reset();  // detaches what is still attached
  // A subscription may outlive its topic. It becomes detached, and reading from it returns
  // nothing.
  EXPECT_FALSE(moved.isAttached());
  EXPECT_TRUE(readAll(moved).empty());
}

// ---- JSON forms ----

TEST(TopicJsonFormsTest, QosNames) {
  // Each row is checked in both directions, so a name and its value must match when written and
  // when read.
  const struct {
    SubscriptionQos qos;
    const char* name;
  } table[] = {{nubo::message::SubscriptionQosAtMostOnce, "at_most_once"},
               {nubo::message::SubscriptionQosAtLeastOnce, "at_least_once"},
               {nubo::message::SubscriptionQosExactOnce, "exact_once"},
               {nubo::message::SubscriptionQosResumableMode, "resumable_mode"}};
  for (const auto& row : table) {
    EXPECT_EQ(Json::Value(row.name), sj::Serializer<SubscriptionQos>::serialize(row.qos));
    EXPECT_EQ(row.qos, sj::Serializer<SubscriptionQos>::deserialize(Json::Value(row.name)));
  }

  // Names must match exactly, including case and trailing spaces, and neither a number nor a JSON
  // null is accepted.
  const Json::Value bad[] = {Json::Value("Resumable_mode"), Json::Value("at_most_once "),
                             Json::Value(0), Json::Value()};
  for (const Json::Value& value : bad) {
    try {
      sj::Serializer<SubscriptionQos>::deserialize(value);
      // Reached only if nothing was thrown, which would otherwise let the test pass unnoticed.
      ADD_FAILURE() << value;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ("Invalid argument for qos", e.what());
    }
  }
  // The casts build values that belong to none of the rows above; writing them must fail with the
  // same message as reading a bad name.
  for (std::int32_t value : {-1, 4}) {
    try {
      sj::Serializer<SubscriptionQos>::serialize(static_cast<SubscriptionQos>(value));
      ADD_FAILURE() << value;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ("Invalid argument for qos", e.what());
    }
  }
}

TEST(TopicJsonFormsTest, OptionsAndRange) {
  Json::Value written = sj::Serializer<SubscriptionOptions>::serialize(
      options(nubo::message::SubscriptionQosExactOnce, 12));
  Json::Value expected;
  expected["qos"] = "exact_once";
  expected["timeoutInSeconds"] = 12;
  EXPECT_EQ(expected, written);

  Json::Value onlyQos;
  onlyQos["qos"] = "at_least_once";
  SubscriptionOptions read = sj::Serializer<SubscriptionOptions>::deserialize(onlyQos);
  EXPECT_EQ(nubo::message::SubscriptionQosAtLeastOnce, read.qos);
  // A missing time-out is read as 0, not as the 30 that a default subscription reports, whereas a
  // missing qos is an error.
  EXPECT_EQ(0, read.timeoutInSeconds);
  Json::Value noQos;
  noQos["timeoutInSeconds"] = 5;
  EXPECT_THROW(sj::Serializer<SubscriptionOptions>::deserialize(noQos), std::invalid_argument);

  // A default range is the empty one. Its numbers are written as decimal text, not as JSON
  // numbers, which keeps all 64 bits exact.
  Json::Value none = sj::Serializer<message_seq_num_range_t>::serialize(message_seq_num_range_t());
  Json::Value minusOne;
  minusOne["first"] = "-1";
  minusOne["last"] = "-1";
  EXPECT_EQ(minusOne, none);

  Json::Value big;
  // This is 2 to the power of 53, plus 1. Going through a double would turn it into
  // 9007199254740992, so the comparison below would catch that.
  big["first"] = "9007199254740993";  // not exact as a double
  // The absent last end is read as 0, although a default-constructed range has -1 there.
  EXPECT_EQ(range(9007199254740993LL, 0),
            sj::Serializer<message_seq_num_range_t>::deserialize(big));
  big["last"] = 3;  // a number, not text
  EXPECT_THROW(sj::Serializer<message_seq_num_range_t>::deserialize(big), std::runtime_error);
}

}  // namespace
