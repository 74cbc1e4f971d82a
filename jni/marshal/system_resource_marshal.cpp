#include "marshal/system_resource_marshal.h"

#include <cstdint>
#include <string>

#include "bridge/java_string.h"
#include "marshal/enum_marshal.h"
#include "marshal/list_marshal.h"
#include "marshal/marshal_support.h"

namespace nubo { namespace system { namespace marshal {

using nubo::features::system_resource::OperationAuditLog;
using nubo::jni::LocalRef;
using nubo::message::depth_camera::DepthCameraFrame;

namespace {

const char* const kShutdownParamClass = "com/brenwix/corvanta/robot/CorvcoreShutdownParam";
const char* const kAuditLogClass = "com/brenwix/corvanta/robot/OperationAuditLog";
const char* const kDepthFrameClass = "com/brenwix/corvanta/message/DepthCameraFrame";

// Calls a required String setter with a new Java string of `text`.
bool setText(JNIEnv* env, jclass cls, jobject object, const char* setter, const std::string& text) {
  const jmethodID method = nubo::jni::methodId(env, cls, setter, "(Ljava/lang/String;)V");
  if (method == nullptr) {
    return false;
  }
  LocalRef<jstring> value = nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, text));
  if (!value) {
    return false;
  }
  return nubo::jni::callSetter(env, object, method, value.get());
}

// One text of an audit record: the getter must exist (`missingMethod`) and
// answer a string (`missingValue`). `unreadable` is the text for a value the
// characters of which cannot be had: an object that is not a string.
std::string readAuditText(JNIEnv* env, jclass cls, jobject object, const char* getter,
                          const char* missingMethod, const char* missingValue,
                          const char* unreadable) {
  const jmethodID method =
      support::strictGetter(env, cls, getter, "()Ljava/lang/String;", missingMethod);
  LocalRef<jobject> text = nubo::jni::callObject(env, object, method);
  if (!text) {
    throw ConversionError(missingValue);
  }
  LocalRef<jclass> stringClass = nubo::jni::findOptionalClass(env, "java/lang/String");
  if (!nubo::jni::isInstanceOf(env, text.get(), stringClass.get())) {
    throw ConversionError(unreadable);
  }
  return nubo::jni::readJavaString(env, static_cast<jstring>(text.get()));
}

}  // namespace

jobject Marshal<nubo::core::CorvcoreShutdownParam>::to_jni(
    JNIEnv* env, const nubo::core::CorvcoreShutdownParam& value) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, kShutdownParamClass);
  if (!cls) {
    return nullptr;
  }
  LocalRef<jobject> object = nubo::jni::newObject(env, kShutdownParamClass, "()V");
  if (!object) {
    return nullptr;
  }
  if (!support::callSetter(env, cls.get(), object.get(), "setRestartTimeIntervalMinute", "(I)V",
                           false, static_cast<jint>(value.restartTimeIntervalMinute()))) {
    return nullptr;
  }
  return object.release();
}

nubo::core::CorvcoreShutdownParam Marshal<nubo::core::CorvcoreShutdownParam>::from_jni(
    JNIEnv* env, jobject object) {
  nubo::core::CorvcoreShutdownParam param;
  LocalRef<jclass> cls = support::classByPath(env, object, kShutdownParamClass);
  if (!cls) {
    return param;
  }
  const jmethodID getter =
      nubo::jni::optionalMethodId(env, cls.get(), "getRestartTimeIntervalMinute", "()I");
  if (getter != nullptr) {
    param.restartTimeIntervalMinute() =
        static_cast<std::uint32_t>(nubo::jni::callInt(env, object, getter));
  }
  return param;
}

jobject Marshal<OperationAuditLog>::to_jni(JNIEnv* env, const OperationAuditLog& value) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, kAuditLogClass);
  if (!cls) {
    return nullptr;
  }
  LocalRef<jobject> object = nubo::jni::newObject(env, kAuditLogClass, "()V");
  if (!object) {
    return nullptr;
  }
  const jint timestamp = static_cast<jint>(static_cast<std::uint32_t>(value.timestamp));
  if (!support::callSetter(env, cls.get(), object.get(), "setTimestamp", "(I)V", true, timestamp)) {
    return nullptr;
  }
  if (!setText(env, cls.get(), object.get(), "setPeerIp", value.peer_ip)) {
    return nullptr;
  }
  LocalRef<jobject> level = nubo::jni::adoptLocal(
      env, Marshal<nubo::features::system_resource::OperationAuditLevel>::to_jni(env, value.level));
  if (!level) {
    return nullptr;
  }
  if (!support::callSetter(env, cls.get(), object.get(), "setOperationAuditLevel",
                           "(Lcom/brenwix/corvanta/robot/OperationAuditLevel;)V", true,
                           level.get())) {
    return nullptr;
  }
  if (!setText(env, cls.get(), object.get(), "setSource", value.source) ||
      !setText(env, cls.get(), object.get(), "setContent", value.content) ||
      !setText(env, cls.get(), object.get(), "setTimestampstr", value.timestampstr)) {
    return nullptr;
  }
  return object.release();
}

