// The motion natives of com/brenwix/corvanta/tav/CorvantaTavPlatform: each
// reads the platform container, converts its Java arguments, calls the
// operation of the same name on the platform the flag names and hands the
// result back. Every action comes back as a Java MoveAction or
// SweepMoveAction owning a container with a copy of the handle.
//
// A null direction, location array or element, target, spot or area raises
// NullPointerException and sends nothing.
#include <memory>
#include <string>
#include <vector>

#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/jni_log.h"
#include "bridge/local_ref.h"
#include "bridge/object_container.h"
#include "core/direction.h"
#include "core/location.h"
#include "core/rotation.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/recover_localization_options.h"
#include "marshal/geometry_marshal.h"
#include "marshal/motion_marshal.h"
#include "natives/action_values.h"
#include "natives/corvanta_platforms.h"
#include "natives/platform_natives.h"

using nubo::jni::CorvantaPlatforms;
using nubo::jni::LocalRef;
using nubo::jni::onPlatform;
using nubo::jni::requireArgument;
using nubo::jni::runNative;
using nubo::system::marshal::Marshal;

namespace {

typedef nubo::features::motion_planner::MoveOptions MoveOptions;
typedef nubo::features::motion_planner::RecoverLocalizationOptions RecoverLocalizationOptions;

const char* const kMoveActionClass = "com/brenwix/corvanta/tav/MoveAction";
const char* const kSweepMoveActionClass = "com/brenwix/corvanta/tav/SweepMoveAction";

nubo::core::Location readLocation(JNIEnv* env, jobject location, const char* what) {
  requireArgument(env, location, what);
  return Marshal<nubo::core::Location>::from_jni(env, location);
}

// The locations of the array in array order, each element's local
// reference deleted once it is converted.
std::vector<nubo::core::Location> readLocations(JNIEnv* env, jobjectArray array) {
  requireArgument(env, array, "locations");
  const jsize length = env->GetArrayLength(array);
  std::vector<nubo::core::Location> locations;
  locations.reserve(static_cast<std::size_t>(length));
  for (jsize i = 0; i < length; ++i) {
    LocalRef<jobject> element = nubo::jni::adoptLocal(env, env->GetObjectArrayElement(array, i));
    nubo::jni::throwIfExceptionPending(env);
    locations.push_back(readLocation(env, element.get(), "location"));
  }
  return locations;
}

// The action as a new Java MoveAction, whatever the handle holds.
jobject wrapByConversion(JNIEnv* env, const nubo::actions::MoveAction& action) {
  return Marshal<nubo::actions::MoveAction>::to_jni(env, action);
}

// The wrapping with the emptiness check: the Java object and an empty
// container first (null when the object cannot be made, before the
// platform is called), then `call` gives the action; only an action with an
// implementation is attached, otherwise the result is null.
template <class Handle, class Call>
jobject wrapNonEmpty(JNIEnv* env, const char* path, Call&& call) {
  LocalRef<jobject> object = nubo::jni::newObject(env, path, "()V");
  if (!object) {
    return nullptr;
  }
  std::unique_ptr<nubo::jni::ObjectContainer<Handle> > container(
      new nubo::jni::ObjectContainer<Handle>());
  container->value = call();
  if (!container->value.getImpl()) {
    return nullptr;
  }
  if (!nubo::jni::setObjectContainer(env, object.get(), container.get())) {
    return nullptr;
  }
  container.release();
  return object.release();
}

// The direction of a MoveDirection constant by its name(); any other name
// is forward. False (null result) when the name cannot be had.
bool readDirection(JNIEnv* env, jobject constant, nubo::core::ACTION_DIRECTION& direction) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, constant);
  if (!cls) {
    return false;
  }
  const jmethodID name = nubo::jni::methodId(env, cls.get(), "name", "()Ljava/lang/String;");
  if (name == nullptr) {
    return false;
  }
  LocalRef<jobject> text = nubo::jni::callObject(env, constant, name);
  if (!text) {
    return false;
  }
  const std::string constantName = nubo::jni::readJavaString(env, static_cast<jstring>(text.get()));
  static const struct {
    const char* name;
    nubo::core::ACTION_DIRECTION direction;
  } kDirections[] = {{"FORWARD", nubo::core::FORWARD},
                     {"BACKWARD", nubo::core::BACKWARD},
                     {"TURN_RIGHT", nubo::core::TURN_RIGHT},
                     {"TURN_LEFT", nubo::core::TURN_LEFT}};
  direction = nubo::core::FORWARD;
  for (const auto& known : kDirections) {
    if (constantName == known.name) {
      direction = known.direction;
    }
  }
  return true;
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_moveTo___3Lcom_brenwix_corvanta_robot_Location_2ZZ(
    JNIEnv* env, jobject self, jobjectArray locations, jboolean appending, jboolean isMilestone) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const std::vector<nubo::core::Location> targets = readLocations(env, locations);
    return wrapByConversion(env,
                            facade.moveTo(targets, appending == JNI_TRUE, isMilestone == JNI_TRUE));
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_moveTo___3Lcom_brenwix_corvanta_robot_Location_2Lcom_brenwix_corvanta_robot_MoveOption_2F(
    JNIEnv* env, jobject self, jobjectArray locations, jobject options, jfloat yaw) {
  nubo::jni::logDebug("Moveto option227_2");
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const std::vector<nubo::core::Location> targets = readLocations(env, locations);
    const MoveOptions moveOptions = Marshal<MoveOptions>::from_jni(env, options);
    nubo::jni::logDebug("the option %d", static_cast<int>(moveOptions.flags));
    return wrapByConversion(env, facade.moveTo(targets, moveOptions, static_cast<float>(yaw)));
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_moveBy__Lcom_brenwix_corvanta_action_MoveDirection_2(
    JNIEnv* env, jobject self, jobject direction) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    requireArgument(env, direction, "direction");
    nubo::core::ACTION_DIRECTION value = nubo::core::FORWARD;
    if (!readDirection(env, direction, value)) {
      return nullptr;
    }
    return wrapByConversion(env, facade.moveBy(nubo::core::Direction(value)));
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_moveBy__FLcom_brenwix_corvanta_robot_MoveOption_2(
    JNIEnv* env, jobject self, jfloat theta, jobject options) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const MoveOptions moveOptions = Marshal<MoveOptions>::from_jni(env, options);
    return wrapByConversion(env, facade.moveBy(static_cast<float>(theta), moveOptions));
  });
}

extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_rotateTo(
    JNIEnv* env, jobject self, jfloat yaw, jfloat pitch, jfloat roll) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return wrapByConversion(env, facade.rotateTo(nubo::core::Rotation(yaw, pitch, roll)));
  });
}

extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_rotate(
    JNIEnv* env, jobject self, jfloat yaw, jfloat pitch, jfloat roll) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return wrapByConversion(env, facade.rotate(nubo::core::Rotation(yaw, pitch, roll)));
  });
}

// The area is read before the container: an area without its fields or
// methods gives null without reaching the robot.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_recoverLocalization(JNIEnv* env, jobject self,
                                                                      jobject area,
                                                                      jobject options) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    requireArgument(env, area, "area");
    nubo::system::marshal::JniRectangle rectangle;
    if (!nubo::jni::readAreaOfRectF(env, area, rectangle)) {
      return nullptr;
    }
    return nubo::jni::withPlatform<CorvantaPlatforms>(
        env, self, jobject(nullptr), [&](auto& facade) -> jobject {
          const RecoverLocalizationOptions recovery =
              options == nullptr ? RecoverLocalizationOptions(boost::none)
                                 : Marshal<RecoverLocalizationOptions>::from_jni(env, options);
          return wrapByConversion(env, facade.recoverLocalization(rectangle, recovery));
        });
  });
}

extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_searchPath(
    JNIEnv* env, jobject self, jobject target) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const nubo::core::Location location = readLocation(env, target, "target");
    const nubo::features::motion_planner::Path path = facade.searchPath(location);
    return nubo::jni::newJavaPath(env, path);
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getCurrentAction(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return wrapNonEmpty<nubo::actions::MoveAction>(env, kMoveActionClass,
                                                   [&] { return facade.getCurrentAction(); });
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_goHome(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return wrapNonEmpty<nubo::actions::MoveAction>(env, kMoveActionClass,
                                                   [&] { return facade.goHome(); });
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_startSweep(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return wrapNonEmpty<nubo::actions::SweepMoveAction>(env, kSweepMoveActionClass,
                                                        [&] { return facade.startSweep(); });
  });
}

// The spot is converted after the Java object and its container exist.
extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_sweepSpot(
    JNIEnv* env, jobject self, jobject spot) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    return wrapNonEmpty<nubo::actions::SweepMoveAction>(env, kSweepMoveActionClass, [&] {
      const nubo::core::Location location = readLocation(env, spot, "spot");
      return facade.sweepSpot(location);
    });
  });
}
