// The impact sensor natives of com/brenwix/corvanta/tav/CorvantaTavPlatform:
// the sensors with their descriptions, one value, all values and the values
// of chosen sensors, on whichever platform the flag names. An operation that
// answers false gives null.
//
// The list of sensor ids is read through the methods of java/util/List, so
// any list works. A null id, list or list element raises
// NullPointerException and sends nothing; an element that is not an Integer
// is a conversion failure.
#include <map>
#include <vector>

#include <jni.h>

#include "bridge/java_collections.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "features/impact_sensor/impact_sensor_types.h"
#include "marshal/enum_marshal.h"
#include "marshal/geometry_marshal.h"
#include "marshal/marshal.h"
#include "marshal/sensor_marshal.h"
#include "natives/platform_natives.h"

using nubo::jni::LocalRef;
using nubo::jni::onPlatform;
using nubo::jni::requireArgument;
using nubo::system::marshal::ConversionError;
using nubo::system::marshal::Marshal;

namespace {

namespace is = nubo::features::impact_sensor;

const char* const kInfoClass = "com/brenwix/corvanta/robot/ImpactSensorInfo";
const char* const kInfoConstructor =
    "(ILcom/brenwix/corvanta/robot/Pose;Lcom/brenwix/corvanta/robot/ImpactSensorType;"
    "Lcom/brenwix/corvanta/robot/SensorType;F)V";

// java/lang/Integer with its unboxing method.
struct IntegerClass {
  LocalRef<jclass> cls;
  jmethodID intValue = nullptr;

  explicit IntegerClass(JNIEnv* env) : cls(nubo::jni::findClass(env, "java/lang/Integer")) {
    if (cls) {
      intValue = nubo::jni::methodId(env, cls.get(), "intValue", "()I");
    }
  }
  bool ok() const { return intValue != nullptr; }
};

// The id of a sensor given as an Integer; `what` names it when it is null.
int readSensorId(JNIEnv* env, const IntegerClass& integer, jobject id, const char* what) {
  requireArgument(env, id, what);
  if (!nubo::jni::isInstanceOf(env, id, integer.cls.get())) {
    throw ConversionError("the sensor id is not a java Integer");
  }
  return nubo::jni::callInt(env, id, integer.intValue);
}

// The Java description of one sensor; null when it cannot be made.
LocalRef<jobject> newSensorInfo(JNIEnv* env, jclass cls, jmethodID constructor,
                                const is::ImpactSensorInfo& sensor) {
  LocalRef<jobject> pose =
      nubo::jni::adoptLocal(env, Marshal<nubo::core::Pose>::to_jni(env, sensor.pose));
  nubo::jni::throwIfExceptionPending(env);
  LocalRef<jobject> type =
      nubo::jni::adoptLocal(env, Marshal<is::ImpactSensorType>::to_jni(env, sensor.type));
  nubo::jni::throwIfExceptionPending(env);
  LocalRef<jobject> coreType = nubo::jni::adoptLocal(
      env, Marshal<nubo::core::SensorType>::to_jni(env, sensor.coreSensorType));
  nubo::jni::throwIfExceptionPending(env);
  LocalRef<jobject> info = nubo::jni::adoptLocal(
      env, env->NewObject(cls, constructor, static_cast<jint>(sensor.id), pose.get(), type.get(),
                          coreType.get(), static_cast<jfloat>(sensor.refreshFreq)));
  nubo::jni::throwIfExceptionPending(env);
  return info;
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getSensors(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    std::vector<is::ImpactSensorInfo> sensors;
    if (!facade.getSensors(sensors)) {
      return nullptr;
    }
    nubo::jni::JavaListBuilder list(env);
    if (!list.ok()) {
      return nullptr;
    }
    LocalRef<jclass> cls = nubo::jni::findClass(env, kInfoClass);
    if (!cls) {
      return nullptr;
    }
    const jmethodID constructor = nubo::jni::methodId(env, cls.get(), "<init>", kInfoConstructor);
    if (constructor == nullptr) {
      return nullptr;
    }
    for (const is::ImpactSensorInfo& sensor : sensors) {
      LocalRef<jobject> info = newSensorInfo(env, cls.get(), constructor, sensor);
      if (list.add(info.get()) == nubo::jni::JavaListBuilder::Failed) {
        return nullptr;
      }
    }
    return list.release();
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getSensorValue(JNIEnv* env, jobject self,
                                                                 jobject sensorId) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const IntegerClass integer(env);
    if (!integer.ok()) {
      return nullptr;
    }
    const int id = readSensorId(env, integer, sensorId, "sensorId");
    is::ImpactSensorValue value;
    if (!facade.getSensorValue(id, value)) {
      return nullptr;
    }
    return Marshal<is::ImpactSensorValue>::to_jni(env, value);
  });
}

// Every sensor's value, in ascending id order.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getSensorValues__(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    std::map<int, is::ImpactSensorValue> values;
    if (!facade.getSensorValues(values)) {
      return nullptr;
    }
    nubo::jni::JavaMapBuilder map(env);
    if (!map.ok()) {
      return nullptr;
    }
    LocalRef<jclass> integerClass = nubo::jni::findClass(env, "java/lang/Integer");
    if (!integerClass) {
      return nullptr;
    }
    const jmethodID integerConstructor =
        nubo::jni::methodId(env, integerClass.get(), "<init>", "(I)V");
    if (integerConstructor == nullptr) {
      return nullptr;
    }
    for (const auto& entry : values) {
      LocalRef<jobject> key = nubo::jni::adoptLocal(
          env,
          env->NewObject(integerClass.get(), integerConstructor, static_cast<jint>(entry.first)));
      nubo::jni::throwIfExceptionPending(env);
      LocalRef<jobject> value =
          nubo::jni::adoptLocal(env, Marshal<is::ImpactSensorValue>::to_jni(env, entry.second));
      nubo::jni::throwIfExceptionPending(env);
      if (!map.put(key.get(), value.get())) {
        throw nubo::jni::JavaExceptionPending();
      }
    }
    return map.release();
  });
}

// The values of the chosen sensors, in the order of the ids; null when the
// robot leaves one out.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getSensorValues__Ljava_util_List_2(
    JNIEnv* env, jobject self, jobject sensorIds) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    requireArgument(env, sensorIds, "sensorIds");
    const IntegerClass integer(env);
    if (!integer.ok()) {
      return nullptr;
    }
    nubo::jni::JavaListBuilder list(env);
    if (!list.ok()) {
      return nullptr;
    }
    const nubo::jni::JavaListReader reader(env, sensorIds);
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(reader.size()));
    for (jint i = 0; i < reader.size(); ++i) {
      LocalRef<jobject> element = reader.get(i);
      ids.push_back(readSensorId(env, integer, element.get(), "sensorId"));
    }
    std::vector<is::ImpactSensorValue> values;
    if (!facade.getSensorValues(ids, values)) {
      return nullptr;
    }
    if (values.size() != ids.size()) {
      return nullptr;
    }
    for (const is::ImpactSensorValue& value : values) {
      LocalRef<jobject> object =
          nubo::jni::adoptLocal(env, Marshal<is::ImpactSensorValue>::to_jni(env, value));
      nubo::jni::throwIfExceptionPending(env);
      if (list.add(object.get()) == nubo::jni::JavaListBuilder::Failed) {
        return nullptr;
      }
    }
    return list.release();
  });
}
