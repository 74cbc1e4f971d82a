/*
 * Converts native enum values to Java enum constants and back, matching by constant name and not
 * by ordinal. Small constant tables pair native numbers with names: writing finds the name for a
 * number and fetches the static field so called, and reading asks the constant for its name and
 * searches the table for the number. The conversions differ mainly in how they treat a value or
 * name outside the table, which may become a default, give null or fail. Renaming a constant on
 * the Java side therefore requires the same change in the table or fallback text here.
 */
#include "marshal/enum_marshal.h"

#include <string>

#include "bridge/exception_translation.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::LocalRef;

namespace {

// One row of a conversion table: the native number and the exact, case-sensitive name of the Java
// constant.
struct EnumName {
  int value;
  const char* name;
};

// The constant `name` of the Java enum class at `path`; null for a null
// name, or with the VM's error pending when the class or field is missing.
jobject enumConstant(JNIEnv* env, const char* path, const char* name) {
  if (name == nullptr) {
    return nullptr;
  }
  LocalRef<jclass> cls = nubo::jni::findClass(env, path);
  if (!cls) {
    return nullptr;
  }
  // An enum constant is a static field of its own enum type, so the field signature is built from
  // the class path: com/brenwix/corvanta/robot/MapType gives Lcom/brenwix/corvanta/robot/MapType;
  // with the closing semicolon.
  const std::string signature = std::string("L") + path + ";";
  const jfieldID field = nubo::jni::staticFieldId(env, cls.get(), name, signature.c_str());
  if (field == nullptr) {
    return nullptr;
  }
  // Returns a new local reference, which passes to the caller.
  return env->GetStaticObjectField(cls.get(), field);
}

// The name of `value` in the table, or `otherwise`.
template <std::size_t N>
const char* nameOf(const EnumName (&table)[N], int value, const char* otherwise) {
  for (const EnumName& entry : table) {
    if (entry.value == value) return entry.name;
  }
  return otherwise;
}

// The value of the first entry whose name is the constant's name; false
// when none matches.
template <std::size_t N>
bool valueOf(JNIEnv* env, jobject constant, const EnumName (&table)[N], int& value) {
  const std::string name = nubo::jni::readJavaEnumName(env, constant);
  for (const EnumName& entry : table) {
    if (name == entry.name) {
      value = entry.value;
      return true;
    }
  }
  // The output value is left untouched when nothing matches, so callers choose their own fallback.
  return false;
}

const char* const kMoveDirectionClass = "com/brenwix/corvanta/action/MoveDirection";
const EnumName kMoveDirections[] = {
    {0, "FORWARD"}, {1, "BACKWARD"}, {2, "TURN_RIGHT"}, {3, "TURN_LEFT"}};

const char* const kMapTypeClass = "com/brenwix/corvanta/robot/MapType";
const EnumName kMapTypes[] = {{0, "BITMAP_8BIT"}, {1, "PointMap"}};

const char* const kMapKindClass = "com/brenwix/corvanta/robot/MapKind";
// The numbers are not consecutive, so a row's position cannot stand in for its value.
const EnumName kMapKinds[] = {
    {0, "EXPLORE_MAP"}, {10, "SWEEP_MAP"}, {20, "UWB_MAP"}, {30, "SLAM_MAP"}};

const char* const kRestartModeClass = "com/brenwix/corvanta/robot/RestartMode";
// Writing needs both names, while reading lists just HARD and lets every other name, SOFT
// included, fall back to 0.
const EnumName kRestartModesOut[] = {{0, "SOFT"}, {1, "HARD"}};
const EnumName kRestartModesIn[] = {{1, "HARD"}};

const char* const kImpactSensorTypeClass = "com/brenwix/corvanta/robot/ImpactSensorType";
const EnumName kImpactSensorTypes[] = {{0, "Digital"}, {1, "Analog"}};

const char* const kSensorTypeClass = "com/brenwix/corvanta/robot/SensorType";
const EnumName kSensorTypesOut[] = {{0, "Bumper"},      {1, "Cliff"},      {2, "Sonar"},
                                    {3, "DepthCamera"}, {4, "WallSensor"}, {5, "MagTapeDetector"}};
// Reading has a row for Unknown as -1; writing has none, because its fallback text already
// supplies that name.
const EnumName kSensorTypesIn[] = {{-1, "Unknown"},       {0, "Bumper"},      {1, "Cliff"},
                                   {2, "Sonar"},          {3, "DepthCamera"}, {4, "WallSensor"},
                                   {5, "MagTapeDetector"}};

const char* const kMovementClass = "com/brenwix/corvanta/robot/RecoverLocalizationMovement";
const EnumName kMovements[] = {{1, "NoMove"}, {2, "RotateOnly"}, {3, "Any"}};

// Level 3 has no row: both directions reach it through their fallback, by the name
// OperationAuditLevelTrivial.
const char* const kAuditLevelClass = "com/brenwix/corvanta/robot/OperationAuditLevel";
const EnumName kAuditLevels[] = {{0, "OperationAuditLevelCritical"},
                                 {1, "OperationAuditLevelMajor"},
                                 {2, "OperationAuditLevelMinor"}};

}  // namespace

