// The system resource natives of com/brenwix/corvanta/tav/CorvantaTavPlatform:
// power and battery, device information, health, module restart and core
// shutdown, system parameters, binary configuration, laser scan, depth-camera
// frames, operation audit logs, user-defined bus messages and the network.
// Each calls the operation of the same name on the platform the flag names;
// publishDepthCamFrame and getOperationAuditLogs only reach the controller
// (on the agent the audit log is an empty list, without a request).
//
// A null restart mode, shutdown parameter, parameter name or value, binary
// configuration, depth-camera frame, network option map, or a null key or
// value in that map raises NullPointerException and sends nothing. Texts
// from the robot become Java strings through the safe UTF-8 conversion.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/json.h>
#include <jni.h>

#include "bridge/exception_translation.h"
#include "bridge/java_collections.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "core/corvcore_shutdown_param.h"
#include "features/system_resource/base_health_info.h"
#include "features/system_resource/device_info.h"
#include "features/system_resource/laser_scan.h"
#include "features/system_resource/network_status.h"
#include "features/system_resource/operation_audit_log.h"
#include "features/system_resource/power_status.h"
#include "features/system_resource/system_resource_enums.h"
#include "marshal/box_marshal.h"
#include "marshal/byte_array.h"
#include "marshal/enum_marshal.h"
#include "marshal/geometry_marshal.h"
#include "marshal/marshal.h"
#include "marshal/string_marshal.h"
#include "marshal/system_resource_marshal.h"
#include "natives/platform_natives.h"

using nubo::jni::JavaListBuilder;
using nubo::jni::JavaMapBuilder;
using nubo::jni::JavaMapReader;
using nubo::jni::LocalRef;
using nubo::jni::onControllerOnly;
using nubo::jni::onPlatform;
using nubo::jni::requireArgument;
using nubo::system::marshal::ConversionError;
using nubo::system::marshal::Marshal;

