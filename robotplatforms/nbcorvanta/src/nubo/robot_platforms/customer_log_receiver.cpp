/*
 * Walks the customer log through the provider and keeps a position, so that successive reads need
 * no numbers from the caller. A read first settles its start, then asks the provider, marks the
 * records and moves the position last, so an exception from the provider leaves the position
 * alone. Initialising can carry over the position of an earlier receiver.
 */
#include "nubo/robot_platforms/customer_log_receiver.h"

#include <limits>
#include <utility>

#include "core/exceptions.h"

namespace nubo { namespace robot_platforms {

namespace clm = customer_log_message;

namespace {

const char* const kCustomerLogSource = "nb.log.customer";

}  // namespace

CustomerLogReceiver::CustomerLogReceiver(boost::shared_ptr<CorvantaCustomerLogProvider> provider)
    : provider_(std::move(provider)), initialized_(false) {
  // A receiver over no provider would fail on its first read, far from the
  // mistake: refuse it here.
  if (!provider_) {
    InvalidArgumentsException error("no customer log provider");
    error.Init(__FILE__, __func__, __LINE__);
    throw error;
  }
}

clm::ResultCode CustomerLogReceiver::init(const CustomerLogReceiverInitArg& arg) {
  // Cleared before the query, so a repeated init that fails or throws also ends uninitialised.
  initialized_ = false;
  clm::ServerStatus status;
  const clm::ResultCode code = provider_->queryServerStatus(status);
  if (code != clm::ResultCodeOk) {
    return code;
  }
  const CustomerLogReceiverLastRecvStatus& resumed = arg.lastRecvStatus;
  // A position counts only for the service instance it came from; with another uuid the receiver
  // keeps the one it has, -1 when new.
  if (!resumed.serviceUuid.empty() && resumed.serviceUuid == status.serviceUuid) {
    lastRecvStatus_ = resumed;
  }
  initialized_ = true;
  return clm::ResultCodeOk;
}

clm::ResultCode CustomerLogReceiver::queryServerStatus(clm::ServerStatus& status) {
  return provider_->queryServerStatus(status);
}

void CustomerLogReceiver::setNextReadStartSeqNum(long long seqNum) {
  nextReadStartSeqNum_ = seqNum;
}

void CustomerLogReceiver::resetNextReadStartSeqNum() { nextReadStartSeqNum_ = boost::none; }

long long CustomerLogReceiver::resolveReadStartSeqNum_() {
  if (nextReadStartSeqNum_) {
    const long long start = *nextReadStartSeqNum_;
    nextReadStartSeqNum_ = boost::none;
    return start;
  }
  const long long last = lastRecvStatus_.lastRecvSeqNum;
  // A last number of 41 gives a start of 42, while 0 and -1 both give -1.
  if (last < 1) {
    return -1;
  }
  // The service's numbers may reach the top of the range; there is nothing
  // past it to ask for.
  return last == std::numeric_limits<long long>::max() ? last : last + 1;
}

void CustomerLogReceiver::processLogsAfterReceived_(clm::ReadResult& result) const {
  for (const boost::shared_ptr<nubo::system::util::LogData>& record : result.logs) {
    if (record) {
      record->logSource = kCustomerLogSource;
    }
  }
}

clm::ResultCode CustomerLogReceiver::recvLogs(clm::ReadResult& result, unsigned int maxCount) {
  const long long start = resolveReadStartSeqNum_();
  const clm::ResultCode code = provider_->readLogs(start, result, maxCount);
  processLogsAfterReceived_(result);
  // The default range (-1, -1) leaves the position as it is. After an explicit start it can also
  // move back: from 50, a read returning 10 to 19 makes the next one start at 20.
  if (result.seqNumRange.last >= 1) {
    lastRecvStatus_.serviceUuid = result.serverStatus.serviceUuid;
    lastRecvStatus_.lastRecvSeqNum = result.seqNumRange.last;
  }
  return code;
}

}}  // namespace nubo::robot_platforms
