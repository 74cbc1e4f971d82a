/*
 * Converts log records, their enumerations, the receiver's status records, text maps and the log
 * fetch records between native and Java form. Composite values are written from the inside out: a
 * ReadResult first converts its server status, range and logs through the other specialisations
 * here, then passes the references to Java setters. Reading descends the same way, with each level
 * checking for its class and keeping defaults where it finds none. Writers return null at the
 * first failed step. Holders own the references until release hands the finished object to the
 * caller.
 */
#include "marshal/log_marshal.h"

#include <cstddef>
#include <cstdint>

#include <boost/make_shared.hpp>

#include "bridge/java_collections.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "marshal/byte_array.h"
#include "marshal/marshal_support.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::adoptLocal;
using nubo::jni::LocalRef;
using nubo::message::message_seq_num_range_t;
using nubo::robot_platforms::CustomerLogReceiverInitArg;
using nubo::robot_platforms::CustomerLogReceiverLastRecvStatus;
using nubo::robot_platforms::customer_log_message::ReadResult;
using nubo::robot_platforms::customer_log_message::ResultCode;
using nubo::robot_platforms::customer_log_message::ServerStatus;
using nubo::system::util::LogData;
using nubo::system::util::LogLevel;

namespace {

// Paths use slashes, the form JNI class lookup takes. enumConstant also builds a field signature
// from such a path, so it must not carry the leading L or the closing semicolon itself.
const char* const kLogLevelClass = "com/brenwix/corvanta/log/LogLevel";
const char* const kResultCodeClass = "com/brenwix/corvanta/log/customer/ResultCode";
const char* const kLogDataClass = "com/brenwix/corvanta/log/LogData";
const char* const kSeqNumRangeClass = "com/brenwix/corvanta/message/SeqNumRange";
const char* const kServerStatusClass = "com/brenwix/corvanta/log/customer/ServerStatus";
const char* const kReadResultClass = "com/brenwix/corvanta/log/customer/ReadResult";
const char* const kLastRecvStatusClass =
    "com/brenwix/corvanta/log/customer/CustomerLogReceiverLastRecvStatus";
const char* const kInitArgClass = "com/brenwix/corvanta/log/customer/CustomerLogReceiverInitArg";
const char* const kFetchArgClass = "com/brenwix/corvanta/internal/SysLogsFetchArg";
const char* const kFetchResultClass = "com/brenwix/corvanta/internal/SysLogsFetchResult";

// JNI matches a signature exactly, so these have to change together with the Java declarations
// they describe.
const char* const kSetString = "(Ljava/lang/String;)V";
const char* const kGetString = "()Ljava/lang/String;";
const char* const kSetRange = "(Lcom/brenwix/corvanta/message/SeqNumRange;)V";
const char* const kGetRange = "()Lcom/brenwix/corvanta/message/SeqNumRange;";
const char* const kSetLastRecvStatus =
    "(Lcom/brenwix/corvanta/log/customer/CustomerLogReceiverLastRecvStatus;)V";
const char* const kGetLastRecvStatus =
    "()Lcom/brenwix/corvanta/log/customer/CustomerLogReceiverLastRecvStatus;";

// Ties a native value to the name of its Java constant; nameOf searches by the number, valueOf by
// the name.
struct EnumName {
  int value;
  const char* name;
};

// Fatal has no row: LogLevel::to_jni supplies it as the fallback name and from_jni supplies 4 as
// the fallback value.
const EnumName kLogLevels[] = {{0, "Debug"}, {1, "Info"}, {2, "Warn"}, {3, "Error"}};
// Used for writing only, while kResultCodes is used for reading, so a new code needs a row in
// both.
const EnumName kResultCodesOut[] = {{0, "Ok"},
                                    {1, "Failed"},
                                    {2, "ServiceNotFound"},
                                    {3, "ServiceStopping"},
                                    {4, "CommandNotFound"}};
// Unknown has a row here although the reader's fallback is also -1, so that name and an unlisted
// one read alike.
const EnumName kResultCodes[] = {{-1, "Unknown"},        {0, "Ok"},
                                 {1, "Failed"},          {2, "ServiceNotFound"},
                                 {3, "ServiceStopping"}, {4, "CommandNotFound"}};

// The constant `name` of the enum class at `path` (null with the VM's error
// pending when the class or field is missing).
jobject enumConstant(JNIEnv* env, const char* path, const char* name) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, path);
  if (!cls) return nullptr;
  // An enum constant is a static field of the enum's own type, so for the log level the signature
  // is Lcom/brenwix/corvanta/log/LogLevel; with the semicolon included.
  const std::string signature = std::string("L") + path + ";";
  const jfieldID field = nubo::jni::staticFieldId(env, cls.get(), name, signature.c_str());
  if (field == nullptr) return nullptr;
  // The result is a plain local reference that no holder owns yet; the caller adopts it or returns
  // it to Java.
  return env->GetStaticObjectField(cls.get(), field);
}