namespace {

namespace sr = nubo::features::system_resource;

typedef nubo::message::depth_camera::DepthCameraFrame DepthCameraFrame;
typedef nubo::robot_platforms::CorvantaCorePlatform CorvantaCorePlatform;

const char* const kRobotPackage = "com/brenwix/corvanta/robot/";

std::string robotClass(const char* name) { return std::string(kRobotPackage) + name; }

// The constant `name` of the Java enum com/brenwix/corvanta/robot/<enumName>,
// read as its static field; null when the class or the field is missing.
LocalRef<jobject> robotEnumConstant(JNIEnv* env, const char* enumName, const char* name) {
  const std::string path = robotClass(enumName);
  LocalRef<jclass> cls = nubo::jni::findClass(env, path.c_str());
  if (!cls) {
    return LocalRef<jobject>();
  }
  const std::string signature = "L" + path + ";";
  const jfieldID field = nubo::jni::staticFieldId(env, cls.get(), name, signature.c_str());
  if (field == nullptr) {
    return LocalRef<jobject>();
  }
  return nubo::jni::adoptLocal(env, env->GetStaticObjectField(cls.get(), field));
}

const char* dockingStatusName(sr::DockingStatus status) {
  switch (status) {
    case sr::DockingStatusUnknown:
      return "Unknown";
    case sr::DockingStatusOnDock:
      return "OnDock";
    case sr::DockingStatusNotOnDock:
      return "NotOnDock";
  }
  return nullptr;
}

const char* sleepModeName(sr::SleepMode mode) {
  switch (mode) {
    case sr::SleepModeUnknown:
      return "Unknown";
    case sr::SleepModeAwake:
      return "Awake";
    case sr::SleepModeWakingUp:
      return "WakingUp";
    case sr::SleepModeAsleep:
      return "Asleep";
  }
  return nullptr;
}

jobject newPowerStatus(JNIEnv* env, const sr::PowerStatus& status) {
  const char* docking = dockingStatusName(status.dockingStatus);
  const char* sleep = sleepModeName(status.sleepMode);
  if (docking == nullptr || sleep == nullptr) {
    return nullptr;
  }
  LocalRef<jobject> dockingConstant = robotEnumConstant(env, "DockingStatus", docking);
  if (!dockingConstant) {
    return nullptr;
  }
  LocalRef<jobject> sleepConstant = robotEnumConstant(env, "SleepMode", sleep);
  if (!sleepConstant) {
    return nullptr;
  }
  return nubo::jni::newObject(env, robotClass("PowerStatus").c_str(),
                              "(ZLcom/brenwix/corvanta/robot/DockingStatus;ZILcom/brenwix/corvanta/"
                              "robot/SleepMode;)V",
                              static_cast<jboolean>(status.isDCConnected ? JNI_TRUE : JNI_FALSE),
                              dockingConstant.get(),
                              static_cast<jboolean>(status.isCharging ? JNI_TRUE : JNI_FALSE),
                              static_cast<jint>(status.batteryPercentage), sleepConstant.get())
      .release();
}

jobject newLaserScan(JNIEnv* env, const sr::LaserScan& scan) {
  LocalRef<jobject> pose =
      nubo::jni::adoptLocal(env, Marshal<nubo::core::Pose>::to_jni(env, scan.getLaserPointsPose()));
  if (!pose) {
    return nullptr;
  }
  JavaListBuilder points(env, JavaListBuilder::Vector);
  if (!points.ok()) {
    return nullptr;
  }
  LocalRef<jclass> pointClass = nubo::jni::findClass(env, robotClass("LaserPoint").c_str());
  if (!pointClass) {
    return nullptr;
  }
  const jmethodID pointConstructor = nubo::jni::methodId(env, pointClass.get(), "<init>", "(FFZ)V");
  if (pointConstructor == nullptr) {
    return nullptr;
  }
  for (const nubo::core::LaserPoint& point : scan.getLaserPoints()) {
    LocalRef<jobject> object = nubo::jni::adoptLocal(
        env,
        env->NewObject(pointClass.get(), pointConstructor, static_cast<jfloat>(point.distance()),
                       static_cast<jfloat>(point.angle()),
                       static_cast<jboolean>(point.valid() ? JNI_TRUE : JNI_FALSE)));
    nubo::jni::throwIfExceptionPending(env);
    if (points.add(object.get()) == JavaListBuilder::Failed) {
      return nullptr;
    }
  }
  LocalRef<jobject> vector = nubo::jni::adoptLocal(env, points.release());
  return nubo::jni::newObject(env, robotClass("LaserScan").c_str(),
                              "(Ljava/util/Vector;Lcom/brenwix/corvanta/robot/Pose;)V",
                              vector.get(), pose.get())
      .release();
}

jobject newHealthInfo(JNIEnv* env, const sr::BaseHealthInfo& health) {
  JavaListBuilder errors(env);
  if (!errors.ok()) {
    return nullptr;
  }
  LocalRef<jclass> errorClass;
  jmethodID errorConstructor = nullptr;
  for (const sr::BaseError& error : health.baseError) {
    if (!errorClass) {
      errorClass = nubo::jni::findClass(env, robotClass("HealthInfo$BaseError").c_str());
      if (!errorClass) {
        return nullptr;
      }
      errorConstructor =
          nubo::jni::methodId(env, errorClass.get(), "<init>", "(IIIIILjava/lang/String;II)V");
      if (errorConstructor == nullptr) {
        return nullptr;
      }
    }
    LocalRef<jstring> message =
        nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, error.message));
    if (!message) {
      return nullptr;
    }
    LocalRef<jobject> object = nubo::jni::adoptLocal(
        env, env->NewObject(errorClass.get(), errorConstructor, static_cast<jint>(error.id),
                            static_cast<jint>(error.errorCode), static_cast<jint>(error.level),
                            static_cast<jint>(error.component),
                            static_cast<jint>(error.componentErrorCode), message.get(),
                            static_cast<jint>(error.componentErrorType),
                            static_cast<jint>(error.componentErrorDeviceId)));
    nubo::jni::throwIfExceptionPending(env);
    if (errors.add(object.get()) == JavaListBuilder::Failed) {
      return nullptr;
    }
  }
  LocalRef<jclass> healthClass = nubo::jni::findClass(env, robotClass("HealthInfo").c_str());
  if (!healthClass) {
    return nullptr;
  }
  const jmethodID healthConstructor =
      nubo::jni::methodId(env, healthClass.get(), "<init>", "(ZZZLjava/util/ArrayList;)V");
  if (healthConstructor == nullptr) {
    return nullptr;
  }
  LocalRef<jobject> list = nubo::jni::adoptLocal(env, errors.release());
  LocalRef<jobject> info = nubo::jni::adoptLocal(
      env,
      env->NewObject(healthClass.get(), healthConstructor,
                     static_cast<jboolean>(health.hasWarning ? JNI_TRUE : JNI_FALSE),
                     static_cast<jboolean>(health.hasError ? JNI_TRUE : JNI_FALSE),
                     static_cast<jboolean>(health.hasFatal ? JNI_TRUE : JNI_FALSE), list.get()));
  nubo::jni::throwIfExceptionPending(env);
  const struct {
    const char* setter;
    const boost::optional<bool>& flag;
  } flags[] = {{"setHasSystemEmergencyStop", health.hasSystemEmergencyStop},
               {"setHasLidarDisconnected", health.hasLidarDisconnected},
               {"setHasTavDisconnected", health.hasTavDisconnected},
               {"setHasDepthCameraDisconnected", health.hasDepthCameraDisconnected}};
  for (const auto& flag : flags) {
    const jmethodID setter =
        nubo::jni::optionalMethodId(env, healthClass.get(), flag.setter, "(Ljava/lang/Boolean;)V");
    if (setter == nullptr) {
      continue;
    }
    LocalRef<jobject> value =
        nubo::jni::adoptLocal(env, Marshal<boost::optional<bool> >::to_jni(env, flag.flag));
    nubo::jni::throwIfExceptionPending(env);
    if (!nubo::jni::callSetter(env, info.get(), setter, value.get())) {
      throw nubo::jni::JavaExceptionPending();
    }
  }
  return info.release();
}

