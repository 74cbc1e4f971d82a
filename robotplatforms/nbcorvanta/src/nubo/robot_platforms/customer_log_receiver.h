#ifndef NUBO_ROBOT_PLATFORMS_CUSTOMER_LOG_RECEIVER_H
#define NUBO_ROBOT_PLATFORMS_CUSTOMER_LOG_RECEIVER_H

#include <string>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "nubo/robot_platforms/corvanta_customer_log_provider.h"
#include "nubo/robot_platforms/customer_log_message.h"

namespace nubo { namespace robot_platforms {

class CorvantaCorePlatform;

// How far a receiver has read: the service instance and the last sequence
// number received from it (-1: none).
struct CustomerLogReceiverLastRecvStatus {
  std::string serviceUuid;
  long long lastRecvSeqNum = -1;
};

// Where a receiver resumes: the status a previous receiver reached.
struct CustomerLogReceiverInitArg {
  CustomerLogReceiverLastRecvStatus lastRecvStatus;
};

// Reads the customer log in order over a provider and remembers how far it
// has read, so that each read continues after the last record received.
// Every record it hands out is marked with the source "nb.log.customer".
//
// Where a read starts: an explicit start set by setNextReadStartSeqNum (used
// by one read, also one that throws); otherwise one past the last received
// sequence number, or -1 (the service chooses) when none above 0 was
// received.
//
// The exceptions of the provider pass through; a call that throws changes
// neither the output argument nor the last received status. Reads work also
// before init. One receiver is used by one thread at a time.
class CustomerLogReceiver {
public:
  // InvalidArgumentsException "no customer log provider" for an empty pointer.
  explicit CustomerLogReceiver(boost::shared_ptr<CorvantaCustomerLogProvider> provider);

  // A new receiver over a new provider on the platform's client; an empty
  // pointer, with nothing sent, for a facade that holds no platform.
  static boost::shared_ptr<CustomerLogReceiver> createCustomerLogReceiver(
      CorvantaCorePlatform& platform);

  // Queries the service. A code other than Ok is returned and leaves the
  // receiver uninitialised. Otherwise the receiver adopts the argument's last
  // received status when its uuid is the service's (and not empty), becomes
  // initialised and returns Ok.
  customer_log_message::ResultCode init(const CustomerLogReceiverInitArg& arg);
  customer_log_message::ResultCode queryServerStatus(customer_log_message::ServerStatus& status);

  // The next read starts at `seqNum` (replacing an earlier choice).
  void setNextReadStartSeqNum(long long seqNum);
  // The next read starts where the receiver would choose.
  void resetNextReadStartSeqNum();

  // Reads up to `maxCount` records into `result` and returns the service's
  // code. The records are marked and, when the result's range ends at 1 or
  // more, the last received status moves to that end, whatever the code.
  customer_log_message::ResultCode recvLogs(customer_log_message::ReadResult& result,
                                            unsigned int maxCount);

  bool isInitialized() const { return initialized_; }
  const CustomerLogReceiverLastRecvStatus& getLastRecvStatus() const { return lastRecvStatus_; }

private:
  long long resolveReadStartSeqNum_();
  void processLogsAfterReceived_(customer_log_message::ReadResult& result) const;

  boost::shared_ptr<CorvantaCustomerLogProvider> provider_;
  bool initialized_;
  CustomerLogReceiverLastRecvStatus lastRecvStatus_;
  boost::optional<long long> nextReadStartSeqNum_;
};

}}  // namespace nubo::robot_platforms

#endif
