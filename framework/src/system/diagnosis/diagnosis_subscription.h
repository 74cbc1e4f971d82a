#ifndef NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_SUBSCRIPTION_H
#define NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_SUBSCRIPTION_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "system/diagnosis/diagnosis_log_data_json.h"
#include "system/diagnosis/diagnosis_message.h"
#include "system/diagnosis/diagnosis_message_json.h"
#include "system/diagnosis/diagnosis_response.h"
#include "system/diagnosis/message_list_json.h"
#include "system/message/subscription.h"
#include "system/message/subscription_options.h"
#include "system/message/topic.h"
#include "system/message/topic_manager.h"

namespace nubo { namespace system { namespace util {

// The diagnosis manager's view of one subscription, whatever its payload type.
class IDiagnosisSubscription {
public:
  virtual ~IDiagnosisSubscription() {}
  // The reply of "subscription/read": one message, or every available one.
  virtual Json::Value read(bool readAll, int timeoutInMs) = 0;
  virtual boost::shared_ptr<const std::string> getUuidStringPtr() const = 0;
  virtual void getSubscriptionOptions(nubo::message::SubscriptionOptions& options) const = 0;
  virtual std::int64_t getLastAckSeqNum() const = 0;
  // Writes the reply of "subscription/resumableRead" into `reply`.
  virtual void resumableRead(const diagnosis_message::ResumableReadRequest& request,
                             int timeoutInMs, Json::Value& reply) = 0;
  // Applies the acknowledgement, refreshes the idle time and reports the
  // topic's stored range and last number. Returns the last acknowledged
  // number, or -1 (outputs untouched) for a detached or non-resumable
  // subscription.
  virtual std::int64_t resumableUpdateAck(std::int64_t ackSeqNum,
                                          nubo::message::message_seq_num_range_t* range,
                                          std::int64_t* latestSeqNum) = 0;
  virtual void resumableAck(const diagnosis_message::ResumableAckRequest& request,
                            diagnosis_message::ResumableAckResponse& response) = 0;
  // Has `listener` called once when the subscription's topic retires it as
  // idle (on the publishing thread, with no lock held); false when it is
  // retired already. A subscription that no topic retires keeps nothing.
  virtual bool notifyWhenRetired(const boost::function<void()>& listener) {
    (void)listener;
    return true;
  }
};

template <class T>
class DiagnosisSubscription : public IDiagnosisSubscription {
public:
  typedef nubo::message::Subscription<T> subscription_t;
  typedef nubo::message::Message<T> message_t;

  explicit DiagnosisSubscription(subscription_t&& subscription)
      : subscription_(std::move(subscription)) {}

  Json::Value read(bool readAll, int timeoutInMs) override {
    std::vector<message_t> delivered;
    {
      typename subscription_t::Lock lock(subscription_);
      if (lock.topic() != nullptr &&
          lock.options().qos != nubo::message::SubscriptionQosResumableMode) {
        readOnce_(lock, readAll, delivered);
        if (delivered.empty() && timeoutInMs != 0) {
          lock.waitForPublication(timeoutInMs);
          if (lock.topic() != nullptr) readOnce_(lock, readAll, delivered);
        }
      }
    }
    return diagnosis_response::ok(
        nubo::system::serialization::json::Serializer<std::vector<message_t> >::serialize(
            delivered));
  }

  boost::shared_ptr<const std::string> getUuidStringPtr() const override {
    return subscription_.uuidStringPtr();
  }

  void getSubscriptionOptions(nubo::message::SubscriptionOptions& options) const override {
    options = subscription_.options();
  }

  std::int64_t getLastAckSeqNum() const override { return subscription_.lastAckSeqNum(); }

  void resumableRead(const diagnosis_message::ResumableReadRequest& request, int timeoutInMs,
                     Json::Value& reply) override {
    diagnosis_message::ResumableReadResponse<T> response;
    {
      typename subscription_t::Lock lock(subscription_);
      if (lock.topic() != nullptr &&
          lock.options().qos == nubo::message::SubscriptionQosResumableMode) {
        response = lock.topic()->resumableRead_(&subscription_, request.ackSeqNum,
                                                request.startSeqNum, request.maxReadCount);
        if ((!response.msg || response.msg->empty()) && timeoutInMs != 0) {
          lock.waitForPublication(timeoutInMs);
          // The acknowledgement was applied by the first call and changes
          // nothing the second time.
          if (lock.topic() != nullptr) {
            response = lock.topic()->resumableRead_(&subscription_, request.ackSeqNum,
                                                    request.startSeqNum, request.maxReadCount);
          }
        }
      }
    }
    reply = diagnosis_response::ok(response);
  }

  std::int64_t resumableUpdateAck(std::int64_t ackSeqNum,
                                  nubo::message::message_seq_num_range_t* range,
                                  std::int64_t* latestSeqNum) override {
    typename subscription_t::Lock lock(subscription_);
    nubo::message::Topic<T>* topic = lock.topic();
    if (topic == nullptr || lock.options().qos != nubo::message::SubscriptionQosResumableMode)
      return -1;
    const std::int64_t lastAck = topic->acknowledge_(&subscription_, ackSeqNum);
    topic->touch_(&subscription_);
    if (range != nullptr) *range = topic->storedSeqNumRange_();
    if (latestSeqNum != nullptr) *latestSeqNum = topic->latestSeqNum_();
    return lastAck;
  }

  void resumableAck(const diagnosis_message::ResumableAckRequest& request,
                    diagnosis_message::ResumableAckResponse& response) override {
    response.serverLastAckSeqNum = resumableUpdateAck(
        request.ackSeqNum, &response.serverSeqNumRange, &response.serverLatestSeqNum);
  }

  bool notifyWhenRetired(const boost::function<void()>& listener) override {
    return subscription_.notifyWhenRetired(listener);
  }

private:
  void readOnce_(typename subscription_t::Lock& lock, bool readAll, std::vector<message_t>& out) {
    if (readAll) {
      lock.topic()->readAll_(&subscription_, out);
    } else {
      message_t message;
      if (lock.topic()->read_(&subscription_, message)) out.push_back(message);
    }
  }

  subscription_t subscription_;
};

// Makes the subscriptions of one topic name; fixes the topic's payload type.
class IDiagnosisSubscriptionFactory {
public:
  virtual ~IDiagnosisSubscriptionFactory() {}
  virtual boost::shared_ptr<IDiagnosisSubscription> subscribe(
      const std::string& topic, const nubo::message::SubscriptionOptions& options,
      nubo::message::TopicManager& topicManager) = 0;
};

template <class T>
class DiagnosisSubscriptionFactory : public IDiagnosisSubscriptionFactory {
public:
  // Subscribes to the topic of payload type T, creating the topic when it
  // does not exist yet (a client may subscribe before the first publication).
  boost::shared_ptr<IDiagnosisSubscription> subscribe(
      const std::string& topic, const nubo::message::SubscriptionOptions& options,
      nubo::message::TopicManager& topicManager) override {
    boost::shared_ptr<nubo::message::Topic<T> > t = topicManager.getOrCreateTopic<T>(topic);
    return boost::make_shared<DiagnosisSubscription<T> >(t->subscribe(options));
  }
};

}}}  // namespace nubo::system::util

#endif
