#ifndef NUBO_JNI_MARSHAL_ENUM_MARSHAL_H
#define NUBO_JNI_MARSHAL_ENUM_MARSHAL_H

#include <boost/optional.hpp>
#include <jni.h>

#include "core/direction.h"
#include "features/impact_sensor/impact_sensor_types.h"
#include "features/impact_sensor/sensor_type.h"
#include "features/location_provider/map_types.h"
#include "features/motion_planner/recover_localization_options.h"
#include "features/system_resource/operation_audit_log.h"
#include "features/system_resource/system_resource_enums.h"
#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// Enumerations travel as the constants of Java enum classes: to_jni gives
// the static field named after the native value (null for a value without
// a constant), from_jni compares the constant's name() with the names in
// order; a null object reads as the empty name.

// com/brenwix/corvanta/action/MoveDirection: FORWARD, BACKWARD, TURN_RIGHT,
// TURN_LEFT. Other values give null; from_jni of a null object or another
// name is a conversion failure ("invalid MoveDirection"): a robot must not
// move in a direction nobody asked for.
template <>
struct Marshal<nubo::core::ACTION_DIRECTION> {
  static jobject to_jni(JNIEnv* env, nubo::core::ACTION_DIRECTION value);
  static nubo::core::ACTION_DIRECTION from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/MapType: 1 PointMap, every other value
// BITMAP_8BIT; other names read as 0.
template <>
struct Marshal<nubo::features::location_provider::MapType> {
  static jobject to_jni(JNIEnv* env, nubo::features::location_provider::MapType value);
  static nubo::features::location_provider::MapType from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/MapKind: SWEEP_MAP 10, UWB_MAP 20, SLAM_MAP 30,
// every other value EXPLORE_MAP; other names read as 0.
template <>
struct Marshal<nubo::features::location_provider::MapKind> {
  static jobject to_jni(JNIEnv* env, nubo::features::location_provider::MapKind value);
  static nubo::features::location_provider::MapKind from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/RestartMode: 0 SOFT, 1 HARD, others null;
// HARD reads as 1, anything else as 0 (soft).
template <>
struct Marshal<nubo::features::system_resource::RestartMode> {
  static jobject to_jni(JNIEnv* env, nubo::features::system_resource::RestartMode value);
  static nubo::features::system_resource::RestartMode from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/ImpactSensorType: 0 Digital, 1 Analog, every
// other value Unknown. Another name raises the Java InvalidArgumentException
// "Invalid ImpactSensorType." and stops the conversion
// (nubo::jni::JavaExceptionPending), so the native returns at once.
template <>
struct Marshal<nubo::features::impact_sensor::ImpactSensorType> {
  static jobject to_jni(JNIEnv* env, nubo::features::impact_sensor::ImpactSensorType value);
  static nubo::features::impact_sensor::ImpactSensorType from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/SensorType: Bumper 0 .. MagTapeDetector 5,
// every other value Unknown; other names read as -1.
template <>
struct Marshal<nubo::core::SensorType> {
  static jobject to_jni(JNIEnv* env, nubo::core::SensorType value);
  static nubo::core::SensorType from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/RecoverLocalizationMovement: an empty optional
// is null; 1 NoMove, 2 RotateOnly, 3 Any, every other value Unknown. A null
// object reads as empty, another name as a present 0 (unknown).
template <>
struct Marshal<boost::optional<nubo::features::motion_planner::RecoverLocalizationMovement> > {
  typedef boost::optional<nubo::features::motion_planner::RecoverLocalizationMovement> value_type;
  static jobject to_jni(JNIEnv* env, const value_type& value);
  static value_type from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/OperationAuditLevel: OperationAuditLevelCritical
// 0, ...Major 1, ...Minor 2, every other value ...Trivial; other names 3.
template <>
struct Marshal<nubo::features::system_resource::OperationAuditLevel> {
  static jobject to_jni(JNIEnv* env, nubo::features::system_resource::OperationAuditLevel value);
  static nubo::features::system_resource::OperationAuditLevel from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
