#ifndef NUBO_JNI_NATIVES_PLATFORM_NATIVES_H
#define NUBO_JNI_NATIVES_PLATFORM_NATIVES_H

#include <jni.h>

#include "bridge/jni_calls.h"
#include "bridge/platform_dispatch.h"
#include "bridge/run_native.h"
#include "natives/corvanta_platforms.h"

// The JNI name of the native `name` of com/brenwix/corvanta/tav/CorvantaTavPlatform.
#define NUBO_PLATFORM_NATIVE(name) Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_##name

namespace nubo { namespace jni {

// The frame of the natives of com/brenwix/corvanta/tav/CorvantaTavPlatform
// (and of the natives given such an object): the translation boundary
// (after an exception the native returns `fallback`), then the object's
// container (none: `fallback` as well, before any Java argument is read),
// then `call` with the facade the flag names. `call` is a generic lambda,
// since both facades offer the operation under the same name.
//
// A native that reads some of its Java arguments before the container (an
// argument that cannot be read gives `fallback` without reaching the robot)
// runs that reading inside runNative and then withPlatform<CorvantaPlatforms>
// (or its controller-only form).
template <class R, class Call>
R onPlatform(JNIEnv* env, jobject self, R fallback, Call&& call) {
  return runNative<R>(env, fallback, [&]() -> R {
    return withPlatform<CorvantaPlatforms>(env, self, fallback, call);
  });
}

// Natives without a result.
template <class Call>
void onPlatform(JNIEnv* env, jobject self, Call&& call) {
  runNative(env, [&]() { withPlatform<CorvantaPlatforms>(env, self, call); });
}

// The natives of operations that only the controller offers: on an object
// connected to the agent they return `fallback` without calling anything.
template <class R, class Call>
R onController(JNIEnv* env, jobject self, R fallback, Call&& call) {
  return runNative<R>(env, fallback, [&]() -> R {
    return withControllerPlatform<CorvantaPlatforms>(env, self, fallback, call);
  });
}

// The natives of operations that only the agent offers, the same way.
template <class R, class Call>
R onAgent(JNIEnv* env, jobject self, R fallback, Call&& call) {
  return runNative<R>(env, fallback, [&]() -> R {
    return withAgentPlatform<CorvantaPlatforms>(env, self, fallback, call);
  });
}

// Inside the frame, a step that only the controller takes: `call` runs with
// the controller's facade, and on the agent's nothing happens.
template <class Call>
void onControllerOnly(nubo::robot_platforms::CorvantaCorePlatform& controller, Call&& call) {
  call(controller);
}
template <class Call>
void onControllerOnly(nubo::robot_platforms::CorvantaAgentPlatform&, Call&&) {}

// Raises NullPointerException naming a null argument and stops the native
// before anything is sent.
inline void requireArgument(JNIEnv* env, jobject argument, const char* what) {
  if (argument == nullptr) {
    throwNullPointerException(env, what);
    throw JavaExceptionPending();
  }
}

}}  // namespace nubo::jni

#endif
