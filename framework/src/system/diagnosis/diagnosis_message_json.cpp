#include "system/diagnosis/diagnosis_message_json.h"

#include <cstdint>
#include <vector>

#include "system/serialization/json/json_builders.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace dm = nubo::system::util::diagnosis_message;

namespace {

typedef nubo::message::SubscriptionOptions Options;
typedef nubo::message::message_seq_num_range_t Range;
typedef std::vector<unsigned char> Bytes;

Json::Value text64(std::int64_t value) {
  return int64ToJsonStringValue(static_cast<long long>(value));
}
std::int64_t readText64(const Json::Value& object, const char* key) {
  return static_cast<std::int64_t>(jsonStringValueToInt64(member(object, key)));
}

// An optional "timeoutInMs": taken only when the member holds a JSON integer.
void readOptionalTimeout(const Json::Value& object, boost::optional<int>& timeout) {
  if (!hasMember(object, "timeoutInMs")) return;
  const Json::Value& value = member(object, "timeoutInMs");
  if (value.type() == Json::intValue || value.type() == Json::uintValue) timeout = toInt(value);
}

}  // namespace

// ---- subscriptions ----

Json::Value Serializer<dm::SubscribeRequest>::serialize(const dm::SubscribeRequest& value) {
  Json::Value out;
  out["topic"] = value.topic;
  out["options"] = Serializer<Options>::serialize(value.options);
  return out;
}
dm::SubscribeRequest Serializer<dm::SubscribeRequest>::deserialize(const Json::Value& value) {
  dm::SubscribeRequest out;
  out.topic = toString(member(value, "topic"));
  out.options = Serializer<Options>::deserialize(member(value, "options"));
  return out;
}

Json::Value Serializer<dm::SubscribeResponse>::serialize(const dm::SubscribeResponse& value) {
  Json::Value out;
  out["subscriptionId"] = value.subscriptionId;
  return out;
}
dm::SubscribeResponse Serializer<dm::SubscribeResponse>::deserialize(const Json::Value& value) {
  dm::SubscribeResponse out;
  out.subscriptionId = toInt(member(value, "subscriptionId"));
  return out;
}

Json::Value Serializer<dm::UnsubscribeReqest>::serialize(const dm::UnsubscribeReqest& value) {
  Json::Value out;
  out["subscriptionId"] = value.subscriptionId;
  return out;
}
dm::UnsubscribeReqest Serializer<dm::UnsubscribeReqest>::deserialize(const Json::Value& value) {
  dm::UnsubscribeReqest out;
  out.subscriptionId = toInt(member(value, "subscriptionId"));
  return out;
}

Json::Value Serializer<dm::ReadRequest>::serialize(const dm::ReadRequest& value) {
  Json::Value out;
  out["subscriptionId"] = value.subscriptionId;
  out["readMultipleMessages"] = value.readMultipleMessages;
  if (value.timeoutInMs) out["timeoutInMs"] = *value.timeoutInMs;
  return out;
}
dm::ReadRequest Serializer<dm::ReadRequest>::deserialize(const Json::Value& value) {
  dm::ReadRequest out;
  out.subscriptionId = toInt(member(value, "subscriptionId"));
  out.readMultipleMessages = toBool(member(value, "readMultipleMessages"));
  readOptionalTimeout(value, out.timeoutInMs);
  return out;
}

Json::Value Serializer<dm::ResumableSubscribeRequest>::serialize(
    const dm::ResumableSubscribeRequest& value) {
  Json::Value out;
  out["topic"] = value.topic;
  out["options"] = Serializer<Options>::serialize(value.options);
  out["subscriptionId"] = value.subscriptionId;
  out["subscriptionUuidString"] = value.subscriptionUuidString;
  return out;
}
dm::ResumableSubscribeRequest Serializer<dm::ResumableSubscribeRequest>::deserialize(
    const Json::Value& value) {
  dm::ResumableSubscribeRequest out;
  out.topic = toString(member(value, "topic"));
  out.options = Serializer<Options>::deserialize(member(value, "options"));
  out.subscriptionId = toInt(member(value, "subscriptionId"));
  out.subscriptionUuidString = toString(member(value, "subscriptionUuidString"));
  return out;
}

