/*
 * Forwards log records to a named diagnosis topic. The constructor registers the subscription
 * factory and creates the topic; append_ then looks the topic up by name for each record, and
 * copies the record into a message and publishes it if someone is subscribed.
 */
#include "system/util/diagnosis_publisher_log_appender.h"

#include <boost/make_shared.hpp>

#include "system/diagnosis/diagnosis_manager.h"
#include "system/diagnosis/diagnosis_subscription.h"
#include "system/message/message.h"
#include "system/message/topic.h"
#include "system/message/topic_manager.h"
#include "system/util/clock.h"

namespace nubo { namespace system { namespace util {

namespace {

const char kDiagnosisTopicManager[] = "diagnosis";

// Creates the topic if it is absent, so the constructor and append_ can share this lookup and the
// sink need not hold a topic pointer.
boost::shared_ptr<nubo::message::Topic<diagnosis::LogData> > logTopic(const std::string& name) {
  return nubo::message::TopicManager::managerFor(kDiagnosisTopicManager)
      ->getOrCreateTopic<diagnosis::LogData>(name);
}

}  // namespace

DiagnosisPublisherLogAppender::DiagnosisPublisherLogAppender(const std::string& topic,
                                                             LogLevel level)
    : LogAppender(level), topic_(topic) {
  // Registered before the topic is created, so the factory is already in place when the topic
  // appears.
  DiagnosisManager::sharedManager()->registerSubscriptionFactory(
      topic_, boost::make_shared<DiagnosisSubscriptionFactory<diagnosis::LogData> >());
  // The topic exists before the first record, so clients can subscribe now.
  logTopic(topic_);
}

DiagnosisPublisherLogAppender::~DiagnosisPublisherLogAppender() {}

const std::string& DiagnosisPublisherLogAppender::topic() const { return topic_; }

void DiagnosisPublisherLogAppender::append_(const boost::shared_ptr<const LogData>& data) {
  const boost::shared_ptr<nubo::message::Topic<diagnosis::LogData> > topic = logTopic(topic_);
  // Checked before the message is built, so an unread topic costs nothing
  // more; publish checks again under the topic's lock.
  if (!topic->hasSubscriptions()) {
    return;
  }
  nubo::message::Message<diagnosis::LogData> message;
  // The stamp is taken here, at publication, from the monotonic clock; it is neither a calendar
  // time nor the moment the record was made.
  message.timestamp = high_resolution_clock::get_time_in_ms();
  message.payload.logSource = data->logSource;
  message.payload.logLevel = data->logLevel;
  message.payload.logMessage = data->stringOfLog;
  topic->publish(message);
}

}}}  // namespace nubo::system::util
