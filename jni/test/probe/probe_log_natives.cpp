// Probe natives for the customer-log receiver and message-log fetcher
// natives: a fake controller in the process that plays the customer-log and
// diagnosis services, and a controller platform connected to it from which
// receivers and fetchers are made and attached to Java objects the way the
// platform's factories attach them. Test-only.
//   customer log: records 1 to 10 of service "svc-1" (record 3 a JSON
//     record), read from the asked start (-1: the first) up to the count;
//   diagnosis: snapshot 4 of 1000 bytes (byte i is i * 7 mod 256), snapshot
//     5 claiming 3000000000 bytes; other snapshots answer with an error.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <jni.h>
#include <json/json.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "bridge/run_native.h"
#include "fake_controller.h"
#include "marshal/composite_map_marshal.h"
#include "marshal/log_marshal.h"
#include "natives/log_objects.h"
#include "platform/android_log.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/customer_log_message.h"
#include "system/diagnosis/diagnosis_message_json.h"
#include "system/serialization/json/json_helpers.h"

namespace {

namespace clm = nubo::robot_platforms::customer_log_message;
namespace dm = nubo::system::util::diagnosis_message;
namespace json = nubo::system::serialization::json;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;

const long long kLastRecord = 10;
const unsigned int kSnapshotBytes = 1000;

clm::ServerStatus serviceStatus() {
  clm::ServerStatus status;
  status.serviceUuid = "svc-1";
  status.latestSeqNum = kLastRecord;
  status.seqNumRange.first = 1;
  status.seqNumRange.last = kLastRecord;
  return status;
}

Json::Value customerLogReply(const Json::Value& args) {
  const std::string command = args["command"].asString();
  Json::Value envelope;
  if (command == "log_data/status") {
    Json::Value body = json::Serializer<clm::ServerStatus>::serialize(serviceStatus());
    nubo::robot_platforms::customer_log_response::response(clm::ResultCodeOk, body, envelope);
    return envelope;
  }
  if (command != "log_data/read") {
    nubo::robot_platforms::customer_log_response::response(clm::ResultCodeCommandNotFound,
                                                           envelope);
    return envelope;
  }
  const clm::ReadRequest request = json::Serializer<clm::ReadRequest>::deserialize(args["args"]);
  clm::ReadResult result;
  result.serverStatus = serviceStatus();
  const long long first = request.startSeqNum < 1 ? 1 : request.startSeqNum;
  for (long long seq = first; seq <= kLastRecord && seq < first + request.maxCntToRead; ++seq) {
    boost::shared_ptr<nubo::system::util::LogData> record;
    if (seq == 3) {
      Json::Value payload;
      payload["seq"] = static_cast<Json::Int64>(seq);
      payload["what"] = "json record";
      record = boost::make_shared<nubo::system::util::LogData>("robot.json",
                                                               nubo::system::util::LogLevelError);
      record->setJsonLog(payload);
    } else {
      record = boost::make_shared<nubo::system::util::LogData>(
          "robot.text", nubo::system::util::LogLevelInfo, "record " + std::to_string(seq));
    }
    result.logs.push_back(record);
    if (result.seqNumRange.first < 0) result.seqNumRange.first = seq;
    result.seqNumRange.last = seq;
  }
  Json::Value body = json::Serializer<clm::ReadResult>::serialize(result);
  nubo::robot_platforms::customer_log_response::response(clm::ResultCodeOk, body, envelope);
  return envelope;
}

Json::Value success(const Json::Value& response) {
  Json::Value envelope;
  envelope["result"] = "success";
  envelope["response"] = response;
  return envelope;
}

Json::Value diagnosisReply(const Json::Value& args) {
  const std::string command = args["command"].asString();
  const Json::Value& request = args["args"];
  if (command == "message_logging/snapshot/create") {
    dm::UpdateSnapshotResponse response;
    response.snapshotId = 4;
    return success(json::Serializer<dm::UpdateSnapshotResponse>::serialize(response));
  }
  const int id = request["snapshotId"].asInt();
  if (command == "message_logging/snapshot/release") return success(Json::Value());
  if (id == 4 || id == 5) {
    if (command == "message_logging/snapshot/size") {
      dm::GetSnapshotSizeResponse response;
      response.size = id == 4 ? kSnapshotBytes : 3000000000u;
      return success(json::Serializer<dm::GetSnapshotSizeResponse>::serialize(response));
    }
    if (command == "message_logging/snapshot/read") {
      const dm::ReadSnapshotRequest read =
          json::Serializer<dm::ReadSnapshotRequest>::deserialize(request);
      dm::ReadSnapshotResponse response;
      for (unsigned int i = read.offset; i < kSnapshotBytes && i - read.offset < read.size; ++i) {
        response.data.push_back(static_cast<unsigned char>(i * 7));
      }
      response.read = static_cast<unsigned int>(response.data.size());
      return success(json::Serializer<dm::ReadSnapshotResponse>::serialize(response));
    }
  }
  Json::Value envelope;
  envelope["result"] = "error";
  envelope["error"]["code"] = "E4";
  envelope["error"]["message"] = "no snapshot " + std::to_string(id);
  return envelope;
}

struct Robot {
  FakeController controller;
  nubo::robot_platforms::CorvantaCorePlatform platform;
};

std::mutex g_lock;
std::unique_ptr<Robot> g_robot;  // g_lock

Robot& robot() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_robot) throw std::logic_error("the probe controller is not started");
  return *g_robot;
}

}  // namespace