Json::Value Serializer<dm::ResumableSubscribeResponse>::serialize(
    const dm::ResumableSubscribeResponse& value) {
  Json::Value out;
  out["subscriptionId"] = value.subscriptionId;
  out["subscriptionUuidString"] = value.subscriptionUuidString;
  out["isResumeSucceed"] = value.isResumeSucceed;
  out["serverOptions"] = Serializer<Options>::serialize(value.serverOptions);
  out["serverSeqNumRange"] = Serializer<Range>::serialize(value.serverSeqNumRange);
  out["serverLatestSeqNum"] = text64(value.serverLatestSeqNum);
  out["serverLastAckSeqNum"] = text64(value.serverLastAckSeqNum);
  return out;
}
dm::ResumableSubscribeResponse Serializer<dm::ResumableSubscribeResponse>::deserialize(
    const Json::Value& value) {
  dm::ResumableSubscribeResponse out;
  out.subscriptionId = toInt(member(value, "subscriptionId"));
  out.subscriptionUuidString = toString(member(value, "subscriptionUuidString"));
  out.isResumeSucceed = toBool(member(value, "isResumeSucceed"));
  out.serverOptions = Serializer<Options>::deserialize(member(value, "serverOptions"));
  out.serverSeqNumRange = Serializer<Range>::deserialize(member(value, "serverSeqNumRange"));
  out.serverLatestSeqNum = readText64(value, "serverLatestSeqNum");
  out.serverLastAckSeqNum = readText64(value, "serverLastAckSeqNum");
  return out;
}

Json::Value Serializer<dm::ResumableReadRequest>::serialize(const dm::ResumableReadRequest& value) {
  Json::Value out;
  out["subscriptionId"] = value.subscriptionId;
  if (value.timeoutInMs) out["timeoutInMs"] = *value.timeoutInMs;
  out["ackSeqNum"] = text64(value.ackSeqNum);
  out["startSeqNum"] = text64(value.startSeqNum);
  out["maxReadCount"] = unsignedValue(value.maxReadCount);
  return out;
}
dm::ResumableReadRequest Serializer<dm::ResumableReadRequest>::deserialize(
    const Json::Value& value) {
  dm::ResumableReadRequest out;
  out.subscriptionId = toInt(member(value, "subscriptionId"));
  readOptionalTimeout(value, out.timeoutInMs);
  out.ackSeqNum = readText64(value, "ackSeqNum");
  out.startSeqNum = readText64(value, "startSeqNum");
  out.maxReadCount = toUInt(member(value, "maxReadCount"));
  return out;
}

Json::Value Serializer<dm::ResumableReadResponseInfo>::serialize(
    const dm::ResumableReadResponseInfo& value) {
  Json::Value out;
  out["seqNumRange"] = Serializer<Range>::serialize(value.seqNumRange);
  out["serverSeqNumRange"] = Serializer<Range>::serialize(value.serverSeqNumRange);
  out["serverLatestSeqNum"] = text64(value.serverLatestSeqNum);
  out["serverLastAckSeqNum"] = text64(value.serverLastAckSeqNum);
  return out;
}
dm::ResumableReadResponseInfo Serializer<dm::ResumableReadResponseInfo>::deserialize(
    const Json::Value& value) {
  dm::ResumableReadResponseInfo out;
  out.seqNumRange = Serializer<Range>::deserialize(member(value, "seqNumRange"));
  out.serverSeqNumRange = Serializer<Range>::deserialize(member(value, "serverSeqNumRange"));
  out.serverLatestSeqNum = readText64(value, "serverLatestSeqNum");
  out.serverLastAckSeqNum = readText64(value, "serverLastAckSeqNum");
  return out;
}

