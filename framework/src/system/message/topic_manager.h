#ifndef NUBO_SYSTEM_MESSAGE_TOPIC_MANAGER_H
#define NUBO_SYSTEM_MESSAGE_TOPIC_MANAGER_H

#include <memory>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include "system/message/generic_map.h"
#include "system/message/topic.h"

namespace nubo { namespace message {

// A registry of typed topics by name. Process-wide managers, one per name,
// come from managerFor; they live until the process ends.
class TopicManager {
  typedef nubo::system::GenericMap<std::string> TopicMap;

public:
  TopicManager() {}
  TopicManager(const TopicManager&) = delete;
  TopicManager& operator=(const TopicManager&) = delete;

  // The manager of that name, created on first use.
  static boost::shared_ptr<TopicManager> managerFor(const std::string& name);
  // The manager named "default".
  static boost::shared_ptr<TopicManager> defaultManager();

  // The topic of payload type T under that name, created on demand. A topic
  // of another payload type under the same name is replaced; the caller gets
  // a share of the topic, so a topic that is replaced later stays alive for
  // everyone who still holds it (and for its subscriptions).
  template <class T>
  boost::shared_ptr<Topic<T> > getOrCreateTopic(const std::string& topicName) {
    typedef boost::shared_ptr<Topic<T> > TopicPtr;
    // A replaced topic is released after the manager's mutex.
    std::unique_ptr<TopicMap::abs_holder> replaced;
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (TopicPtr* existing = topics_.get<TopicPtr>(topicName)) return *existing;
    TopicPtr topic = boost::make_shared<Topic<T> >(topicName);
    replaced = topics_.extract(topicName);
    topics_.set(topicName, topic);
    return topic;
  }

private:
  boost::mutex mutex_;
  TopicMap topics_;
};

}}  // namespace nubo::message

#endif