jobject Marshal<nubo::core::ACTION_DIRECTION>::to_jni(JNIEnv* env,
                                                      nubo::core::ACTION_DIRECTION value) {
  // A number outside the table gives a null name, so the result is null with no Java exception
  // pending. Value 4, for example, gives null, while 3 gives TURN_LEFT.
  return enumConstant(env, kMoveDirectionClass, nameOf(kMoveDirections, value, nullptr));
}

nubo::core::ACTION_DIRECTION Marshal<nubo::core::ACTION_DIRECTION>::from_jni(JNIEnv* env,
                                                                             jobject object) {
  int value = 0;
  if (!valueOf(env, object, kMoveDirections, value)) {
    // A direction has no default: an unmatched name is refused instead of being read as 0, which
    // is FORWARD.
    throw ConversionError("invalid MoveDirection");
  }
  return static_cast<nubo::core::ACTION_DIRECTION>(value);
}

jobject Marshal<nubo::features::location_provider::MapType>::to_jni(
    JNIEnv* env, nubo::features::location_provider::MapType value) {
  // The same result as a table search with BITMAP_8BIT as the fallback: 1 gives PointMap and any
  // other number BITMAP_8BIT.
  return enumConstant(env, kMapTypeClass, value == 1 ? "PointMap" : "BITMAP_8BIT");
}

nubo::features::location_provider::MapType
Marshal<nubo::features::location_provider::MapType>::from_jni(JNIEnv* env, jobject object) {
  int value = 0;
  if (!valueOf(env, object, kMapTypes, value)) value = 0;
  return static_cast<nubo::features::location_provider::MapType>(value);
}

jobject Marshal<nubo::features::location_provider::MapKind>::to_jni(
    JNIEnv* env, nubo::features::location_provider::MapKind value) {
  // A number between the listed ones is not rounded to a neighbour: 15 gives EXPLORE_MAP, just as
  // 0 does.
  return enumConstant(env, kMapKindClass, nameOf(kMapKinds, value, "EXPLORE_MAP"));
}

nubo::features::location_provider::MapKind
Marshal<nubo::features::location_provider::MapKind>::from_jni(JNIEnv* env, jobject object) {
  int value = 0;
  if (!valueOf(env, object, kMapKinds, value)) value = 0;
  return static_cast<nubo::features::location_provider::MapKind>(value);
}

jobject Marshal<nubo::features::system_resource::RestartMode>::to_jni(
    JNIEnv* env, nubo::features::system_resource::RestartMode value) {
  // Unlike reading, writing has no default: a number other than 0 or 1 gives null with nothing
  // pending.
  return enumConstant(env, kRestartModeClass, nameOf(kRestartModesOut, value, nullptr));
}