// The first matching row wins. With kLogLevels, 2 gives Warn, while 7 matches nothing and gives
// `otherwise`.
template <std::size_t N>
const char* nameOf(const EnumName (&table)[N], int value, const char* otherwise) {
  for (const EnumName& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return otherwise;
}

// Matches by the constant's name, not its ordinal, so reordering the constants in Java changes
// nothing, while renaming one makes it read as `otherwise`.
template <std::size_t N>
int valueOf(JNIEnv* env, jobject constant, const EnumName (&table)[N], int otherwise) {
  const std::string name = nubo::jni::readJavaEnumName(env, constant);
  for (const EnumName& entry : table) {
    if (name == entry.name) return entry.value;
  }
  return otherwise;
}

using support::javaText;

// A new object of the setter shape and its class; false (error pending) when
// a step fails.
bool newRecord(JNIEnv* env, const char* path, LocalRef<jclass>& cls, LocalRef<jobject>& object) {
  // The class goes back to the caller next to the object, so that the setters can be looked up on
  // it without finding the class again.
  cls = nubo::jni::findClass(env, path);
  if (!cls) return false;
  const jmethodID constructor = nubo::jni::methodId(env, cls.get(), "<init>", "()V");
  if (constructor == nullptr) return false;
  object = adoptLocal(env, env->NewObject(cls.get(), constructor));
  // Both conditions are tested because a constructor that throws leaves an exception pending, and
  // no setter may be called in that state.
  return !nubo::jni::exceptionPending(env) && static_cast<bool>(object);
}

// Arg is deduced from the call, which is why callers cast numbers to jlong where the signature
// says (J)V.
template <class Arg>
bool setOptional(JNIEnv* env, jclass cls, jobject object, const char* name, const char* signature,
                 Arg argument) {
  return support::callSetter(env, cls, object, name, signature, false, argument);
}

// Getter calls of the tolerant members: a missing getter leaves the value.
LocalRef<jobject> getObject(JNIEnv* env, jclass cls, jobject object, const char* name,
                            const char* signature) {
  const jmethodID method = nubo::jni::optionalMethodId(env, cls, name, signature);
  // An empty holder stands for a missing getter, and callers pass it on just like a null returned
  // by Java.
  if (method == nullptr) return LocalRef<jobject>();
  return nubo::jni::callObject(env, object, method);
}

// Assigns `out` on every path: when the getter is missing, readJavaString receives null and its
// answer replaces the earlier text. getLong differs in this.
void getText(JNIEnv* env, jclass cls, jobject object, const char* name, std::string& out) {
  LocalRef<jobject> text = getObject(env, cls, object, name, kGetString);
  out = nubo::jni::readJavaString(env, static_cast<jstring>(text.get()));
}

// `out` is written only if the getter exists, so callers load it with the record's current value
// first and that value survives a missing getter.
void getLong(JNIEnv* env, jclass cls, jobject object, const char* name, jlong& out) {
  const jmethodID method = nubo::jni::optionalMethodId(env, cls, name, "()J");
  if (method != nullptr) out = nubo::jni::callLong(env, object, method);
}

}  // namespace

