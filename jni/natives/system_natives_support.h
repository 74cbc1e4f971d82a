#ifndef NUBO_JNI_NATIVES_SYSTEM_NATIVES_SUPPORT_H
#define NUBO_JNI_NATIVES_SYSTEM_NATIVES_SUPPORT_H

#include <jni.h>

#include "bridge/jni_calls.h"
#include "bridge/jni_log.h"
#include "bridge/platform_dispatch.h"
#include "bridge/run_native.h"
#include "natives/corvanta_platforms.h"

namespace nubo { namespace jni { namespace system_natives {

// The common frame of the sensor, system resource, scheduled task and
// firmware natives: the translation boundary (after an exception the native
// returns `fallback`), then the container (none: `fallback` as well), then
// `call` with the facade the flag names.
template <class R, class Call>
R onPlatform(JNIEnv* env, jobject self, R fallback, Call&& call) {
  return runNative<R>(env, fallback, [&]() -> R {
    return withPlatform<CorvantaPlatforms>(env, self, fallback, call);
  });
}

template <class Call>
void onPlatform(JNIEnv* env, jobject self, Call&& call) {
  runNative(env, [&]() { withPlatform<CorvantaPlatforms>(env, self, call); });
}

// The natives of operations that only the controller offers.
template <class R, class Call>
R onController(JNIEnv* env, jobject self, R fallback, Call&& call) {
  return runNative<R>(env, fallback, [&]() -> R {
    return withControllerPlatform<CorvantaPlatforms>(env, self, fallback, call);
  });
}

// The natives of operations that only the agent offers.
template <class R, class Call>
R onAgent(JNIEnv* env, jobject self, R fallback, Call&& call) {
  return runNative<R>(env, fallback, [&]() -> R {
    return withAgentPlatform<CorvantaPlatforms>(env, self, fallback, call);
  });
}

// Raises NullPointerException naming a null argument and stops the native
// before anything is sent.
inline void requireArgument(JNIEnv* env, jobject argument, const char* what) {
  if (argument == nullptr) {
    throwNullPointerException(env, what);
    throw JavaExceptionPending();
  }
}

// A call of java/util/Vector "addElement", then the step of every native
// filling a Java collection: a pending exception is described to the log,
// cleared and thrown again, and the caller drops the collection (false).
inline bool addVectorElement(JNIEnv* env, jobject vector, jmethodID addElement, jobject element) {
  env->CallVoidMethod(vector, addElement, element);
  if (!exceptionPending(env)) {
    return true;
  }
  const jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionDescribe();
  env->ExceptionClear();
  logError("adding an element to a Java vector failed");
  if (thrown != nullptr) {
    env->Throw(thrown);
    env->DeleteLocalRef(thrown);
  }
  return false;
}

// The same step for a Java exception left pending while a result is built.
inline void rethrowPendingException(JNIEnv* env) {
  if (!exceptionPending(env)) {
    return;
  }
  const jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionDescribe();
  env->ExceptionClear();
  if (thrown != nullptr) {
    env->Throw(thrown);
    env->DeleteLocalRef(thrown);
  }
}

}}}  // namespace nubo::jni::system_natives

#endif
