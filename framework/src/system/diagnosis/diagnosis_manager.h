#ifndef NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_MANAGER_H
#define NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_MANAGER_H

#include <map>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/unordered_map.hpp>
#include <json/json.h>

#include "system/diagnosis/diagnosis_subscription.h"
#include "system/message/topic_manager.h"

namespace nubo { namespace system { namespace util {

// A JSON command service over the topics of the "diagnosis" topic manager:
// clients subscribe to a topic, read messages (one, all available, or
// resumable batches with explicit acknowledgement) and unsubscribe. It runs
// on the caller's thread when the embedding code calls handleCommand; every
// failure comes back as an error reply.
//
// A subscription that its topic retires as idle leaves the manager's map: the
// topic reports the retirement when it happens, and the next command removes
// the entry, so that its number then answers "not_found" like any unknown one.
//
// Lock order: the manager's mutex may be held while a topic manager's and then
// a topic's mutex are taken (subscribing), or a subscription's mutex
// (registering for its retirement), never the other way round; the list of
// retired numbers has a mutex of its own, taken last. The manager's mutex is
// not held while a read waits.
class DiagnosisManager {
public:
  typedef boost::function<Json::Value(const std::string&, const Json::Value&)> command_handler_t;

  // A manager with its six commands, on the "diagnosis" topic manager.
  DiagnosisManager();
  DiagnosisManager(const DiagnosisManager&) = delete;
  DiagnosisManager& operator=(const DiagnosisManager&) = delete;

  // The process's manager, created once on the first call.
  static boost::shared_ptr<DiagnosisManager> sharedManager();

  // Runs the named command and returns its reply; never throws for the
  // request's content.
  Json::Value handleCommand(const std::string& command, const Json::Value& request);

  void registerCommand(const std::string& command, const command_handler_t& handler);
  void unregisterCommand(const std::string& command);

  // Makes the topic subscribable; replaces an earlier factory of that name.
  void registerSubscriptionFactory(const std::string& topic,
                                   const boost::shared_ptr<IDiagnosisSubscriptionFactory>& factory);

private:
  // The numbers of subscriptions retired by their topics, reported from the
  // publishing threads, waiting to be removed from the map.
  struct RetiredSubscriptions {
    boost::mutex mutex;
    std::vector<int> ids;
  };

  static void createSharedManager_();

  // Stores the subscription under its number and registers for its
  // retirement; called with the mutex held.
  void addSubscription_(int id, const boost::shared_ptr<IDiagnosisSubscription>& subscription);
  // Moves the retired subscriptions out of the map into `removed`, which the
  // caller releases after the mutex; called with the mutex held.
  void takeRetired_(std::vector<boost::shared_ptr<IDiagnosisSubscription> >& removed);

  int resolveTimeoutInMs_(const boost::optional<int>& timeoutInMs) const;
  boost::shared_ptr<IDiagnosisSubscription> safeFindSubscription_(int subscriptionId) const;

  Json::Value subscribeCommand_(const std::string& command, const Json::Value& request);
  Json::Value unsubscribeCommand_(const std::string& command, const Json::Value& request);
  Json::Value readCommand_(const std::string& command, const Json::Value& request);
  Json::Value resumableSubscribeCommand_(const std::string& command, const Json::Value& request);
  Json::Value resumableReadCommand_(const std::string& command, const Json::Value& request);
  Json::Value resumableAckCommand_(const std::string& command, const Json::Value& request);

  mutable boost::mutex mutex_;
  boost::unordered_map<std::string, command_handler_t> commands_;
  boost::shared_ptr<nubo::message::TopicManager> topicManager_;
  int nextSubscriptionId_;
  std::map<int, boost::shared_ptr<IDiagnosisSubscription> > subscriptions_;
  std::map<std::string, boost::shared_ptr<IDiagnosisSubscriptionFactory> > factories_;
  // Shared with the retire listeners, which may outlive the manager.
  const boost::shared_ptr<RetiredSubscriptions> retired_;
};

}}}  // namespace nubo::system::util

#endif