Json::Value Serializer<dm::ResumableAckRequest>::serialize(const dm::ResumableAckRequest& value) {
  Json::Value out;
  out["subscriptionId"] = value.subscriptionId;
  out["ackSeqNum"] = text64(value.ackSeqNum);
  return out;
}
dm::ResumableAckRequest Serializer<dm::ResumableAckRequest>::deserialize(const Json::Value& value) {
  dm::ResumableAckRequest out;
  out.subscriptionId = toInt(member(value, "subscriptionId"));
  out.ackSeqNum = readText64(value, "ackSeqNum");
  return out;
}

Json::Value Serializer<dm::ResumableAckResponse>::serialize(const dm::ResumableAckResponse& value) {
  Json::Value out;
  out["serverSeqNumRange"] = Serializer<Range>::serialize(value.serverSeqNumRange);
  out["serverLatestSeqNum"] = text64(value.serverLatestSeqNum);
  out["serverLastAckSeqNum"] = text64(value.serverLastAckSeqNum);
  return out;
}
dm::ResumableAckResponse Serializer<dm::ResumableAckResponse>::deserialize(
    const Json::Value& value) {
  dm::ResumableAckResponse out;
  out.serverSeqNumRange = Serializer<Range>::deserialize(member(value, "serverSeqNumRange"));
  out.serverLatestSeqNum = readText64(value, "serverLatestSeqNum");
  out.serverLastAckSeqNum = readText64(value, "serverLastAckSeqNum");
  return out;
}

// ---- snapshots and stashes ----

Json::Value Serializer<dm::UpdateSnapshotResponse>::serialize(
    const dm::UpdateSnapshotResponse& value) {
  Json::Value out;
  out["snapshotId"] = value.snapshotId;
  return out;
}
dm::UpdateSnapshotResponse Serializer<dm::UpdateSnapshotResponse>::deserialize(
    const Json::Value& value) {
  dm::UpdateSnapshotResponse out;
  out.snapshotId = toInt(member(value, "snapshotId"));
  return out;
}

Json::Value Serializer<dm::GetSnapshotSizeRequest>::serialize(
    const dm::GetSnapshotSizeRequest& value) {
  Json::Value out;
  out["snapshotId"] = value.snapshotId;
  return out;
}
dm::GetSnapshotSizeRequest Serializer<dm::GetSnapshotSizeRequest>::deserialize(
    const Json::Value& value) {
  dm::GetSnapshotSizeRequest out;
  out.snapshotId = toInt(member(value, "snapshotId"));
  return out;
}

Json::Value Serializer<dm::GetSnapshotSizeResponse>::serialize(
    const dm::GetSnapshotSizeResponse& value) {
  Json::Value out;
  out["size"] = unsignedValue(value.size);
  return out;
}
dm::GetSnapshotSizeResponse Serializer<dm::GetSnapshotSizeResponse>::deserialize(
    const Json::Value& value) {
  dm::GetSnapshotSizeResponse out;
  out.size = toUInt(member(value, "size"));
  return out;
}

Json::Value Serializer<dm::ReadSnapshotRequest>::serialize(const dm::ReadSnapshotRequest& value) {
  Json::Value out;
  out["snapshotId"] = value.snapshotId;
  out["offset"] = unsignedValue(value.offset);
  out["size"] = unsignedValue(value.size);
  return out;
}
dm::ReadSnapshotRequest Serializer<dm::ReadSnapshotRequest>::deserialize(const Json::Value& value) {
  dm::ReadSnapshotRequest out;
  out.snapshotId = toInt(member(value, "snapshotId"));
  out.offset = toUInt(member(value, "offset"));
  out.size = toUInt(member(value, "size"));
  return out;
}

