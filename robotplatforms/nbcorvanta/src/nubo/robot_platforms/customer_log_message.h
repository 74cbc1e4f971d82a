#ifndef NUBO_ROBOT_PLATFORMS_CUSTOMER_LOG_MESSAGE_H
#define NUBO_ROBOT_PLATFORMS_CUSTOMER_LOG_MESSAGE_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "system/message/message_seq_num_range.h"
#include "system/serialization/json/serializer.h"
#include "system/util/log_data.h"

// The messages of the controller's customer-log service: a numbered sequence
// of log records that an application reads out in order.
namespace nubo { namespace robot_platforms { namespace customer_log_message {

// The outcome of a service request; travels as its name ("Unknown", "Ok",
// "Failed", "ServiceNotFound", "ServiceStopping", "CommandNotFound").
enum ResultCode : int {
  ResultCodeUnknown = -1,
  ResultCodeOk = 0,
  ResultCodeFailed = 1,
  ResultCodeServiceNotFound = 2,
  ResultCodeServiceStopping = 3,
  ResultCodeCommandNotFound = 4
};

// Asks for up to maxCntToRead records from startSeqNum on (-1: the service
// chooses).
struct ReadRequest {
  long long startSeqNum = -1;
  unsigned int maxCntToRead = 0;
};

// Which service instance answers and which records it holds.
struct ServerStatus {
  std::string serviceUuid;
  long long latestSeqNum = -1;
  nubo::message::message_seq_num_range_t seqNumRange;  // (-1, -1) by default
};

// A read's status and the range of the records it returned.
struct ReadResultBase {
  ServerStatus serverStatus;
  nubo::message::message_seq_num_range_t seqNumRange;  // (-1, -1) by default
};

// The records of a read, in service order.
struct ReadResult : ReadResultBase {
  std::vector<boost::shared_ptr<nubo::system::util::LogData> > logs;
};

// The same records, shared as constant.
struct ImmutableReadResult : ReadResultBase {
  std::vector<boost::shared_ptr<const nubo::system::util::LogData> > logs;
};

}}}  // namespace nubo::robot_platforms::customer_log_message

// The service side of the envelope (see service_envelope.h). Each builder
// first replaces `out` by an empty object.
namespace nubo { namespace robot_platforms { namespace customer_log_response {

// {"result": "error", "error": {"code": code, "message": message}}
void error(const std::string& code, const std::string& message, Json::Value& out);
// {"result": "success", "resultCode": name, "response": body}; the body is
// moved into `out`, leaving the caller's value null.
void response(customer_log_message::ResultCode code, Json::Value& body, Json::Value& out);
// {"result": "success", "resultCode": name}
void response(customer_log_message::ResultCode code, Json::Value& out);

}}}  // namespace nubo::robot_platforms::customer_log_response

// JSON forms. 64-bit numbers travel as strings of decimal digits. Reading
// starts from the default value and reads every member: a missing text is
// empty, a missing 64-bit number 0, a missing range (0, 0), missing "logs" no
// records. A 64-bit member whose text is not a number throws
// boost::bad_lexical_cast; a member of the wrong kind std::runtime_error.
namespace nubo { namespace system { namespace serialization { namespace json {

// The name of the code. Writing a value without a name throws
// std::runtime_error "invalid ResultCode"; reading anything but one of the
// names (also another case or a non-text) gives ResultCodeUnknown.
template <>
struct Serializer<nubo::robot_platforms::customer_log_message::ResultCode> {
  static Json::Value serialize(nubo::robot_platforms::customer_log_message::ResultCode code);
  static nubo::robot_platforms::customer_log_message::ResultCode deserialize(
      const Json::Value& value);
};

// {"startSeqNum": 64-bit text, "maxCntToRead": unsigned number}
template <>
struct Serializer<nubo::robot_platforms::customer_log_message::ReadRequest> {
  static Json::Value serialize(const nubo::robot_platforms::customer_log_message::ReadRequest& r);
  static nubo::robot_platforms::customer_log_message::ReadRequest deserialize(
      const Json::Value& value);
};

// {"serviceUuid": text, "latestSeqNum": 64-bit text, "seqNumRange": range}
template <>
struct Serializer<nubo::robot_platforms::customer_log_message::ServerStatus> {
  static Json::Value serialize(const nubo::robot_platforms::customer_log_message::ServerStatus& s);
  static nubo::robot_platforms::customer_log_message::ServerStatus deserialize(
      const Json::Value& value);
};

// {"serverStatus": status, "seqNumRange": range}
template <>
struct Serializer<nubo::robot_platforms::customer_log_message::ReadResultBase> {
  static Json::Value serialize(
      const nubo::robot_platforms::customer_log_message::ReadResultBase& r);
  static nubo::robot_platforms::customer_log_message::ReadResultBase deserialize(
      const Json::Value& value);
};

// The base's members and "logs": the records' forms in order. Writing a null
// record throws std::invalid_argument; reading makes a new record for each.
template <>
struct Serializer<nubo::robot_platforms::customer_log_message::ReadResult> {
  static Json::Value serialize(const nubo::robot_platforms::customer_log_message::ReadResult& r);
  static nubo::robot_platforms::customer_log_message::ReadResult deserialize(
      const Json::Value& value);
};

template <>
struct Serializer<nubo::robot_platforms::customer_log_message::ImmutableReadResult> {
  static Json::Value serialize(
      const nubo::robot_platforms::customer_log_message::ImmutableReadResult& r);
  static nubo::robot_platforms::customer_log_message::ImmutableReadResult deserialize(
      const Json::Value& value);
};

}}}}  // namespace nubo::system::serialization::json

#endif