jobject Marshal<LogLevel>::to_jni(JNIEnv* env, LogLevel value) {
  return enumConstant(env, kLogLevelClass, nameOf(kLogLevels, value, "Fatal"));
}

// Debug to Error read as 0 to 3. Fatal reads as 4, and so does a name outside the table.
LogLevel Marshal<LogLevel>::from_jni(JNIEnv* env, jobject object) {
  return static_cast<LogLevel>(valueOf(env, object, kLogLevels, 4));
}

jobject Marshal<ResultCode>::to_jni(JNIEnv* env, ResultCode value) {
  // "Unknown" names every value outside the table, -1 included.
  return enumConstant(env, kResultCodeClass, nameOf(kResultCodesOut, value, "Unknown"));
}

ResultCode Marshal<ResultCode>::from_jni(JNIEnv* env, jobject object) {
  return static_cast<ResultCode>(valueOf(env, object, kResultCodes, -1));
}

jobject Marshal<boost::shared_ptr<LogData> >::to_jni(JNIEnv* env,
                                                     const boost::shared_ptr<LogData>& value) {
  // Null in gives null out without an error, so null alone does not tell a caller that the
  // conversion failed. The vector conversion below tests the pointer first for this reason.
  if (!value) return nullptr;
  LocalRef<jclass> cls = nubo::jni::findClass(env, kLogDataClass);
  if (!cls) return nullptr;
  const jmethodID constructor = nubo::jni::methodId(env, cls.get(), "<init>", "()V");
  // Each lookup runs only if the one before it succeeded, because a failed lookup leaves an error
  // pending and another must not follow. A null passes down the chain, so the single test of
  // setText covers the constructor and all three setters.
  const jmethodID setSource =
      constructor ? nubo::jni::methodId(env, cls.get(), "setLogSource", kSetString) : nullptr;
  const jmethodID setLevel = setSource
                                 ? nubo::jni::methodId(env, cls.get(), "setLogLevel",
                                                       "(Lcom/brenwix/corvanta/log/LogLevel;)V")
                                 : nullptr;
  const jmethodID setText =
      setLevel ? nubo::jni::methodId(env, cls.get(), "setStringOfLog", "(ZLjava/lang/String;)V")
               : nullptr;
  if (setText == nullptr) return nullptr;
  LocalRef<jobject> object = adoptLocal(env, env->NewObject(cls.get(), constructor));
  if (nubo::jni::exceptionPending(env) || !object) return nullptr;
  {
    // The inner block ends the life of this reference before the next member is converted, which
    // keeps few references alive at once.
    LocalRef<jobject> source = javaText(env, value->logSource);
    if (!source || !nubo::jni::callSetter(env, object.get(), setSource, source.get())) {
      return nullptr;
    }
  }
  {
    // Level conversion always asks for some constant, Fatal at the least, so null here means that
    // the class or field could not be had.
    LocalRef<jobject> level = adoptLocal(env, Marshal<LogLevel>::to_jni(env, value->logLevel));
    if (!level || !nubo::jni::callSetter(env, object.get(), setLevel, level.get())) return nullptr;
  }
  LocalRef<jobject> text = javaText(env, value->stringOfLog);
  if (!text) return nullptr;
  // This setter takes the JSON flag and the text together, so the flag has no setter of its own
  // and the call is made directly, with its own exception check after it.
  env->CallVoidMethod(object.get(), setText,
                      static_cast<jboolean>(value->isJsonLog ? JNI_TRUE : JNI_FALSE), text.get());
  if (nubo::jni::exceptionPending(env)) return nullptr;
  return object.release();
}