nubo::features::system_resource::RestartMode
Marshal<nubo::features::system_resource::RestartMode>::from_jni(JNIEnv* env, jobject object) {
  int value = 0;
  if (!valueOf(env, object, kRestartModesIn, value)) value = 0;
  return static_cast<nubo::features::system_resource::RestartMode>(value);
}

jobject Marshal<nubo::features::impact_sensor::ImpactSensorType>::to_jni(
    JNIEnv* env, nubo::features::impact_sensor::ImpactSensorType value) {
  // The fallback is looked up as a field like any other name, so if the Java enum has no Unknown
  // constant the result is null with the VM's error pending.
  return enumConstant(env, kImpactSensorTypeClass, nameOf(kImpactSensorTypes, value, "Unknown"));
}

nubo::features::impact_sensor::ImpactSensorType
Marshal<nubo::features::impact_sensor::ImpactSensorType>::from_jni(JNIEnv* env, jobject object) {
  int value = 0;
  if (!valueOf(env, object, kImpactSensorTypes, value)) {
    // The Java exception is raised first and the C++ one then unwinds the native frames, so the
    // Java caller sees InvalidArgumentException and not a generic conversion failure.
    nubo::jni::throwJavaException(env, {"com/brenwix/corvanta/exceptions/InvalidArgumentException",
                                        "Invalid ImpactSensorType."});
    throw nubo::jni::JavaExceptionPending();
  }
  return static_cast<nubo::features::impact_sensor::ImpactSensorType>(value);
}

jobject Marshal<nubo::core::SensorType>::to_jni(JNIEnv* env, nubo::core::SensorType value) {
  return enumConstant(env, kSensorTypeClass, nameOf(kSensorTypesOut, value, "Unknown"));
}

nubo::core::SensorType Marshal<nubo::core::SensorType>::from_jni(JNIEnv* env, jobject object) {
  int value = -1;
  // Unlisted names and Unknown end up alike. A native value of 9 is written as Unknown and comes
  // back as -1, so the original number is not kept.
  if (!valueOf(env, object, kSensorTypesIn, value)) value = -1;
  return static_cast<nubo::core::SensorType>(value);
}

jobject
Marshal<boost::optional<nubo::features::motion_planner::RecoverLocalizationMovement> >::to_jni(
    JNIEnv* env, const value_type& value) {
  if (!value) {
    return nullptr;
  }
  // Only an empty optional gives null on purpose; a present number outside 1 to 3 is written as
  // Unknown.
  return enumConstant(env, kMovementClass, nameOf(kMovements, *value, "Unknown"));
}

Marshal<boost::optional<nubo::features::motion_planner::RecoverLocalizationMovement> >::value_type
Marshal<boost::optional<nubo::features::motion_planner::RecoverLocalizationMovement> >::from_jni(
    JNIEnv* env, jobject object) {
  if (object == nullptr) {
    return value_type();
  }
  int value = 0;
  // An unmatched name still gives a present optional, holding 0, which keeps it distinct from the
  // empty optional that a null object gives. A value of 7 is written as Unknown and reads back as
  // 0.
  if (!valueOf(env, object, kMovements, value)) value = 0;
  return value_type(
      static_cast<nubo::features::motion_planner::RecoverLocalizationMovement>(value));
}

jobject Marshal<nubo::features::system_resource::OperationAuditLevel>::to_jni(
    JNIEnv* env, nubo::features::system_resource::OperationAuditLevel value) {
  return enumConstant(env, kAuditLevelClass,
                      nameOf(kAuditLevels, value, "OperationAuditLevelTrivial"));
}

nubo::features::system_resource::OperationAuditLevel
Marshal<nubo::features::system_resource::OperationAuditLevel>::from_jni(JNIEnv* env,
                                                                        jobject object) {
  int value = 3;
  // Names outside the table all become 3, so a level of 8 is written as OperationAuditLevelTrivial
  // and returns as 3.
  if (!valueOf(env, object, kAuditLevels, value)) value = 3;
  return static_cast<nubo::features::system_resource::OperationAuditLevel>(value);
}

}}}  // namespace nubo::system::marshal
