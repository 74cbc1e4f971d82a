#include "nubo/robot_platforms/customer_log_message.h"

#include <stdexcept>

#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/json_helpers.h"

namespace clm = nubo::robot_platforms::customer_log_message;

namespace nubo { namespace robot_platforms { namespace customer_log_response {

namespace {

Json::Value resultCodeName(customer_log_message::ResultCode code) {
  return nubo::system::serialization::json::Serializer<customer_log_message::ResultCode>::serialize(
      code);
}

}  // namespace

void error(const std::string& code, const std::string& message, Json::Value& out) {
  out = Json::Value(Json::objectValue);
  out["result"] = "error";
  Json::Value& error = out["error"];
  error["code"] = code;
  error["message"] = message;
}

void response(customer_log_message::ResultCode code, Json::Value& body, Json::Value& out) {
  Json::Value name = resultCodeName(code);
  out = Json::Value(Json::objectValue);
  out["result"] = "success";
  out["resultCode"].swap(name);
  Json::Value& slot = out["response"];
  slot.swap(body);
  body = Json::Value();
}

void response(customer_log_message::ResultCode code, Json::Value& out) {
  Json::Value name = resultCodeName(code);
  out = Json::Value(Json::objectValue);
  out["result"] = "success";
  out["resultCode"].swap(name);
}

}}}  // namespace nubo::robot_platforms::customer_log_response

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

struct CodeName {
  clm::ResultCode code;
  const char* name;
};

const CodeName kCodeNames[] = {{clm::ResultCodeUnknown, "Unknown"},
                               {clm::ResultCodeOk, "Ok"},
                               {clm::ResultCodeFailed, "Failed"},
                               {clm::ResultCodeServiceNotFound, "ServiceNotFound"},
                               {clm::ResultCodeServiceStopping, "ServiceStopping"},
                               {clm::ResultCodeCommandNotFound, "CommandNotFound"}};

void readBase(const Json::Value& value, clm::ReadResultBase& out) {
  out.serverStatus = Serializer<clm::ServerStatus>::deserialize(member(value, "serverStatus"));
  out.seqNumRange =
      Serializer<nubo::message::message_seq_num_range_t>::deserialize(member(value, "seqNumRange"));
}

Json::Value writeBase(const clm::ReadResultBase& base) {
  Json::Value out(Json::objectValue);
  out["serverStatus"] = Serializer<clm::ServerStatus>::serialize(base.serverStatus);
  out["seqNumRange"] =
      Serializer<nubo::message::message_seq_num_range_t>::serialize(base.seqNumRange);
  return out;
}

template <class Record>
Json::Value writeLogs(const std::vector<Record>& logs) {
  Json::Value out(Json::arrayValue);
  for (const Record& record : logs) {
    out.append(Serializer<Record>::serialize(record));
  }
  return out;
}

template <class Record>
std::vector<Record> readLogs(const Json::Value& logs) {
  std::vector<Record> out;
  if (logs.isNull()) return out;
  if (!logs.isArray()) throw std::runtime_error("logs is not an array");
  out.reserve(logs.size());
  for (const Json::Value& record : logs) {
    out.push_back(Serializer<Record>::deserialize(record));
  }
  return out;
}

}  // namespace

Json::Value Serializer<clm::ResultCode>::serialize(clm::ResultCode code) {
  for (const CodeName& entry : kCodeNames) {
    if (entry.code == code) return Json::Value(entry.name);
  }
  throw std::runtime_error("invalid ResultCode");
}

clm::ResultCode Serializer<clm::ResultCode>::deserialize(const Json::Value& value) {
  if (!value.isString()) return clm::ResultCodeUnknown;
  const std::string name = value.asString();
  for (const CodeName& entry : kCodeNames) {
    if (name == entry.name) return entry.code;
  }
  return clm::ResultCodeUnknown;
}

Json::Value Serializer<clm::ReadRequest>::serialize(const clm::ReadRequest& request) {
  Json::Value out(Json::objectValue);
  out["startSeqNum"] = int64ToJsonStringValue(request.startSeqNum);
  out["maxCntToRead"] = Json::Value(request.maxCntToRead);
  return out;
}

clm::ReadRequest Serializer<clm::ReadRequest>::deserialize(const Json::Value& value) {
  clm::ReadRequest request;
  request.startSeqNum = jsonStringValueToInt64(member(value, "startSeqNum"));
  request.maxCntToRead = toUInt(member(value, "maxCntToRead"));
  return request;
}

Json::Value Serializer<clm::ServerStatus>::serialize(const clm::ServerStatus& status) {
  Json::Value out(Json::objectValue);
  out["serviceUuid"] = Json::Value(status.serviceUuid);
  out["latestSeqNum"] = int64ToJsonStringValue(status.latestSeqNum);
  out["seqNumRange"] =
      Serializer<nubo::message::message_seq_num_range_t>::serialize(status.seqNumRange);
  return out;
}

clm::ServerStatus Serializer<clm::ServerStatus>::deserialize(const Json::Value& value) {
  clm::ServerStatus status;
  status.serviceUuid = toString(member(value, "serviceUuid"));
  status.latestSeqNum = jsonStringValueToInt64(member(value, "latestSeqNum"));
  status.seqNumRange =
      Serializer<nubo::message::message_seq_num_range_t>::deserialize(member(value, "seqNumRange"));
  return status;
}

Json::Value Serializer<clm::ReadResultBase>::serialize(const clm::ReadResultBase& result) {
  return writeBase(result);
}

clm::ReadResultBase Serializer<clm::ReadResultBase>::deserialize(const Json::Value& value) {
  clm::ReadResultBase result;
  readBase(value, result);
  return result;
}

Json::Value Serializer<clm::ReadResult>::serialize(const clm::ReadResult& result) {
  Json::Value out = writeBase(result);
  out["logs"] = writeLogs(result.logs);
  return out;
}

clm::ReadResult Serializer<clm::ReadResult>::deserialize(const Json::Value& value) {
  clm::ReadResult result;
  readBase(value, result);
  result.logs = readLogs<boost::shared_ptr<nubo::system::util::LogData> >(member(value, "logs"));
  return result;
}

Json::Value Serializer<clm::ImmutableReadResult>::serialize(
    const clm::ImmutableReadResult& result) {
  Json::Value out = writeBase(result);
  out["logs"] = writeLogs(result.logs);
  return out;
}

clm::ImmutableReadResult Serializer<clm::ImmutableReadResult>::deserialize(
    const Json::Value& value) {
  clm::ImmutableReadResult result;
  readBase(value, result);
  result.logs =
      readLogs<boost::shared_ptr<const nubo::system::util::LogData> >(member(value, "logs"));
  return result;
}

}}}}  // namespace nubo::system::serialization::json