jobject newOperationAuditLogs(JNIEnv* env, const std::vector<sr::OperationAuditLog>& logs) {
  JavaListBuilder list(env);
  if (!list.ok()) {
    return nullptr;
  }
  for (const sr::OperationAuditLog& log : logs) {
    LocalRef<jobject> object =
        nubo::jni::adoptLocal(env, Marshal<sr::OperationAuditLog>::to_jni(env, log));
    if (!object) {
      return nullptr;
    }
    if (list.add(object.get()) == JavaListBuilder::Failed) {
      return nullptr;
    }
  }
  return list.release();
}

// The Java map of the network options, checked whole before anything is
// sent; a later equal key replaces the earlier value.
std::map<std::string, std::string> readNetworkOptions(JNIEnv* env, jobject options,
                                                      bool& readable) {
  std::map<std::string, std::string> result;
  readable = false;
  LocalRef<jclass> mapClass = nubo::jni::findClass(env, "java/util/HashMap");
  if (!mapClass) {
    return result;
  }
  const JavaMapReader reader(env, mapClass.get(), JavaMapReader::Required);
  if (!reader.ok()) {
    return result;
  }
  LocalRef<jclass> stringClass = nubo::jni::findClass(env, "java/lang/String");
  if (!stringClass) {
    return result;
  }
  const JavaMapReader::Walk walk = reader.walk(options, [&](const JavaMapReader::Entry& entry) {
    requireArgument(env, entry.key(), "network option key");
    LocalRef<jobject> value = entry.value();
    requireArgument(env, value.get(), "network option value");
    if (!nubo::jni::isInstanceOf(env, entry.key(), stringClass.get()) ||
        !nubo::jni::isInstanceOf(env, value.get(), stringClass.get())) {
      throw ConversionError("a network option is not a java String");
    }
    result[nubo::jni::readJavaString(env, static_cast<jstring>(entry.key()))] =
        nubo::jni::readJavaString(env, static_cast<jstring>(value.get()));
  });
  readable = walk == JavaMapReader::Walked;
  return result;
}

