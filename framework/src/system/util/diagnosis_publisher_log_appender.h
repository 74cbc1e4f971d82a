#ifndef NUBO_SYSTEM_UTIL_DIAGNOSIS_PUBLISHER_LOG_APPENDER_H
#define NUBO_SYSTEM_UTIL_DIAGNOSIS_PUBLISHER_LOG_APPENDER_H

#include <string>

#include <boost/shared_ptr.hpp>

#include "system/util/log_appender.h"
#include "system/util/log_data.h"

namespace nubo { namespace system { namespace util {

// A log sink that publishes each accepted record as a diagnosis::LogData
// message on a topic of the "diagnosis" topic manager, so that clients
// subscribed through the diagnosis manager can read the library's log.
// Construction makes the topic subscribable there (registering a subscription
// factory under its name) and creates it. A record costs one topic lookup
// while nobody is subscribed, and is published only when someone is.
//
// The topic and the factory registration outlive the sink. The sink takes no
// lock of its own; the topic serialises publications.
class DiagnosisPublisherLogAppender : public LogAppender {
public:
  DiagnosisPublisherLogAppender(const std::string& topic, LogLevel level);
  ~DiagnosisPublisherLogAppender() override;

  // The name of the topic the sink publishes on.
  const std::string& topic() const;

protected:
  void append_(const boost::shared_ptr<const LogData>& data) override;

private:
  const std::string topic_;
};

}}}  // namespace nubo::system::util

#endif  // NUBO_SYSTEM_UTIL_DIAGNOSIS_PUBLISHER_LOG_APPENDER_H