boost::shared_ptr<LogData> Marshal<boost::shared_ptr<LogData> >::from_jni(JNIEnv* env,
                                                                          jobject object) {
  LocalRef<jclass> cls = support::classByPath(env, object, kLogDataClass);
  if (!cls) return boost::shared_ptr<LogData>();
  const jmethodID getSource =
      nubo::jni::optionalMethodId(env, cls.get(), "getLogSource", kGetString);
  const jmethodID getLevel = nubo::jni::optionalMethodId(env, cls.get(), "getLogLevel",
                                                         "()Lcom/brenwix/corvanta/log/LogLevel;");
  const jmethodID getIsJson = nubo::jni::optionalMethodId(env, cls.get(), "getIsJsonLog", "()Z");
  const jmethodID getText =
      nubo::jni::optionalMethodId(env, cls.get(), "getStringOfLog", kGetString);
  // Stricter than the other records here: if one getter is missing, the whole record becomes a
  // null pointer instead of keeping a default for that member.
  if (!getSource || !getLevel || !getIsJson || !getText) return boost::shared_ptr<LogData>();
  LocalRef<jobject> source = nubo::jni::callObject(env, object, getSource);
  LocalRef<jobject> level = nubo::jni::callObject(env, object, getLevel);
  const bool isJson = nubo::jni::callBoolean(env, object, getIsJson);
  LocalRef<jobject> text = nubo::jni::callObject(env, object, getText);

  // Source and level go in through the constructor; the body follows separately, because the flag
  // decides which method receives it.
  boost::shared_ptr<LogData> record = boost::make_shared<LogData>(
      nubo::jni::readJavaString(env, static_cast<jstring>(source.get())),
      Marshal<LogLevel>::from_jni(env, level.get()));
  const std::string body = nubo::jni::readJavaString(env, static_cast<jstring>(text.get()));
  // The Java text is handed over unchanged in both branches. The flag is not copied into the
  // record here; it only selects the call.
  if (isJson) {
    record->setJsonLogByStringOfJson(body);
  } else {
    record->setTextLog(body);
  }
  return record;
}

jobject Marshal<std::vector<boost::shared_ptr<LogData> > >::to_jni(JNIEnv* env,
                                                                   const value_type& value) {
  nubo::jni::JavaListBuilder list(env);
  if (!list.ok()) return nullptr;
  for (const boost::shared_ptr<LogData>& record : value) {
    LocalRef<jobject> element;
    // A null record becomes a null element, so three records with a null in the middle give a list
    // of three. For a record that exists, a null conversion is a failure and drops the list.
    if (record) {
      element = adoptLocal(env, Marshal<boost::shared_ptr<LogData> >::to_jni(env, record));
      if (!element) return nullptr;
    }
    if (list.add(element.get()) != nubo::jni::JavaListBuilder::Added) return nullptr;
  }
  return list.release();
}

Marshal<std::vector<boost::shared_ptr<LogData> > >::value_type
Marshal<std::vector<boost::shared_ptr<LogData> > >::from_jni(JNIEnv* env, jobject object) {
  value_type records;
  LocalRef<jclass> cls = support::classByPath(env, object, "java/util/ArrayList");
  // The class serves only as a gate here: the elements are read through JavaListReader, which is
  // not given it.
  if (!cls) return records;
  nubo::jni::JavaListReader reader(env, object);
  // Room for the list's own size, bounded so that a list claiming a huge
  // size cannot allocate before its elements are read.
  records.reserve(static_cast<std::size_t>(reader.size() < 65536 ? reader.size() : 65536));
  for (jint i = 0; i < reader.size(); ++i) {
    LocalRef<jobject> element = reader.get(i);
    // An element that cannot be read is stored as a null pointer, not skipped, so the vector is as
    // long as the list and users must expect null entries.
    records.push_back(Marshal<boost::shared_ptr<LogData> >::from_jni(env, element.get()));
  }
  return records;
}

jobject Marshal<message_seq_num_range_t>::to_jni(JNIEnv* env,
                                                 const message_seq_num_range_t& value) {
  // Both ends go through the constructor, so this record needs no setters, unlike those made with
  // newRecord.
  return nubo::jni::newObject(env, kSeqNumRangeClass, "(JJ)V", static_cast<jlong>(value.first),
                              static_cast<jlong>(value.last))
      .release();
}