// static void start(): a new fake controller and a platform connected to it.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_LogProbe_start(JNIEnv* env, jclass) {
  nubo::jni::runNative(env, [&] {
    std::unique_ptr<Robot> made(new Robot());
    made->controller.respond("customer_log", [](const Json::Value& frame) {
      return FakeReply::result(frame, customerLogReply(frame["args"]));
    });
    made->controller.respond("diagnosis", [](const Json::Value& frame) {
      return FakeReply::result(frame, diagnosisReply(frame["args"]));
    });
    made->platform = nubo::robot_platforms::CorvantaCorePlatform::connect(
        made->controller.host(), made->controller.port(), 10000);
    std::lock_guard<std::mutex> guard(g_lock);
    g_robot = std::move(made);
  });
}

// static void stop(): disconnects and ends the fake controller.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_LogProbe_stop(JNIEnv* env, jclass) {
  nubo::jni::runNative(env, [&] {
    std::unique_ptr<Robot> ending;
    {
      std::lock_guard<std::mutex> guard(g_lock);
      ending.swap(g_robot);
    }
    if (ending) ending->platform.disconnect();
  });
}

// static Object newReceiver(): a CustomerLogReceiver over the platform.
extern "C" JNIEXPORT jobject JNICALL Java_nbsdk_probe_LogProbe_newReceiver(JNIEnv* env, jclass) {
  return nubo::jni::runNative<jobject>(env, nullptr, [&]() -> jobject {
    return nubo::jni::newCustomerLogReceiverObject(
        env,
        nubo::robot_platforms::CustomerLogReceiver::createCustomerLogReceiver(robot().platform));
  });
}

// static Object newFetcher(): a MessageLogFetcher over the platform.
extern "C" JNIEXPORT jobject JNICALL Java_nbsdk_probe_LogProbe_newFetcher(JNIEnv* env, jclass) {
  return nubo::jni::runNative<jobject>(env, nullptr, [&]() -> jobject {
    return nubo::jni::newMessageLogFetcherObject(
        env, nubo::robot_platforms::diagnosis::MessageLogFetcher::createMessageLogFetcher(
                 robot().platform));
  });
}

// static String[] requests(): "command args" of every service request so
// far (args as compact JSON).
extern "C" JNIEXPORT jobjectArray JNICALL Java_nbsdk_probe_LogProbe_requests(JNIEnv* env, jclass) {
  return nubo::jni::runNative<jobjectArray>(env, nullptr, [&]() -> jobjectArray {
    const std::vector<Json::Value> frames = robot().controller.requests();
    nubo::jni::LocalRef<jclass> stringClass = nubo::jni::findClass(env, "java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(frames.size()), stringClass.get(), nullptr);
    if (array == nullptr) return nullptr;
    Json::FastWriter writer;
    writer.omitEndingLineFeed();
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const Json::Value& args = frames[i]["args"];
      nubo::jni::LocalRef<jstring> text = nubo::jni::adoptLocal(
          env, nubo::jni::newJavaString(
                   env, args["command"].asString() + " " + writer.write(args["args"])));
      if (!text) return nullptr;
      env->SetObjectArrayElement(array, static_cast<jsize>(i), text.get());
      if (nubo::jni::exceptionPending(env)) return nullptr;
    }
    return array;
  });
}

