#ifndef NUBO_JNI_MARSHAL_SENSOR_MARSHAL_H
#define NUBO_JNI_MARSHAL_SENSOR_MARSHAL_H

#include <jni.h>

#include "features/impact_sensor/impact_sensor_types.h"
#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// com/brenwix/corvanta/robot/ImpactSensorValue "(JF)V": the unsigned 32-bit
// time travels zero-extended as a long, and only its low 32 bits are read
// back. Read through the object's own getters, strictly.
template <>
struct Marshal<nubo::features::impact_sensor::ImpactSensorValue> {
  static jobject to_jni(JNIEnv* env, const nubo::features::impact_sensor::ImpactSensorValue& value);
  static nubo::features::impact_sensor::ImpactSensorValue from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