message_seq_num_range_t Marshal<message_seq_num_range_t>::from_jni(JNIEnv* env, jobject object) {
  message_seq_num_range_t range;
  LocalRef<jclass> cls = support::classByPath(env, object, kSeqNumRangeClass);
  if (!cls) return range;
  // The locals start from the range's defaults. If only getLast is missing, `first` is still read
  // and `last` keeps its default.
  jlong first = range.first;
  jlong last = range.last;
  getLong(env, cls.get(), object, "getFirst", first);
  getLong(env, cls.get(), object, "getLast", last);
  range.first = first;
  range.last = last;
  return range;
}

jobject Marshal<ServerStatus>::to_jni(JNIEnv* env, const ServerStatus& value) {
  LocalRef<jclass> cls;
  LocalRef<jobject> object;
  if (!newRecord(env, kServerStatusClass, cls, object)) return nullptr;
  // Nested values are made before the first setter is called, so a failure among them returns
  // before the new object is touched.
  LocalRef<jobject> uuid = javaText(env, value.serviceUuid);
  if (!uuid) return nullptr;
  LocalRef<jobject> range =
      adoptLocal(env, Marshal<message_seq_num_range_t>::to_jni(env, value.seqNumRange));
  if (!range) return nullptr;
  // The chain stops at the first setter that fails, so no later one runs after an error. The
  // partly filled object is dropped with its holder.
  if (!setOptional(env, cls.get(), object.get(), "setServiceUuid", kSetString, uuid.get()) ||
      !setOptional(env, cls.get(), object.get(), "setLatestSeqNum", "(J)V",
                   static_cast<jlong>(value.latestSeqNum)) ||
      !setOptional(env, cls.get(), object.get(), "setSeqNumRange", kSetRange, range.get())) {
    return nullptr;
  }
  return object.release();
}

ServerStatus Marshal<ServerStatus>::from_jni(JNIEnv* env, jobject object) {
  ServerStatus status;
  LocalRef<jclass> cls = support::classByPath(env, object, kServerStatusClass);
  if (!cls) return status;
  getText(env, cls.get(), object, "getServiceUuid", status.serviceUuid);
  // getLong writes through a jlong reference, so the member goes through a local of that type and
  // is assigned back afterwards.
  jlong latest = status.latestSeqNum;
  getLong(env, cls.get(), object, "getLatestSeqNum", latest);
  status.latestSeqNum = latest;
  LocalRef<jobject> range = getObject(env, cls.get(), object, "getSeqNumRange", kGetRange);
  // The getter's result is passed on even when it is null; the range reader decides what a missing
  // range becomes.
  status.seqNumRange = Marshal<message_seq_num_range_t>::from_jni(env, range.get());
  return status;
}

jobject Marshal<ReadResult>::to_jni(JNIEnv* env, const ReadResult& value) {
  LocalRef<jclass> cls;
  LocalRef<jobject> object;
  if (!newRecord(env, kReadResultClass, cls, object)) return nullptr;
  // All three parts must exist before a setter runs, so their references are alive together until
  // the function returns.
  LocalRef<jobject> status =
      adoptLocal(env, Marshal<ServerStatus>::to_jni(env, value.serverStatus));
  if (!status) return nullptr;
  LocalRef<jobject> range =
      adoptLocal(env, Marshal<message_seq_num_range_t>::to_jni(env, value.seqNumRange));
  if (!range) return nullptr;
  // An empty vector still gives an empty Java list, so null here means a failed step and not an
  // absence of logs.
  LocalRef<jobject> logs =
      adoptLocal(env, Marshal<std::vector<boost::shared_ptr<LogData> > >::to_jni(env, value.logs));
  if (!logs) return nullptr;
  if (!setOptional(env, cls.get(), object.get(), "setServerStatus",
                   "(Lcom/brenwix/corvanta/log/customer/ServerStatus;)V", status.get()) ||
      !setOptional(env, cls.get(), object.get(), "setSeqNumRange", kSetRange, range.get()) ||
      !setOptional(env, cls.get(), object.get(), "setLogs", "(Ljava/util/ArrayList;)V",
                   logs.get())) {
    return nullptr;
  }
  return object.release();
}

