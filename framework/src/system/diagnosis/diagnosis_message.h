#ifndef NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_MESSAGE_H
#define NUBO_SYSTEM_DIAGNOSIS_DIAGNOSIS_MESSAGE_H

#include <cstdint>
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "system/message/message.h"
#include "system/message/message_seq_num_range.h"
#include "system/message/subscription_options.h"

// The records of the diagnosis vocabulary: requests and replies of the
// diagnosis command service (subscriptions and their reads), and the snapshot
// and stash bodies exchanged with a robot's diagnosis service. Sequence
// numbers are signed 64-bit; -1 means "none".
namespace nubo { namespace system { namespace util { namespace diagnosis_message {

typedef nubo::message::message_seq_num_range_t SeqNumRange;

struct SubscribeRequest {
  std::string topic;
  nubo::message::SubscriptionOptions options;
};

struct SubscribeResponse {
  int subscriptionId = 0;
};

struct UnsubscribeReqest {
  int subscriptionId = 0;
};

struct ReadRequest {
  int subscriptionId = 0;
  bool readMultipleMessages = false;
  boost::optional<int> timeoutInMs;
};

struct ResumableSubscribeRequest {
  std::string topic;
  nubo::message::SubscriptionOptions options;
  int subscriptionId = -1;
  std::string subscriptionUuidString;
};

struct ResumableSubscribeResponse {
  int subscriptionId = -1;
  std::string subscriptionUuidString;
  bool isResumeSucceed = false;
  nubo::message::SubscriptionOptions serverOptions;
  SeqNumRange serverSeqNumRange;
  std::int64_t serverLatestSeqNum = -1;
  std::int64_t serverLastAckSeqNum = -1;
};

struct ResumableReadRequest {
  int subscriptionId = -1;
  boost::optional<int> timeoutInMs;
  std::int64_t ackSeqNum = -1;
  std::int64_t startSeqNum = -1;
  unsigned int maxReadCount = 0;
};

struct ResumableReadResponseInfo {
  SeqNumRange seqNumRange;        // the messages of this reply
  SeqNumRange serverSeqNumRange;  // what the topic still stores
  std::int64_t serverLatestSeqNum = -1;
  std::int64_t serverLastAckSeqNum = -1;
};

template <class T>
struct ResumableReadResponse : ResumableReadResponseInfo {
  boost::shared_ptr<std::vector<nubo::message::Message<T> > > msg;
};

struct ResumableAckRequest {
  int subscriptionId = -1;
  std::int64_t ackSeqNum = -1;
};

struct ResumableAckResponse {
  SeqNumRange serverSeqNumRange;
  std::int64_t serverLatestSeqNum = -1;
  std::int64_t serverLastAckSeqNum = -1;
};

struct UpdateSnapshotResponse {
  int snapshotId = 0;
};

struct GetSnapshotSizeRequest {
  int snapshotId = 0;
};

struct GetSnapshotSizeResponse {
  unsigned int size = 0;
};

struct ReadSnapshotRequest {
  int snapshotId = 0;
  unsigned int offset = 0;
  unsigned int size = 0;
};

struct ReadSnapshotResponse {
  unsigned int read = 0;
  std::vector<unsigned char> data;
};

struct ReleaseSnapshotRequest {
  int snapshotId = 0;
};

struct CreateStashResponse {
  unsigned int id = 0;
};

struct GetStashSizeResponse {
  unsigned int id = 0;
  unsigned int size = 0;
};

struct ReadStashRequest {
  unsigned int id = 0;
  unsigned int offset = 0;
  unsigned int size = 0;
};

struct ReadStashResponse {
  unsigned int id = 0;
  unsigned int read = 0;
  std::vector<unsigned char> data;
};

struct TriangleLidarModel {
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  double d = 0.0;
  double e = 0.0;
  double f = 0.0;
};

}}}}  // namespace nubo::system::util::diagnosis_message

#endif
