#include "marshal/motion_marshal.h"

#include <cstdint>

#include "bridge/object_container.h"
#include "marshal/box_marshal.h"
#include "marshal/enum_marshal.h"
#include "marshal/marshal_support.h"

namespace nubo { namespace system { namespace marshal {

using nubo::features::motion_planner::MoveOptions;
using nubo::features::motion_planner::RecoverLocalizationOptions;
using nubo::jni::LocalRef;

namespace {

const char* const kMoveOptionClass = "com/brenwix/corvanta/robot/MoveOption";
const char* const kRecoverOptionsClass = "com/brenwix/corvanta/robot/RecoverLocalizationOptions";
const char* const kMoveActionClass = "com/brenwix/corvanta/tav/MoveAction";

struct FlagAccessors {
  const char* setter;
  const char* getter;
  bool required;
};

// Flag bits 0 to 7, in order.
const FlagAccessors kMoveFlags[] = {
    {"setAppending", "isAppending", true},
    {"setMilestone", "isMilestone", true},
    {"setNoSmooth", "isNoSmooth", true},
    {"setKeyPoints", "isKeyPoints", true},
    {"setPrecise", "isPrecise", true},
    {"setWithYaw", "isWithYaw", true},
    {"setReturnUnreachableDirectly", "isReturnUnreachableDirectly", true},
    {"setTrackWithOA", "isTrackWithOA", false},
};

}  // namespace

jobject Marshal<MoveOptions>::to_jni(JNIEnv* env, const MoveOptions& value) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, kMoveOptionClass);
  if (!cls) {
    return nullptr;
  }
  LocalRef<jobject> object = nubo::jni::newObject(env, kMoveOptionClass, "()V");
  if (!object) {
    return nullptr;
  }
  for (unsigned int bit = 0; bit < 8; ++bit) {
    const jboolean set = (value.flags & (1u << bit)) != 0 ? JNI_TRUE : JNI_FALSE;
    if (!support::callSetter(env, cls.get(), object.get(), kMoveFlags[bit].setter, "(Z)V",
                             kMoveFlags[bit].required, set)) {
      return nullptr;
    }
  }
  LocalRef<jobject> ratio =
      nubo::jni::adoptLocal(env, Marshal<boost::optional<double> >::to_jni(env, value.speed_ratio));
  if (nubo::jni::exceptionPending(env)) {
    return nullptr;
  }
  if (!support::callSetter(env, cls.get(), object.get(), "setSpeedRatio", "(Ljava/lang/Double;)V",
                           true, ratio.get())) {
    return nullptr;
  }
  return object.release();
}

MoveOptions Marshal<MoveOptions>::from_jni(JNIEnv* env, jobject object) {
  MoveOptions options;
  LocalRef<jclass> cls = support::classByPath(env, object, kMoveOptionClass);
  if (!cls) {
    return options;
  }
  for (unsigned int bit = 0; bit < 8; ++bit) {
    const jmethodID getter =
        nubo::jni::optionalMethodId(env, cls.get(), kMoveFlags[bit].getter, "()Z");
    if (getter != nullptr && nubo::jni::callBoolean(env, object, getter)) {
      options.flags |= 1u << bit;
    }
  }
  const jmethodID getRatio =
      nubo::jni::optionalMethodId(env, cls.get(), "getSpeedRatio", "()Ljava/lang/Double;");
  if (getRatio != nullptr) {
    LocalRef<jobject> ratio = nubo::jni::callObject(env, object, getRatio);
    options.speed_ratio = Marshal<boost::optional<double> >::from_jni(env, ratio.get());
  }
  return options;
}

jobject Marshal<RecoverLocalizationOptions>::to_jni(JNIEnv* env,
                                                    const RecoverLocalizationOptions& value) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, kRecoverOptionsClass);
  if (!cls) {
    return nullptr;
  }
  LocalRef<jobject> object = nubo::jni::newObject(env, kRecoverOptionsClass, "()V");
  if (!object) {
    return nullptr;
  }
  LocalRef<jobject> time = nubo::jni::adoptLocal(
      env, Marshal<boost::optional<int> >::to_jni(env, value.max_recover_time));
  if (nubo::jni::exceptionPending(env)) {
    return nullptr;
  }
  if (!support::callSetter(env, cls.get(), object.get(), "setMaxRecoverTimeInMilliSeconds",
                           "(Ljava/lang/Integer;)V", true, time.get())) {
    return nullptr;
  }
  typedef boost::optional<nubo::features::motion_planner::RecoverLocalizationMovement> Movement;
  LocalRef<jobject> movement =
      nubo::jni::adoptLocal(env, Marshal<Movement>::to_jni(env, value.recover_movement_type));
  if (nubo::jni::exceptionPending(env)) {
    return nullptr;
  }
  if (!support::callSetter(env, cls.get(), object.get(), "setRecoverMovementType",
                           "(Lcom/brenwix/corvanta/robot/RecoverLocalizationMovement;)V", true,
                           movement.get())) {
    return nullptr;
  }
  return object.release();
}

RecoverLocalizationOptions Marshal<RecoverLocalizationOptions>::from_jni(JNIEnv* env,
                                                                         jobject object) {
  RecoverLocalizationOptions options;
  LocalRef<jclass> cls = support::classByPath(env, object, kRecoverOptionsClass);
  if (!cls) {
    return options;
  }
  const jmethodID getTime = nubo::jni::optionalMethodId(
      env, cls.get(), "getMaxRecoverTimeInMilliSeconds", "()Ljava/lang/Integer;");
  if (getTime != nullptr) {
    LocalRef<jobject> time = nubo::jni::callObject(env, object, getTime);
    options.max_recover_time = Marshal<boost::optional<int> >::from_jni(env, time.get());
  }
  const jmethodID getMovement =
      nubo::jni::optionalMethodId(env, cls.get(), "getRecoverMovementType",
                                  "()Lcom/brenwix/corvanta/robot/RecoverLocalizationMovement;");
  if (getMovement != nullptr) {
    typedef boost::optional<nubo::features::motion_planner::RecoverLocalizationMovement> Movement;
    LocalRef<jobject> movement = nubo::jni::callObject(env, object, getMovement);
    options.recover_movement_type = Marshal<Movement>::from_jni(env, movement.get());
  }
  return options;
}

jobject Marshal<nubo::actions::MoveAction>::to_jni(JNIEnv* env,
                                                   const nubo::actions::MoveAction& value) {
  return nubo::jni::newNativeBackedObject(env, kMoveActionClass, value);
}

nubo::actions::MoveAction Marshal<nubo::actions::MoveAction>::from_jni(JNIEnv* env,
                                                                       jobject object) {
  return nubo::jni::copyHeldValue<nubo::actions::MoveAction>(env, object)
      .value_or(nubo::actions::MoveAction());
}

}}}  // namespace nubo::system::marshal
