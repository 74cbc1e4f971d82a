/*
 * Serves diagnosis commands by looking up a handler by name and running it on the caller's thread.
 * The built-in handlers decode the JSON request, work on a subscription found by number in a
 * shared map, and encode the reply. Subscriptions come from factories registered per topic, so a
 * topic needs its factory before a client can subscribe. One mutex guards the command, factory and
 * subscription maps, and reads run on a copied pointer after it is released. Topics report retired
 * subscriptions through a separate list, which is emptied at the start of the next command.
 */
#include "system/diagnosis/diagnosis_manager.h"

#include <exception>
#include <stdexcept>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>
#include <boost/weak_ptr.hpp>

#include "system/diagnosis/diagnosis_message_json.h"
#include "system/diagnosis/diagnosis_response.h"
#include "system/serialization/json/json_convert.h"

namespace nubo { namespace system { namespace util {

namespace sj = nubo::system::serialization::json;
namespace dm = diagnosis_message;
namespace dr = diagnosis_response;

namespace {

// Never destroyed, like the topic managers it reads from, so that no static
// destructor of another unit finds it gone.
boost::shared_ptr<DiagnosisManager>& sharedManagerSlot() {
  static boost::shared_ptr<DiagnosisManager>* const slot =
      new boost::shared_ptr<DiagnosisManager>();
  return *slot;
}

// Serves both as the upper limit for a requested wait and as the wait used when the request names
// none. A read blocks the thread that called handleCommand, so this bounds how long it is held.
const int kMaxReadWaitInMs = 100;

Json::Value notFound() { return dr::error("not_found", "Not Found"); }

// A factory that hands out no subscription fails the command instead of
// leaving an empty entry behind.
boost::shared_ptr<IDiagnosisSubscription> checked(
    const boost::shared_ptr<IDiagnosisSubscription>& subscription) {
  if (!subscription) throw std::runtime_error("subscription factory made no subscription");
  return subscription;
}

}  // namespace

// The handlers are bound to a bare this, so the manager must outlive every command running on it.
// The table is filled without the mutex because no other thread can reach the object yet.
DiagnosisManager::DiagnosisManager()
    : topicManager_(nubo::message::TopicManager::managerFor("diagnosis")),
      nextSubscriptionId_(0),
      retired_(boost::make_shared<RetiredSubscriptions>()) {
  using boost::placeholders::_1;
  using boost::placeholders::_2;
  commands_["topic/subscribe"] = boost::bind(&DiagnosisManager::subscribeCommand_, this, _1, _2);
  commands_["subscription/unsubscribe"] =
      boost::bind(&DiagnosisManager::unsubscribeCommand_, this, _1, _2);
  commands_["subscription/read"] = boost::bind(&DiagnosisManager::readCommand_, this, _1, _2);
  commands_["topic/resumableSubscribe"] =
      boost::bind(&DiagnosisManager::resumableSubscribeCommand_, this, _1, _2);
  commands_["subscription/resumableRead"] =
      boost::bind(&DiagnosisManager::resumableReadCommand_, this, _1, _2);
  commands_["subscription/resumableAck"] =
      boost::bind(&DiagnosisManager::resumableAckCommand_, this, _1, _2);
}

// Runs inside the one-time initialisation in sharedManager, which is why the slot is written
// without a lock. If construction throws, the static there stays uninitialised and the next call
// tries again.
void DiagnosisManager::createSharedManager_() {
  sharedManagerSlot() = boost::make_shared<DiagnosisManager>();
}

boost::shared_ptr<DiagnosisManager> DiagnosisManager::sharedManager() {
  // Exactly once, also when first called from several threads at the same
  // time: the initialisation of a local static is serialised by the language.
  static const bool created = (createSharedManager_(), true);
  (void)created;
  return sharedManagerSlot();
}

// The handler is copied under the mutex and called after it is released. The built-in handlers
// lock the same non-recursive mutex themselves, so calling one with it held would deadlock. The
// copy also lets a running command finish when its name is unregistered or replaced meanwhile.
Json::Value DiagnosisManager::handleCommand(const std::string& command,
                                            const Json::Value& request) {
  try {
    command_handler_t handler;
    // Released after the lock: destroying a subscription takes its mutex.
    std::vector<boost::shared_ptr<IDiagnosisSubscription> > retired;
    {
      boost::lock_guard<boost::mutex> lock(mutex_);
      // Done before the lookup, so even an unknown command clears out retired entries. On the
      // early return below, the vector is still destroyed after the lock because it is declared
      // outside this block.
      takeRetired_(retired);
      boost::unordered_map<std::string, command_handler_t>::const_iterator it =
          commands_.find(command);
      if (it == commands_.end()) return notFound();
      handler = it->second;
    }
    // Emptied before the handler runs; otherwise the retired subscriptions would stay alive for as
    // long as the command takes, including a read's wait.
    retired.clear();
    return handler(command, request);
  } catch (...) {
    // Exceptions from decoding the request, from a factory or from a registered handler all end
    // here, so the client gets the same general error for each. An empty handler does too, since
    // calling an empty boost::function throws.
    try {
      return dr::error("server_internal_error", "Server Internal Error");
    } catch (...) {
      // Not even the error reply could be built (out of memory): an empty
      // reply rather than an exception into the caller.
      return Json::Value();
    }
  }
}

// Takes over an existing name, built-in ones included. Locals are destroyed in reverse order, so
// the old handler must stay declared before the lock to be released after it.
void DiagnosisManager::registerCommand(const std::string& command,
                                       const command_handler_t& handler) {
  command_handler_t replaced;  // released after the lock, like a removed handler
  boost::lock_guard<boost::mutex> lock(mutex_);
  command_handler_t& slot = commands_[command];
  replaced.swap(slot);
  slot = handler;
}

// An unknown name is ignored. A call that has already copied the handler still runs to its end.
void DiagnosisManager::unregisterCommand(const std::string& command) {
  command_handler_t removed;  // released after the lock: it may own objects of its own
  boost::lock_guard<boost::mutex> lock(mutex_);
  boost::unordered_map<std::string, command_handler_t>::iterator it = commands_.find(command);
  if (it == commands_.end()) return;
  removed.swap(it->second);
  commands_.erase(it);
}

// Subscriptions made by an earlier factory stay in the map and remain readable. Registering a null
// factory makes the topic answer "not_found", because both subscribe commands test the pointer as
// well as the name.
void DiagnosisManager::registerSubscriptionFactory(
    const std::string& topic, const boost::shared_ptr<IDiagnosisSubscriptionFactory>& factory) {
  boost::shared_ptr<IDiagnosisSubscriptionFactory> replaced;
  boost::lock_guard<boost::mutex> lock(mutex_);
  boost::shared_ptr<IDiagnosisSubscriptionFactory>& slot = factories_[topic];
  replaced.swap(slot);
  slot = factory;
}

void DiagnosisManager::addSubscription_(
    int id, const boost::shared_ptr<IDiagnosisSubscription>& subscription) {
  // The caller's mutex covers both storing and registering. Without it, takeRetired_ could consume
  // the number before the entry existed, skip it as unknown, and leave the entry in the map for
  // good.
  subscriptions_[id] = subscription;
  // The listener holds neither the manager nor a strong pointer to the list, so a retirement
  // reported after the manager is gone finds nothing to lock and does nothing. It takes only the
  // list's own mutex, because a publishing thread that waited for the manager's mutex would
  // reverse the lock order.
  const boost::weak_ptr<RetiredSubscriptions> inbox = retired_;
  const bool attached = subscription->notifyWhenRetired([inbox, id]() {
    if (boost::shared_ptr<RetiredSubscriptions> retired = inbox.lock()) {
      boost::lock_guard<boost::mutex> lock(retired->mutex);
      retired->ids.push_back(id);
    }
  });
  if (!attached) {
    // Retired before it could be registered: it goes with the next command.
    boost::lock_guard<boost::mutex> lock(retired_->mutex);
    retired_->ids.push_back(id);
  }
}

void DiagnosisManager::takeRetired_(
    std::vector<boost::shared_ptr<IDiagnosisSubscription> >& removed) {
  std::vector<int> ids;
  {
    boost::lock_guard<boost::mutex> lock(retired_->mutex);
    // Swapping empties the list in one short step, so publishing threads are not held up while the
    // map is searched.
    ids.swap(retired_->ids);
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::map<int, boost::shared_ptr<IDiagnosisSubscription> >::iterator it =
        subscriptions_.find(ids[i]);
    if (it == subscriptions_.end()) continue;  // unsubscribed meanwhile
    // The pointer is swapped out before the erase so that erasing cannot drop the last reference
    // under the manager's mutex. With numbers 3 and 5 reported and 3 already unsubscribed, only 5
    // is moved to the caller.
    removed.push_back(boost::shared_ptr<IDiagnosisSubscription>());
    removed.back().swap(it->second);
    subscriptions_.erase(it);
  }
}

// Brings the requested wait into 0 to 100 ms: no value gives 100, 250 gives 100, -5 gives 0 and 40
// stays 40.
int DiagnosisManager::resolveTimeoutInMs_(const boost::optional<int>& timeoutInMs) const {
  if (!timeoutInMs) return kMaxReadWaitInMs;
  if (*timeoutInMs > kMaxReadWaitInMs) return kMaxReadWaitInMs;
  if (*timeoutInMs < 0) return 0;
  return *timeoutInMs;
}

// Returns a shared pointer by value, so the subscription survives an unsubscribe on another thread
// while the caller uses it. The mutex is released on return, which lets a read wait without
// blocking other commands. An unknown number gives a null pointer.
boost::shared_ptr<IDiagnosisSubscription> DiagnosisManager::safeFindSubscription_(
    int subscriptionId) const {
  boost::lock_guard<boost::mutex> lock(mutex_);
  std::map<int, boost::shared_ptr<IDiagnosisSubscription> >::const_iterator it =
      subscriptions_.find(subscriptionId);
  if (it == subscriptions_.end()) return boost::shared_ptr<IDiagnosisSubscription>();
  return it->second;
}

Json::Value DiagnosisManager::subscribeCommand_(const std::string&, const Json::Value& request) {
  const dm::SubscribeRequest r = sj::Serializer<dm::SubscribeRequest>::deserialize(request);
  // Resumable subscriptions must go through the other subscribe command, whose reply also carries
  // the UUID text needed to resume.
  if (r.options.qos == nubo::message::SubscriptionQosResumableMode) {
    return dr::error("bad_request", "Bad Request, wrong qos type for command subscribe.");
  }
  // Held across the factory call and the registration, so a factory must not call back into this
  // manager: the mutex is not recursive.
  boost::lock_guard<boost::mutex> lock(mutex_);
  std::map<std::string, boost::shared_ptr<IDiagnosisSubscriptionFactory> >::const_iterator factory =
      factories_.find(r.topic);
  if (factory == factories_.end() || !factory->second) return notFound();
  // The number is used up even if the factory then fails. If 7 fails, the next subscription gets
  // 8.
  const int id = nextSubscriptionId_++;
  addSubscription_(id, checked(factory->second->subscribe(r.topic, r.options, *topicManager_)));
  dm::SubscribeResponse response;
  response.subscriptionId = id;
  return dr::ok(sj::Serializer<dm::SubscribeResponse>::serialize(response));
}

Json::Value DiagnosisManager::unsubscribeCommand_(const std::string&, const Json::Value& request) {
  const dm::UnsubscribeReqest r = sj::Serializer<dm::UnsubscribeReqest>::deserialize(request);
  // Destroyed after the lock, which detaches it from its topic if this was
  // the last holder.
  boost::shared_ptr<IDiagnosisSubscription> removed;
  {
    boost::lock_guard<boost::mutex> lock(mutex_);
    std::map<int, boost::shared_ptr<IDiagnosisSubscription> >::iterator it =
        subscriptions_.find(r.subscriptionId);
    if (it == subscriptions_.end()) return notFound();
    // A read running on another thread holds its own pointer and can finish; the subscription is
    // then destroyed when that read lets go.
    removed.swap(it->second);
    subscriptions_.erase(it);
  }
  return dr::ok();
}

Json::Value DiagnosisManager::readCommand_(const std::string&, const Json::Value& request) {
  const dm::ReadRequest r = sj::Serializer<dm::ReadRequest>::deserialize(request);
  boost::shared_ptr<IDiagnosisSubscription> subscription = safeFindSubscription_(r.subscriptionId);
  if (!subscription) return notFound();
  // The subscription builds the whole reply itself, so it is passed on without the ok wrapper that
  // other commands add.
  return subscription->read(r.readMultipleMessages, resolveTimeoutInMs_(r.timeoutInMs));
}

Json::Value DiagnosisManager::resumableSubscribeCommand_(const std::string&,
                                                         const Json::Value& request) {
  const dm::ResumableSubscribeRequest r =
      sj::Serializer<dm::ResumableSubscribeRequest>::deserialize(request);
  if (r.options.qos != nubo::message::SubscriptionQosResumableMode) {
    return dr::error("bad_request", "Bad Request, wrong qos type for command resumableSubscribe.");
  }
  boost::lock_guard<boost::mutex> lock(mutex_);
  std::map<std::string, boost::shared_ptr<IDiagnosisSubscriptionFactory> >::const_iterator factory =
      factories_.find(r.topic);
  // Tested before any attempt to resume, so resuming also needs a factory registered for the
  // requested topic.
  if (factory == factories_.end() || !factory->second) return notFound();

  dm::ResumableSubscribeResponse response;
  boost::shared_ptr<IDiagnosisSubscription> subscription;

  // Resume: the known number with its UUID text, still resumable and still
  // attached to its topic. resumableUpdateAck gives -1 for a subscription that
  // its topic has retired (or that is not resumable), which must not be
  // reported as resumed: it would never read anything again.
  if (!r.subscriptionUuidString.empty()) {
    std::map<int, boost::shared_ptr<IDiagnosisSubscription> >::const_iterator existing =
        subscriptions_.find(r.subscriptionId);
    if (existing != subscriptions_.end()) {
      boost::shared_ptr<const std::string> uuid = existing->second->getUuidStringPtr();
      nubo::message::SubscriptionOptions options;
      existing->second->getSubscriptionOptions(options);
      // The number alone does not identify a subscription, since numbering starts at 0 in each new
      // manager. A client returning after a restart could hold number 0 while another client's
      // subscription now has it, and the UUID text tells them apart.
      if (uuid && *uuid == r.subscriptionUuidString &&
          options.qos == nubo::message::SubscriptionQosResumableMode) {
        const std::int64_t lastAck = existing->second->resumableUpdateAck(
            -1, &response.serverSeqNumRange, &response.serverLatestSeqNum);
        // Zero counts as resumed; only a negative result sends the request on to a new
        // subscription.
        if (lastAck >= 0) {
          subscription = existing->second;
          response.subscriptionId = r.subscriptionId;
          response.subscriptionUuidString = r.subscriptionUuidString;
          response.isResumeSucceed = true;
          // The reply reports the options the existing subscription was made with, which may
          // differ from those in this request.
          response.serverOptions = options;
          response.serverLastAckSeqNum = lastAck;
        } else {
          // Clears whatever the failed attempt may have written, so that none of it carries over
          // into the reply for the new subscription.
          response.serverSeqNumRange = nubo::message::message_seq_num_range_t();
          response.serverLatestSeqNum = -1;
        }
      }
    }
  }

  // Reached when the request has no UUID text, the number is unknown, the text or mode does not
  // match, or the topic has retired the subscription. The client learns of it from isResumeSucceed
  // being false and must go on with the new number and UUID text.
  if (!subscription) {
    const int id = nextSubscriptionId_++;
    subscription = checked(factory->second->subscribe(r.topic, r.options, *topicManager_));
    addSubscription_(id, subscription);
    response.subscriptionId = id;
    boost::shared_ptr<const std::string> uuid = subscription->getUuidStringPtr();
    // Without a UUID the reply carries an empty text. Sending that back skips the resume branch
    // above and makes a new subscription.
    response.subscriptionUuidString = uuid ? *uuid : std::string();
    response.isResumeSucceed = false;
    subscription->getSubscriptionOptions(response.serverOptions);
    // Passing -1 serves here to fetch the starting state: the result is reported as the last
    // acknowledged number, and the range and latest number are filled in through the pointers.
    response.serverLastAckSeqNum = subscription->resumableUpdateAck(-1, &response.serverSeqNumRange,
                                                                    &response.serverLatestSeqNum);
  }
  return dr::ok(sj::Serializer<dm::ResumableSubscribeResponse>::serialize(response));
}

Json::Value DiagnosisManager::resumableReadCommand_(const std::string&,
                                                    const Json::Value& request) {
  const dm::ResumableReadRequest r = sj::Serializer<dm::ResumableReadRequest>::deserialize(request);
  boost::shared_ptr<IDiagnosisSubscription> subscription = safeFindSubscription_(r.subscriptionId);
  if (!subscription) return notFound();
  Json::Value reply;
  // The subscription fills in the complete reply, which goes back as it stands. The wait has the
  // same limit as a plain read and also runs without the manager's mutex.
  subscription->resumableRead(r, resolveTimeoutInMs_(r.timeoutInMs), reply);
  return reply;
}

Json::Value DiagnosisManager::resumableAckCommand_(const std::string&, const Json::Value& request) {
  const dm::ResumableAckRequest r = sj::Serializer<dm::ResumableAckRequest>::deserialize(request);
  boost::shared_ptr<IDiagnosisSubscription> subscription = safeFindSubscription_(r.subscriptionId);
  if (!subscription) return notFound();
  dm::ResumableAckResponse response;
  // Runs on the pointer copy without the manager's mutex, so acknowledgements for different
  // subscriptions do not wait for each other here.
  subscription->resumableAck(r, response);
  return dr::ok(sj::Serializer<dm::ResumableAckResponse>::serialize(response));
}

}}}  // namespace nubo::system::util