jobject newNetworkStatus(JNIEnv* env, const sr::NetworkStatus& status) {
  JavaMapBuilder map(env);
  if (!map.ok()) {
    return nullptr;
  }
  for (const auto& entry : status.options) {
    LocalRef<jstring> key = nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, entry.first));
    if (!key) {
      return nullptr;
    }
    LocalRef<jstring> value =
        nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, entry.second));
    if (!value) {
      return nullptr;
    }
    if (!map.put(key.get(), value.get())) {
      throw nubo::jni::JavaExceptionPending();
    }
  }
  return map.release();
}

template <class Facade>
jobject newKBusResult(JNIEnv* env, jbyteArray data, Facade& facade) {
  const std::string path = robotClass("SendAndRecvUserDefinedKBusMsgResult");
  LocalRef<jclass> cls = nubo::jni::findClass(env, path.c_str());
  if (!cls) {
    return nullptr;
  }
  const jmethodID constructor = nubo::jni::methodId(env, cls.get(), "<init>", "()V");
  const jmethodID setRetCode = nubo::jni::methodId(env, cls.get(), "setRetCode", "(I)V");
  const jmethodID setRecvData = nubo::jni::methodId(env, cls.get(), "setRecvData", "([B)V");
  if (constructor == nullptr || setRetCode == nullptr || setRecvData == nullptr) {
    return nullptr;
  }
  LocalRef<jobject> result = nubo::jni::adoptLocal(env, env->NewObject(cls.get(), constructor));
  if (!result || nubo::jni::exceptionPending(env)) {
    return nullptr;
  }
  std::vector<unsigned char> message;
  nubo::jni::internal::assignUByteVectorByJavaByteArray(env, data, message);
  nubo::jni::throwIfExceptionPending(env);
  std::vector<unsigned char> received;
  const int code = facade.sendAndRecvUserDefinedKBUSMessage(
      message.data(), static_cast<unsigned int>(message.size()), received);
  if (!nubo::jni::callSetter(env, result.get(), setRetCode, static_cast<jint>(code))) {
    throw nubo::jni::JavaExceptionPending();
  }
  // An empty answer is an empty array, not null.
  static const unsigned char kNoBytes = 0;
  LocalRef<jbyteArray> bytes = nubo::jni::adoptLocal(
      env,
      nubo::jni::internal::createJavaByteArray(env, received.empty() ? &kNoBytes : received.data(),
                                               static_cast<std::uint32_t>(received.size())));
  nubo::jni::throwIfExceptionPending(env);
  if (!nubo::jni::callSetter(env, result.get(), setRecvData, static_cast<jobject>(bytes.get()))) {
    throw nubo::jni::JavaExceptionPending();
  }
  return result.release();
}

// The one field of the device information that `pick` chooses, as a Java
// string.
template <class Pick>
jstring deviceText(JNIEnv* env, jobject self, Pick&& pick) {
  return onPlatform(env, self, jstring(nullptr), [&](auto& facade) -> jstring {
    const sr::DeviceInfo info = facade.getDeviceInfo();
    return nubo::jni::newJavaString(env, pick(info));
  });
}

template <class Pick>
jint deviceNumber(JNIEnv* env, jobject self, Pick&& pick) {
  return onPlatform(env, self, jint(-1), [&](auto& facade) -> jint {
    const sr::DeviceInfo info = facade.getDeviceInfo();
    return static_cast<jint>(pick(info));
  });
}

jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

}  // namespace

extern "C" JNIEXPORT jint JNICALL NUBO_PLATFORM_NATIVE(getBatteryPercentage)(JNIEnv* env,
                                                                             jobject self) {
  return onPlatform(env, self, jint(-1), [&](auto& facade) -> jint {
    return static_cast<jint>(facade.getBatteryPercentage());
  });
}

extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(getBatteryIsCharging)(JNIEnv* env,
                                                                                 jobject self) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    return toJava(facade.getBatteryIsCharging());
  });
}

extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(getDCIsConnected)(JNIEnv* env,
                                                                             jobject self) {
  return onPlatform(env, self, jboolean(JNI_FALSE),
                    [&](auto& facade) -> jboolean { return toJava(facade.getDCIsConnected()); });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getPowerStatus)(JNIEnv* env,
                                                                          jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return newPowerStatus(env, facade.getPowerStatus());
  });
}

extern "C" JNIEXPORT void JNICALL NUBO_PLATFORM_NATIVE(wakeUp)(JNIEnv* env, jobject self) {
  onPlatform(env, self, [&](auto& facade) { facade.wakeUp(); });
}

extern "C" JNIEXPORT jstring JNICALL NUBO_PLATFORM_NATIVE(getDeviceId)(JNIEnv* env, jobject self) {
  return deviceText(env, self, [](const sr::DeviceInfo& info) { return info.deviceID(); });
}

extern "C" JNIEXPORT jint JNICALL NUBO_PLATFORM_NATIVE(getManufacturerId)(JNIEnv* env,
                                                                          jobject self) {
  return deviceNumber(env, self, [](const sr::DeviceInfo& info) { return info.manufacturerID(); });
}

extern "C" JNIEXPORT jstring JNICALL NUBO_PLATFORM_NATIVE(getManufacturerName)(JNIEnv* env,
                                                                               jobject self) {
  return deviceText(env, self, [](const sr::DeviceInfo& info) { return info.manufacturerName(); });
}

extern "C" JNIEXPORT jint JNICALL NUBO_PLATFORM_NATIVE(getModelId)(JNIEnv* env, jobject self) {
  return deviceNumber(env, self, [](const sr::DeviceInfo& info) { return info.modelID(); });
}

extern "C" JNIEXPORT jstring JNICALL NUBO_PLATFORM_NATIVE(getModelName)(JNIEnv* env, jobject self) {
  return deviceText(env, self, [](const sr::DeviceInfo& info) { return info.modelName(); });
}

extern "C" JNIEXPORT jstring JNICALL NUBO_PLATFORM_NATIVE(getHardwareVersion)(JNIEnv* env,
                                                                              jobject self) {
  return deviceText(env, self, [](const sr::DeviceInfo& info) { return info.hardwareVersion(); });
}

extern "C" JNIEXPORT jstring JNICALL NUBO_PLATFORM_NATIVE(getSoftwareVersion)(JNIEnv* env,
                                                                              jobject self) {
  return deviceText(env, self, [](const sr::DeviceInfo& info) { return info.softwareVersion(); });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getRobotHealth)(JNIEnv* env,
                                                                          jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return newHealthInfo(env, facade.getRobotHealth());
  });
}

extern "C" JNIEXPORT void JNICALL NUBO_PLATFORM_NATIVE(clearRobotHealth)(JNIEnv* env, jobject self,
                                                                         jint errorId) {
  onPlatform(env, self, [&](auto& facade) { facade.clearRobotHealth(static_cast<int>(errorId)); });
}

extern "C" JNIEXPORT void JNICALL NUBO_PLATFORM_NATIVE(restartModule)(JNIEnv* env, jobject self,
                                                                      jobject mode) {
  onPlatform(env, self, [&](auto& facade) {
    requireArgument(env, mode, "mode");
    facade.restartModule(Marshal<sr::RestartMode>::from_jni(env, mode));
  });
}

extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(shutdownCorvcore)(JNIEnv* env,
                                                                             jobject self,
                                                                             jobject param) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    requireArgument(env, param, "param");
    return toJava(
        facade.shutdownCorvcore(Marshal<nubo::core::CorvcoreShutdownParam>::from_jni(env, param)));
  });
}