OperationAuditLog Marshal<OperationAuditLog>::from_jni(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    throw ConversionError("can not find the java OperationAuditLog class");
  }
  const jmethodID getTimestamp =
      support::strictGetter(env, cls.get(), "getTimestamp", "()I",
                            "get the java OperationAuditLog getTimestamp method fail");
  const jmethodID getLevel =
      support::strictGetter(env, cls.get(), "getOperationAuditLevel",
                            "()Lcom/brenwix/corvanta/robot/OperationAuditLevel;",
                            "get the java OperationAuditLog getOperationAuditLevel method fail");

  OperationAuditLog log;
  log.timestamp = static_cast<std::uint64_t>(
      static_cast<std::int64_t>(nubo::jni::callInt(env, object, getTimestamp)));
  {
    LocalRef<jobject> level = nubo::jni::callObject(env, object, getLevel);
    if (!level) {
      throw ConversionError("get the java OperationAuditLog operationAuditLevel fail");
    }
    log.level =
        Marshal<nubo::features::system_resource::OperationAuditLevel>::from_jni(env, level.get());
  }
  log.peer_ip = readAuditText(
      env, cls.get(), object, "getPeerIp", "get the java OperationAuditLog getPeerIp method fail",
      "get the java OperationAuditLog peerId fail", "parse the jstring peerId to char* fail");
  log.source = readAuditText(
      env, cls.get(), object, "getSource", "get the java OperationAuditLog getSource method fail",
      "get the java OperationAuditLog source fail", "parse the jstring source to char* fail");
  log.content = readAuditText(
      env, cls.get(), object, "getContent", "get the java OperationAuditLog getContent method fail",
      "get the java OperationAuditLog content fail", "parse the jstring content to char* fail");
  log.timestampstr = readAuditText(env, cls.get(), object, "getTimestampstr",
                                   "get the java OperationAuditLog getTimestampstr method fail",
                                   "get the java OperationAuditLog timestampstr fail",
                                   "parse the jstring timestampstr to char* fail");
  return log;
}

namespace {

struct FrameFloat {
  const char* setter;
  const char* getter;
  float DepthCameraFrame::*field;
};

const FrameFloat kFrameFloats[] = {
    {"setMinValidDistance", "getMinValidDistance", &DepthCameraFrame::minValidDistance},
    {"setMaxValidDistance", "getMaxValidDistance", &DepthCameraFrame::maxValidDistance},
    {"setMinFovPitch", "getMinFovPitch", &DepthCameraFrame::minFovPitch},
    {"setMaxFovPitch", "getMaxFovPitch", &DepthCameraFrame::maxFovPitch},
    {"setMinFovYaw", "getMinFovYaw", &DepthCameraFrame::minFovYaw},
    {"setMaxFovYaw", "getMaxFovYaw", &DepthCameraFrame::maxFovYaw},
};

struct FrameInt {
  const char* setter;
  const char* getter;
  int DepthCameraFrame::*field;
};

const FrameInt kFrameInts[] = {
    {"setCols", "getCols", &DepthCameraFrame::cols},
    {"setRows", "getRows", &DepthCameraFrame::rows},
};

}  // namespace

jobject Marshal<DepthCameraFrame>::to_jni(JNIEnv* env, const DepthCameraFrame& value) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, kDepthFrameClass);
  if (!cls) {
    return nullptr;
  }
  LocalRef<jobject> object = nubo::jni::newObject(env, kDepthFrameClass, "()V");
  if (!object) {
    return nullptr;
  }
  for (const FrameFloat& f : kFrameFloats) {
    if (!support::callSetter(env, cls.get(), object.get(), f.setter, "(F)V", false,
                             value.*(f.field))) {
      return nullptr;
    }
  }
  for (const FrameInt& f : kFrameInts) {
    if (!support::callSetter(env, cls.get(), object.get(), f.setter, "(I)V", false,
                             static_cast<jint>(value.*(f.field)))) {
      return nullptr;
    }
  }
  const jmethodID setData =
      nubo::jni::optionalMethodId(env, cls.get(), "setData", "(Ljava/util/ArrayList;)V");
  if (setData != nullptr) {
    LocalRef<jobject> data =
        nubo::jni::adoptLocal(env, Marshal<std::vector<float> >::to_jni(env, value.data));
    if (!data) {
      return nullptr;
    }
    if (!nubo::jni::callSetter(env, object.get(), setData, data.get())) {
      return nullptr;
    }
  }
  return object.release();
}

DepthCameraFrame Marshal<DepthCameraFrame>::from_jni(JNIEnv* env, jobject object) {
  DepthCameraFrame frame;
  LocalRef<jclass> cls = support::classByPath(env, object, kDepthFrameClass);
  if (!cls) {
    return frame;
  }
  for (const FrameFloat& f : kFrameFloats) {
    const jmethodID getter = nubo::jni::optionalMethodId(env, cls.get(), f.getter, "()F");
    if (getter != nullptr) frame.*(f.field) = nubo::jni::callFloat(env, object, getter);
  }
  for (const FrameInt& f : kFrameInts) {
    const jmethodID getter = nubo::jni::optionalMethodId(env, cls.get(), f.getter, "()I");
    if (getter != nullptr) frame.*(f.field) = nubo::jni::callInt(env, object, getter);
  }
  const jmethodID getData =
      nubo::jni::optionalMethodId(env, cls.get(), "getData", "()Ljava/util/ArrayList;");
  if (getData != nullptr) {
    LocalRef<jobject> data = nubo::jni::callObject(env, object, getData);
    frame.data = Marshal<std::vector<float> >::from_jni(env, data.get());
  }
  return frame;
}

}}}  // namespace nubo::system::marshal
