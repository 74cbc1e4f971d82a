#include "marshal/sensor_marshal.h"

#include <cstdint>

#include "marshal/marshal_support.h"

namespace nubo { namespace system { namespace marshal {

jobject Marshal<nubo::features::impact_sensor::ImpactSensorValue>::to_jni(
    JNIEnv* env, const nubo::features::impact_sensor::ImpactSensorValue& value) {
  const jlong time = static_cast<jlong>(static_cast<std::uint32_t>(value.time));
  return nubo::jni::newObject(env, "com/brenwix/corvanta/robot/ImpactSensorValue", "(JF)V", time,
                              value.value)
      .release();
}

nubo::features::impact_sensor::ImpactSensorValue
Marshal<nubo::features::impact_sensor::ImpactSensorValue>::from_jni(JNIEnv* env, jobject object) {
  nubo::jni::LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    throw ConversionError("can not find the java ImpactSensorValue Class");
  }
  const jmethodID getTime =
      support::strictGetter(env, cls.get(), "getTime", "()J",
                            "can not find the java impactSensorValue Class Method: getTime");
  const jmethodID getValue =
      support::strictGetter(env, cls.get(), "getValue", "()F",
                            "can not find the java ImpactSensorValue Class Method: getValue");
  nubo::features::impact_sensor::ImpactSensorValue value;
  value.time = static_cast<std::uint32_t>(
      static_cast<std::uint64_t>(nubo::jni::callLong(env, object, getTime)) & 0xFFFFFFFFu);
  value.value = nubo::jni::callFloat(env, object, getValue);
  return value;
}

}}}  // namespace nubo::system::marshal