ReadResult Marshal<ReadResult>::from_jni(JNIEnv* env, jobject object) {
  ReadResult result;
  LocalRef<jclass> cls = support::classByPath(env, object, kReadResultClass);
  if (!cls) return result;
  {
    // This block and the next release their references before the log list is read, which creates
    // references of its own for every record.
    LocalRef<jobject> status = getObject(env, cls.get(), object, "getServerStatus",
                                         "()Lcom/brenwix/corvanta/log/customer/ServerStatus;");
    result.serverStatus = Marshal<ServerStatus>::from_jni(env, status.get());
  }
  {
    LocalRef<jobject> range = getObject(env, cls.get(), object, "getSeqNumRange", kGetRange);
    result.seqNumRange = Marshal<message_seq_num_range_t>::from_jni(env, range.get());
  }
  LocalRef<jobject> logs = getObject(env, cls.get(), object, "getLogs", "()Ljava/util/ArrayList;");
  result.logs = Marshal<std::vector<boost::shared_ptr<LogData> > >::from_jni(env, logs.get());
  return result;
}

jobject Marshal<CustomerLogReceiverLastRecvStatus>::to_jni(
    JNIEnv* env, const CustomerLogReceiverLastRecvStatus& value) {
  LocalRef<jclass> cls;
  LocalRef<jobject> object;
  if (!newRecord(env, kLastRecvStatusClass, cls, object)) return nullptr;
  LocalRef<jobject> uuid = javaText(env, value.serviceUuid);
  if (!uuid) return nullptr;
  // The Java side spells the member out as LastReceivedSeqNum while the native field is
  // lastRecvSeqNum; the names in these strings must follow Java.
  if (!setOptional(env, cls.get(), object.get(), "setServiceUuid", kSetString, uuid.get()) ||
      !setOptional(env, cls.get(), object.get(), "setLastReceivedSeqNum", "(J)V",
                   static_cast<jlong>(value.lastRecvSeqNum))) {
    return nullptr;
  }
  return object.release();
}

CustomerLogReceiverLastRecvStatus Marshal<CustomerLogReceiverLastRecvStatus>::from_jni(
    JNIEnv* env, jobject object) {
  CustomerLogReceiverLastRecvStatus status;
  LocalRef<jclass> cls = support::classByPath(env, object, kLastRecvStatusClass);
  if (!cls) return status;
  getText(env, cls.get(), object, "getServiceUuid", status.serviceUuid);
  // Starts from the record's default, which stays in place if Java has no getLastReceivedSeqNum.
  jlong last = status.lastRecvSeqNum;
  getLong(env, cls.get(), object, "getLastReceivedSeqNum", last);
  status.lastRecvSeqNum = last;
  return status;
}

jobject Marshal<CustomerLogReceiverInitArg>::to_jni(JNIEnv* env,
                                                    const CustomerLogReceiverInitArg& value) {
  LocalRef<jclass> cls;
  LocalRef<jobject> object;
  if (!newRecord(env, kInitArgClass, cls, object)) return nullptr;
  // The argument wraps a single member, so this nested conversion does nearly all the work, and
  // its failure makes the whole conversion return null.
  LocalRef<jobject> status = adoptLocal(
      env, Marshal<CustomerLogReceiverLastRecvStatus>::to_jni(env, value.lastRecvStatus));
  if (!status) return nullptr;
  if (!setOptional(env, cls.get(), object.get(), "setLastRecvStatus", kSetLastRecvStatus,
                   status.get())) {
    return nullptr;
  }
  return object.release();
}

