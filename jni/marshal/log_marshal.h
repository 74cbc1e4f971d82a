#ifndef NUBO_JNI_MARSHAL_LOG_MARSHAL_H
#define NUBO_JNI_MARSHAL_LOG_MARSHAL_H

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <jni.h>

#include "marshal/marshal.h"
#include "fetch/syslog_fetch.h"
#include "nubo/robot_platforms/customer_log_message.h"
#include "nubo/robot_platforms/customer_log_receiver.h"
#include "system/message/message_seq_num_range.h"
#include "system/util/log_data.h"

namespace nubo { namespace system { namespace marshal {

// The values of the log natives and of the system-log fetch. All members are
// tolerant: a missing class, constructor or setter gives null (to_jni), a
// null object, a missing class or getter the default (from_jni); records are
// read by class path. The only failure that passes through is the JSON parse
// error of a JSON log record read from Java.

// com/brenwix/corvanta/log/LogLevel: Debug 0, Info 1, Warn 2, Error 3, every
// other value Fatal; other names read as 4 (fatal).
template <>
struct Marshal<nubo::system::util::LogLevel> {
  static jobject to_jni(JNIEnv* env, nubo::system::util::LogLevel value);
  static nubo::system::util::LogLevel from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/log/customer/ResultCode: Ok 0, Failed 1,
// ServiceNotFound 2, ServiceStopping 3, CommandNotFound 4, every other value
// Unknown; "Unknown" and other names read as -1.
template <>
struct Marshal<nubo::robot_platforms::customer_log_message::ResultCode> {
  static jobject to_jni(JNIEnv* env, nubo::robot_platforms::customer_log_message::ResultCode value);
  static nubo::robot_platforms::customer_log_message::ResultCode from_jni(JNIEnv* env,
                                                                          jobject object);
};

// com/brenwix/corvanta/log/LogData: source, level, JSON flag and text. A null
// pointer gives null; a null object or a missing piece reads as a null
// pointer. A record flagged JSON whose text does not parse throws the
// record's std::runtime_error.
template <>
struct Marshal<boost::shared_ptr<nubo::system::util::LogData> > {
  static jobject to_jni(JNIEnv* env, const boost::shared_ptr<nubo::system::util::LogData>& value);
  static boost::shared_ptr<nubo::system::util::LogData> from_jni(JNIEnv* env, jobject object);
};

// java.util.ArrayList of LogData; null records travel as null elements. A
// list that is not an ArrayList reads as empty.
template <>
struct Marshal<std::vector<boost::shared_ptr<nubo::system::util::LogData> > > {
  typedef std::vector<boost::shared_ptr<nubo::system::util::LogData> > value_type;
  static jobject to_jni(JNIEnv* env, const value_type& value);
  static value_type from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/message/SeqNumRange "(JJ)V"; read by "getFirst" and
// "getLast" (default (-1, -1)).
template <>
struct Marshal<nubo::message::message_seq_num_range_t> {
  static jobject to_jni(JNIEnv* env, const nubo::message::message_seq_num_range_t& value);
  static nubo::message::message_seq_num_range_t from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/log/customer/ServerStatus.
template <>
struct Marshal<nubo::robot_platforms::customer_log_message::ServerStatus> {
  static jobject to_jni(JNIEnv* env,
                        const nubo::robot_platforms::customer_log_message::ServerStatus& value);
  static nubo::robot_platforms::customer_log_message::ServerStatus from_jni(JNIEnv* env,
                                                                            jobject object);
};

// com/brenwix/corvanta/log/customer/ReadResult.
template <>
struct Marshal<nubo::robot_platforms::customer_log_message::ReadResult> {
  static jobject to_jni(JNIEnv* env,
                        const nubo::robot_platforms::customer_log_message::ReadResult& value);
  static nubo::robot_platforms::customer_log_message::ReadResult from_jni(JNIEnv* env,
                                                                          jobject object);
};

// com/brenwix/corvanta/log/customer/CustomerLogReceiverLastRecvStatus.
template <>
struct Marshal<nubo::robot_platforms::CustomerLogReceiverLastRecvStatus> {
  static jobject to_jni(JNIEnv* env,
                        const nubo::robot_platforms::CustomerLogReceiverLastRecvStatus& value);
  static nubo::robot_platforms::CustomerLogReceiverLastRecvStatus from_jni(JNIEnv* env,
                                                                           jobject object);
};

// com/brenwix/corvanta/log/customer/CustomerLogReceiverInitArg.
template <>
struct Marshal<nubo::robot_platforms::CustomerLogReceiverInitArg> {
  static jobject to_jni(JNIEnv* env,
                        const nubo::robot_platforms::CustomerLogReceiverInitArg& value);
  static nubo::robot_platforms::CustomerLogReceiverInitArg from_jni(JNIEnv* env, jobject object);
};

// Text maps: written as a java.util.TreeMap, read from any
// java.util.AbstractMap (null values read as the empty text).
template <>
struct Marshal<std::map<std::string, std::string> > {
  static jobject to_jni(JNIEnv* env, const std::map<std::string, std::string>& value);
  static std::map<std::string, std::string> from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/internal/SysLogsFetchArg; read from null: host "",
// 300000 ms, no fields. The Java long time-out keeps its low 32 bits.
template <>
struct Marshal<nubo::jni::internal::SysLogsFetchArg> {
  static jobject to_jni(JNIEnv* env, const nubo::jni::internal::SysLogsFetchArg& value);
  static nubo::jni::internal::SysLogsFetchArg from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/internal/SysLogsFetchResult; a body that received no
// bytes is written as null.
template <>
struct Marshal<nubo::jni::internal::SysLogsFetchResult> {
  static jobject to_jni(JNIEnv* env, const nubo::jni::internal::SysLogsFetchResult& value);
  static nubo::jni::internal::SysLogsFetchResult from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