extern "C" JNIEXPORT void JNICALL NUBO_PLATFORM_NATIVE(setSystemParameter)(JNIEnv* env,
                                                                           jobject self,
                                                                           jstring name,
                                                                           jstring value) {
  onPlatform(env, self, [&](auto& facade) {
    requireArgument(env, name, "name");
    requireArgument(env, value, "value");
    facade.setSystemParameter(nubo::jni::readJavaString(env, name),
                              nubo::jni::readJavaString(env, value));
  });
}

extern "C" JNIEXPORT jstring JNICALL NUBO_PLATFORM_NATIVE(getSystemParameter)(JNIEnv* env,
                                                                              jobject self,
                                                                              jstring name) {
  return onPlatform(env, self, jstring(nullptr), [&](auto& facade) -> jstring {
    requireArgument(env, name, "name");
    return nubo::jni::newJavaString(
        env, facade.getSystemParameter(nubo::jni::readJavaString(env, name)));
  });
}

// The text must be JSON: otherwise ParseInvalidException with the reader's
// messages, and nothing is sent.
extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(updateBinaryConfig)(JNIEnv* env,
                                                                               jobject self,
                                                                               jstring config) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    requireArgument(env, config, "config");
    const std::string text = Marshal<std::string>::from_jni(env, config);
    Json::Reader reader;
    Json::Value value;
    if (!reader.parse(text, value, true)) {
      nubo::jni::throwJavaException(
          env, nubo::jni::JavaExceptionSpec{
                   "com/brenwix/corvanta/exceptions/ParseInvalidException",
                   "failed to parse string of json config: " + reader.getFormattedErrorMessages()});
      return JNI_FALSE;
    }
    return toJava(facade.updateBinaryConfig(value));
  });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getLaserScan)(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return newLaserScan(env, facade.getLaserScan());
  });
}

// The frame is converted before the flag is looked at; on the agent nothing
// more happens.
extern "C" JNIEXPORT void JNICALL NUBO_PLATFORM_NATIVE(publishDepthCamFrame)(JNIEnv* env,
                                                                             jobject self,
                                                                             jint sensorId,
                                                                             jobject frame) {
  onPlatform(env, self, [&](auto& facade) {
    requireArgument(env, frame, "frame");
    const DepthCameraFrame value = Marshal<DepthCameraFrame>::from_jni(env, frame);
    onControllerOnly(facade, [&](CorvantaCorePlatform& controller) {
      controller.publishDepthCamFrame(static_cast<int>(sensorId), value);
    });
  });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getOperationAuditLogs)(JNIEnv* env,
                                                                                 jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    std::vector<sr::OperationAuditLog> logs;
    onControllerOnly(facade, [&](CorvantaCorePlatform& controller) {
      logs = controller.getOperationAuditLogs();
    });
    return newOperationAuditLogs(env, logs);
  });
}

// A null array sends an empty message.
extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(sendAndRecvUserDefinedKBUSMessage)(
    JNIEnv* env, jobject self, jbyteArray data) {
  return onPlatform(env, self, jobject(nullptr),
                    [&](auto& facade) -> jobject { return newKBusResult(env, data, facade); });
}

extern "C" JNIEXPORT jboolean JNICALL NUBO_PLATFORM_NATIVE(configureNetwork)(JNIEnv* env,
                                                                             jobject self,
                                                                             jint mode,
                                                                             jobject options) {
  return onPlatform(env, self, jboolean(JNI_FALSE), [&](auto& facade) -> jboolean {
    if (mode < 0 || mode > 4) {
      return JNI_FALSE;
    }
    requireArgument(env, options, "options");
    bool readable = false;
    const std::map<std::string, std::string> values = readNetworkOptions(env, options, readable);
    if (!readable) {
      return JNI_FALSE;
    }
    return toJava(facade.configurateNetwork(static_cast<sr::NetworkMode>(mode), values));
  });
}

extern "C" JNIEXPORT jobject JNICALL NUBO_PLATFORM_NATIVE(getNetworkStatus)(JNIEnv* env,
                                                                            jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return newNetworkStatus(env, facade.getNetworkStatus());
  });
}