CustomerLogReceiverInitArg Marshal<CustomerLogReceiverInitArg>::from_jni(JNIEnv* env,
                                                                         jobject object) {
  CustomerLogReceiverInitArg arg;
  LocalRef<jclass> cls = support::classByPath(env, object, kInitArgClass);
  if (!cls) return arg;
  LocalRef<jobject> status =
      getObject(env, cls.get(), object, "getLastRecvStatus", kGetLastRecvStatus);
  // If the getter is missing or answers null, the nested reader receives null and chooses the
  // value.
  arg.lastRecvStatus = Marshal<CustomerLogReceiverLastRecvStatus>::from_jni(env, status.get());
  return arg;
}

jobject Marshal<std::map<std::string, std::string> >::to_jni(
    JNIEnv* env, const std::map<std::string, std::string>& value) {
  // A TreeMap is a java.util.AbstractMap, the type that setReqParams declares further down, so the
  // map can be passed there directly.
  nubo::jni::JavaMapBuilder map(env, nubo::jni::JavaMapBuilder::TreeMap);
  if (!map.ok()) return nullptr;
  for (const auto& entry : value) {
    // Key and text are held per entry and let go at the end of each round, so a large map does not
    // pile up references.
    LocalRef<jobject> key = javaText(env, entry.first);
    if (!key) return nullptr;
    LocalRef<jobject> text = javaText(env, entry.second);
    if (!text) return nullptr;
    if (!map.put(key.get(), text.get())) return nullptr;
  }
  return map.release();
}

std::map<std::string, std::string> Marshal<std::map<std::string, std::string> >::from_jni(
    JNIEnv* env, jobject object) {
  std::map<std::string, std::string> result;
  LocalRef<jclass> mapClass = support::classByPath(env, object, "java/util/AbstractMap");
  if (!mapClass) return result;
  // The reader is built from the class alone; the map object is given to walk later.
  const nubo::jni::JavaMapReader reader(env, mapClass.get());
  LocalRef<jclass> stringClass = nubo::jni::findOptionalClass(env, "java/lang/String");
  if (!reader.ok() || !stringClass) return result;
  reader.walk(object, [&](const nubo::jni::JavaMapReader::Entry& entry) {
    // A text map holds texts: an entry whose key is not one is passed over,
    // a value that is not one reads as the empty text.
    if (!nubo::jni::isInstanceOf(env, entry.key(), stringClass.get())) return;
    // Fetched only once the key has been accepted, so passed-over entries cost no value lookup.
    LocalRef<jobject> value = entry.value();
    std::string text;
    if (nubo::jni::isInstanceOf(env, value.get(), stringClass.get())) {
      text = nubo::jni::readJavaString(env, static_cast<jstring>(value.get()));
    }
    // Assigning by key means that the later entry wins if two keys read as the same native text. A
    // Java map of "a" to "1", the Integer 7 to "x" and "b" to null gives two entries: a with 1,
    // and b with the empty text.
    result[nubo::jni::readJavaString(env, static_cast<jstring>(entry.key()))] = text;
  });
  return result;
}

jobject Marshal<nubo::jni::internal::SysLogsFetchArg>::to_jni(
    JNIEnv* env, const nubo::jni::internal::SysLogsFetchArg& value) {
  LocalRef<jclass> cls;
  LocalRef<jobject> object;
  if (!newRecord(env, kFetchArgClass, cls, object)) return nullptr;
  LocalRef<jobject> host = javaText(env, value.deviceHost);
  if (!host) return nullptr;
  // No request parameters still give an empty Java map, so null means the conversion failed.
  LocalRef<jobject> params =
      adoptLocal(env, Marshal<std::map<std::string, std::string> >::to_jni(env, value.reqParams));
  if (!params) return nullptr;
  if (!setOptional(env, cls.get(), object.get(), "setDeviceHost", kSetString, host.get()) ||
      !setOptional(env, cls.get(), object.get(), "setTimeoutMS", "(J)V",
                   static_cast<jlong>(value.timeoutMS)) ||
      !setOptional(env, cls.get(), object.get(), "setReqParams", "(Ljava/util/AbstractMap;)V",
                   params.get())) {
    return nullptr;
  }
  return object.release();
}