namespace {

std::string describeRange(const nubo::message::message_seq_num_range_t& range) {
  return std::to_string(range.first) + ".." + std::to_string(range.last);
}

}  // namespace

// static String describeReadResult(Object result): the ReadResult read from
// Java, as "uuid latest range | range | source level json text; ...", a null
// record as "null".
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_LogProbe_describeReadResult(JNIEnv* env,
                                                                                  jclass,
                                                                                  jobject object) {
  return nubo::jni::runNative<jstring>(env, nullptr, [&]() -> jstring {
    const clm::ReadResult result =
        nubo::system::marshal::Marshal<clm::ReadResult>::from_jni(env, object);
    std::string text = result.serverStatus.serviceUuid + " " +
                       std::to_string(result.serverStatus.latestSeqNum) + " " +
                       describeRange(result.serverStatus.seqNumRange) + " | " +
                       describeRange(result.seqNumRange) + " |";
    for (const auto& record : result.logs) {
      if (!record) {
        text += " null;";
        continue;
      }
      text += " " + record->logSource + " " + std::to_string(record->logLevel) + " " +
              (record->isJsonLog ? "json " : "text ") + record->stringOfLog + ";";
    }
    return nubo::jni::newJavaString(env, text);
  });
}

// static String describeFetchArg(Object arg): the SysLogsFetchArg read from
// Java, as "host timeout key=value ...".
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_LogProbe_describeFetchArg(JNIEnv* env, jclass,
                                                                                jobject object) {
  return nubo::jni::runNative<jstring>(env, nullptr, [&]() -> jstring {
    const nubo::jni::internal::SysLogsFetchArg arg =
        nubo::system::marshal::Marshal<nubo::jni::internal::SysLogsFetchArg>::from_jni(env, object);
    std::string text = "\"" + arg.deviceHost + "\" " + std::to_string(arg.timeoutMS);
    for (const auto& entry : arg.reqParams) text += " " + entry.first + "=" + entry.second;
    return nubo::jni::newJavaString(env, text);
  });
}

// static Object fetchArgToJava(String host, int timeout, String[] keysAndValues).
extern "C" JNIEXPORT jobject JNICALL Java_nbsdk_probe_LogProbe_fetchArgToJava(
    JNIEnv* env, jclass, jstring host, jint timeout, jobjectArray keysAndValues) {
  return nubo::jni::runNative<jobject>(env, nullptr, [&]() -> jobject {
    nubo::jni::internal::SysLogsFetchArg arg;
    arg.deviceHost = nubo::jni::readJavaString(env, host);
    arg.timeoutMS = timeout;
    const jsize count = keysAndValues == nullptr ? 0 : env->GetArrayLength(keysAndValues);
    for (jsize i = 0; i + 1 < count; i += 2) {
      nubo::jni::LocalRef<jobject> key =
          nubo::jni::adoptLocal(env, env->GetObjectArrayElement(keysAndValues, i));
      nubo::jni::LocalRef<jobject> value =
          nubo::jni::adoptLocal(env, env->GetObjectArrayElement(keysAndValues, i + 1));
      arg.reqParams[nubo::jni::readJavaString(env, static_cast<jstring>(key.get()))] =
          nubo::jni::readJavaString(env, static_cast<jstring>(value.get()));
    }
    return nubo::system::marshal::Marshal<nubo::jni::internal::SysLogsFetchArg>::to_jni(env, arg);
  });
}

// static Object enumToJava(String type, int value) and
// static int enumFromJava(String type, Object constant): the LogLevel
// ("level") and ResultCode ("code") conversions.
extern "C" JNIEXPORT jobject JNICALL Java_nbsdk_probe_LogProbe_enumToJava(JNIEnv* env, jclass,
                                                                          jstring type,
                                                                          jint value) {
  return nubo::jni::runNative<jobject>(env, nullptr, [&]() -> jobject {
    if (nubo::jni::readJavaString(env, type) == "level") {
      return nubo::system::marshal::Marshal<nubo::system::util::LogLevel>::to_jni(
          env, static_cast<nubo::system::util::LogLevel>(value));
    }
    return nubo::system::marshal::Marshal<clm::ResultCode>::to_jni(
        env, static_cast<clm::ResultCode>(value));
  });
}

extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_LogProbe_enumFromJava(JNIEnv* env, jclass,
                                                                         jstring type,
                                                                         jobject constant) {
  return nubo::jni::runNative<jint>(env, -100, [&]() -> jint {
    if (nubo::jni::readJavaString(env, type) == "level") {
      return nubo::system::marshal::Marshal<nubo::system::util::LogLevel>::from_jni(env, constant);
    }
    return nubo::system::marshal::Marshal<clm::ResultCode>::from_jni(env, constant);
  });
}

namespace {

std::mutex g_logLock;
std::vector<std::string> g_log;  // g_logLock

void captureRecord(int priority, const char* tag, const char* text) {
  std::lock_guard<std::mutex> guard(g_logLock);
  g_log.push_back(std::to_string(priority) + " " + tag + ": " + text);
}

}  // namespace

// static void captureAndroidLog(boolean on): the bindings' log records go to
// the probe (on) or back to stderr.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_LogProbe_captureAndroidLog(JNIEnv*, jclass,
                                                                              jboolean on) {
  nubo::jni::android_log_standin::setSink(on ? &captureRecord : nullptr);
}

// static String[] takeAndroidLog(): "priority tag: text" of the records
// captured since the last call.
extern "C" JNIEXPORT jobjectArray JNICALL Java_nbsdk_probe_LogProbe_takeAndroidLog(JNIEnv* env,
                                                                                   jclass) {
  return nubo::jni::runNative<jobjectArray>(env, nullptr, [&]() -> jobjectArray {
    std::vector<std::string> records;
    {
      std::lock_guard<std::mutex> guard(g_logLock);
      records.swap(g_log);
    }
    nubo::jni::LocalRef<jclass> stringClass = nubo::jni::findClass(env, "java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(records.size()), stringClass.get(), nullptr);
    if (array == nullptr) return nullptr;
    for (std::size_t i = 0; i < records.size(); ++i) {
      nubo::jni::LocalRef<jstring> text =
          nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, records[i]));
      if (!text) return nullptr;
      env->SetObjectArrayElement(array, static_cast<jsize>(i), text.get());
      if (nubo::jni::exceptionPending(env)) return nullptr;
    }
    return array;
  });
}

// static Object oddCompositeMap(): the Java form of a native composite map
// whose layers test the dispatch by type text, in this order: a grid layer;
// a grid layer whose type text was changed to "vnd.brenwix.map-layer/other"
// (no converter: left out with a warning); an unknown layer claiming the
// grid type (converted as the unknown layer it is); an empty slot; a points
// layer.
extern "C" JNIEXPORT jobject JNICALL Java_nbsdk_probe_LogProbe_oddCompositeMap(JNIEnv* env,
                                                                               jclass) {
  return nubo::jni::runNative<jobject>(env, nullptr, [&]() -> jobject {
    namespace objects = nubo::robot_platforms::objects;
    objects::CompositeMap map;
    boost::shared_ptr<objects::GridMapLayer> grid = boost::make_shared<objects::GridMapLayer>();
    grid->setType(objects::GridMapLayer::Type);
    grid->setName("grid");
    grid->setDimension(Eigen::Vector2i(1, 1));
    grid->mapData().assign(1, 7);
    map.maps().push_back(grid);
    boost::shared_ptr<objects::GridMapLayer> retyped = boost::make_shared<objects::GridMapLayer>();
    retyped->setType("vnd.brenwix.map-layer/other");
    map.maps().push_back(retyped);
    boost::shared_ptr<objects::UnknownMapLayer> pretender =
        boost::make_shared<objects::UnknownMapLayer>();
    pretender->setType(objects::GridMapLayer::Type);
    pretender->setName("pretender");
    pretender->rawBody().assign(3, 9);
    map.maps().push_back(pretender);
    map.maps().push_back(boost::shared_ptr<objects::MapLayer>());
    boost::shared_ptr<objects::PointsMapLayer> points =
        boost::make_shared<objects::PointsMapLayer>();
    points->setType(objects::PointsMapLayer::Type);
    map.maps().push_back(points);
    return nubo::system::marshal::Marshal<objects::CompositeMap>::to_jni(env, map);
  });
}
