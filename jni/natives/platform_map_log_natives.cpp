// The natives of the platform object that move composite maps and make the
// log readers: getCompositeMap and setCompositeMap of
// com/brenwix/corvanta/tav/CorvantaTavPlatform (on the platform the flag
// names), createCustomerLogReceiver of the same class and the static
// createMessageLogFetcher of com/brenwix/corvanta/internal/CorvantaInternalApi
// (controller services: on an agent connection they give null and send
// nothing).
//
// A null map of setCompositeMap and a null platform of
// createMessageLogFetcher raise NullPointerException and send nothing.
#include <jni.h>

#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "bridge/object_container.h"
#include "bridge/platform_dispatch.h"
#include "bridge/run_native.h"
#include "core/pose.h"
#include "marshal/composite_map_marshal.h"
#include "natives/corvanta_platforms.h"
#include "natives/log_objects.h"
#include "natives/platform_natives.h"
#include "nubo/robot_platforms/objects/composite_map.h"

namespace {

using nubo::jni::CorvantaPlatforms;
using nubo::jni::LocalRef;
using nubo::jni::onController;
using nubo::jni::onPlatform;
using nubo::jni::requireArgument;
using nubo::jni::runNative;
using nubo::robot_platforms::CorvantaCorePlatform;
using nubo::robot_platforms::objects::CompositeMap;
using nubo::system::marshal::Marshal;

const char* const kPoseClass = "com/brenwix/corvanta/robot/Pose";

// The pose of setCompositeMap, read through the getters of the Pose class
// and widened to double. False, with nothing pending, for a null pose, an
// object that is not a Pose, or a Pose class without one of the getters: the
// native then does nothing.
bool readPose(JNIEnv* env, jobject object, nubo::core::Pose& pose) {
  if (object == nullptr) {
    return false;
  }
  LocalRef<jclass> cls = nubo::jni::findOptionalClass(env, kPoseClass);
  if (!cls || !nubo::jni::isInstanceOf(env, object, cls.get())) {
    return false;
  }
  // Each getter is looked up and called in turn, so a missing one stops the
  // reading after the ones before it.
  static const char* const kGetters[] = {"getX", "getY", "getZ", "getYaw", "getPitch", "getRoll"};
  double values[6];
  for (int i = 0; i < 6; ++i) {
    const jmethodID getter = nubo::jni::optionalMethodId(env, cls.get(), kGetters[i], "()F");
    if (getter == nullptr) {
      return false;
    }
    values[i] = static_cast<double>(nubo::jni::callFloat(env, object, getter));
  }
  pose.x() = values[0];
  pose.y() = values[1];
  pose.z() = values[2];
  pose.yaw() = values[3];
  pose.pitch() = values[4];
  pose.roll() = values[5];
  return true;
}

}  // namespace

// CompositeMap getCompositeMap(): the robot's current composite map.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getCompositeMap(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jobject(nullptr), [&](auto& facade) -> jobject {
    const CompositeMap map = facade.getCompositeMap();
    return Marshal<CompositeMap>::to_jni(env, map);
  });
}

// void setCompositeMap(CompositeMap map, Pose pose): sets the pose and
// applies the map's layers.
extern "C" JNIEXPORT void JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_setCompositeMap(
    JNIEnv* env, jobject self, jobject map, jobject pose) {
  onPlatform(env, self, [&](auto& facade) {
    nubo::core::Pose native;
    if (!readPose(env, pose, native)) {
      return;
    }
    requireArgument(env, map, "map");
    const CompositeMap layers = Marshal<CompositeMap>::from_jni(env, map);
    facade.setCompositeMap(layers, native);
  });
}

// CustomerLogReceiver createCustomerLogReceiver(): a receiver of the
// controller's customer log; null on the agent.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_createCustomerLogReceiver(JNIEnv* env,
                                                                            jobject self) {
  return onController(
      env, self, jobject(nullptr), [&](CorvantaCorePlatform& controller) -> jobject {
        return nubo::jni::newCustomerLogReceiverObject(
            env, nubo::robot_platforms::CustomerLogReceiver::createCustomerLogReceiver(controller));
      });
}

// static MessageLogFetcher createMessageLogFetcher(CorvantaTavPlatform
// platform): a fetcher of the controller's diagnosis message log; null on
// the agent.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_internal_CorvantaInternalApi_createMessageLogFetcher(JNIEnv* env, jclass,
                                                                               jobject platform) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    requireArgument(env, platform, "platform");
    return nubo::jni::withControllerPlatform<CorvantaPlatforms>(
        env, platform, jobject(nullptr), [&](CorvantaCorePlatform& controller) -> jobject {
          return nubo::jni::newMessageLogFetcherObject(
              env, nubo::robot_platforms::diagnosis::MessageLogFetcher::createMessageLogFetcher(
                       controller));
        });
  });
}