nubo::jni::internal::SysLogsFetchArg Marshal<nubo::jni::internal::SysLogsFetchArg>::from_jni(
    JNIEnv* env, jobject object) {
  nubo::jni::internal::SysLogsFetchArg arg;
  LocalRef<jclass> cls = support::classByPath(env, object, kFetchArgClass);
  if (!cls) return arg;
  getText(env, cls.get(), object, "getDeviceHost", arg.deviceHost);
  jlong timeout = arg.timeoutMS;
  getLong(env, cls.get(), object, "getTimeoutMS", timeout);
  // Keeps the low 32 bits and reads them as signed, so a value outside the int range wraps instead
  // of being clamped: 30000 stays 30000, -1 stays -1, and 4294967297 becomes 1.
  arg.timeoutMS = static_cast<std::int32_t>(static_cast<std::uint32_t>(timeout & 0xFFFFFFFFLL));
  LocalRef<jobject> params =
      getObject(env, cls.get(), object, "getReqParams", "()Ljava/util/AbstractMap;");
  arg.reqParams = Marshal<std::map<std::string, std::string> >::from_jni(env, params.get());
  return arg;
}

jobject Marshal<nubo::jni::internal::SysLogsFetchResult>::to_jni(
    JNIEnv* env, const nubo::jni::internal::SysLogsFetchResult& value) {
  LocalRef<jclass> cls;
  LocalRef<jobject> object;
  if (!newRecord(env, kFetchResultClass, cls, object)) return nullptr;
  // Stays null for an empty body, so setResBody receives null, not a zero-length array. That is
  // why the failure test sits inside the branch: outside it, null is a legitimate value.
  LocalRef<jobject> body;
  if (!value.resBody.empty()) {
    body = adoptLocal(
        env, static_cast<jobject>(nubo::jni::internal::createJavaByteArray(
                 env, value.resBody.data(), static_cast<std::uint32_t>(value.resBody.size()))));
    if (!body) return nullptr;
  }
  LocalRef<jobject> message = javaText(env, value.errMsg);
  if (!message) return nullptr;
  // The code is widened to a Java long; from_jni narrows it again, so every 32-bit code survives
  // the round trip.
  if (!setOptional(env, cls.get(), object.get(), "setResCode", "(J)V",
                   static_cast<jlong>(value.resCode)) ||
      !setOptional(env, cls.get(), object.get(), "setResBody", "([B)V", body.get()) ||
      !setOptional(env, cls.get(), object.get(), "setErrMsg", kSetString, message.get())) {
    return nullptr;
  }
  return object.release();
}

nubo::jni::internal::SysLogsFetchResult Marshal<nubo::jni::internal::SysLogsFetchResult>::from_jni(
    JNIEnv* env, jobject object) {
  nubo::jni::internal::SysLogsFetchResult result;
  LocalRef<jclass> cls = support::classByPath(env, object, kFetchResultClass);
  if (!cls) return result;
  jlong code = result.resCode;
  getLong(env, cls.get(), object, "getResCode", code);
  // The same narrowing as for the timeout above: -5 is masked to 4294967291 and comes back as -5.
  result.resCode = static_cast<std::int32_t>(static_cast<std::uint32_t>(code & 0xFFFFFFFFLL));
  LocalRef<jobject> body = getObject(env, cls.get(), object, "getResBody", "()[B");
  // The helper fills resBody in place, and the reference it gets is null when the getter is
  // missing or Java holds no body, as after to_jni with an empty one.
  nubo::jni::internal::assignUByteVectorByJavaByteArray(env, static_cast<jbyteArray>(body.get()),
                                                        result.resBody);
  getText(env, cls.get(), object, "getErrMsg", result.errMsg);
  return result;
}

}}}  // namespace nubo::system::marshal