Json::Value Serializer<dm::ReadSnapshotResponse>::serialize(const dm::ReadSnapshotResponse& value) {
  Json::Value out;
  out["read"] = unsignedValue(value.read);
  out["data"] = Serializer<Bytes>::serialize(value.data);
  return out;
}
dm::ReadSnapshotResponse Serializer<dm::ReadSnapshotResponse>::deserialize(
    const Json::Value& value) {
  dm::ReadSnapshotResponse out;
  out.read = toUInt(member(value, "read"));
  out.data = Serializer<Bytes>::deserialize(member(value, "data"));
  return out;
}

Json::Value Serializer<dm::ReleaseSnapshotRequest>::serialize(
    const dm::ReleaseSnapshotRequest& value) {
  Json::Value out;
  out["snapshotId"] = value.snapshotId;
  return out;
}
dm::ReleaseSnapshotRequest Serializer<dm::ReleaseSnapshotRequest>::deserialize(
    const Json::Value& value) {
  dm::ReleaseSnapshotRequest out;
  out.snapshotId = toInt(member(value, "snapshotId"));
  return out;
}

Json::Value Serializer<dm::CreateStashResponse>::serialize(const dm::CreateStashResponse& value) {
  Json::Value out;
  out["id"] = unsignedValue(value.id);
  return out;
}
dm::CreateStashResponse Serializer<dm::CreateStashResponse>::deserialize(const Json::Value& value) {
  dm::CreateStashResponse out;
  out.id = toUInt(member(value, "id"));
  return out;
}

Json::Value Serializer<dm::GetStashSizeResponse>::serialize(const dm::GetStashSizeResponse& value) {
  Json::Value out;
  out["id"] = unsignedValue(value.id);
  out["size"] = unsignedValue(value.size);
  return out;
}
dm::GetStashSizeResponse Serializer<dm::GetStashSizeResponse>::deserialize(
    const Json::Value& value) {
  dm::GetStashSizeResponse out;
  out.id = toUInt(member(value, "id"));
  out.size = toUInt(member(value, "size"));
  return out;
}

Json::Value Serializer<dm::ReadStashRequest>::serialize(const dm::ReadStashRequest& value) {
  Json::Value out;
  out["id"] = unsignedValue(value.id);
  out["offset"] = unsignedValue(value.offset);
  out["size"] = unsignedValue(value.size);
  return out;
}
dm::ReadStashRequest Serializer<dm::ReadStashRequest>::deserialize(const Json::Value& value) {
  dm::ReadStashRequest out;
  out.id = toUInt(member(value, "id"));
  out.offset = toUInt(member(value, "offset"));
  out.size = toUInt(member(value, "size"));
  return out;
}

Json::Value Serializer<dm::ReadStashResponse>::serialize(const dm::ReadStashResponse& value) {
  Json::Value out;
  out["id"] = unsignedValue(value.id);
  out["read"] = unsignedValue(value.read);
  out["data"] = Serializer<Bytes>::serialize(value.data);
  return out;
}
dm::ReadStashResponse Serializer<dm::ReadStashResponse>::deserialize(const Json::Value& value) {
  dm::ReadStashResponse out;
  out.id = toUInt(member(value, "id"));
  out.read = toUInt(member(value, "read"));
  out.data = Serializer<Bytes>::deserialize(member(value, "data"));
  return out;
}

Json::Value Serializer<dm::TriangleLidarModel>::serialize(const dm::TriangleLidarModel& value) {
  Json::Value out;
  out["a"] = value.a;
  out["b"] = value.b;
  out["c"] = value.c;
  out["d"] = value.d;
  out["e"] = value.e;
  out["f"] = value.f;
  return out;
}
dm::TriangleLidarModel Serializer<dm::TriangleLidarModel>::deserialize(const Json::Value& value) {
  dm::TriangleLidarModel out;
  out.a = toDouble(member(value, "a"));
  out.b = toDouble(member(value, "b"));
  out.c = toDouble(member(value, "c"));
  out.d = toDouble(member(value, "d"));
  out.e = toDouble(member(value, "e"));
  out.f = toDouble(member(value, "f"));
  return out;
}

}}}}  // namespace nubo::system::serialization::json
