#ifndef NUBO_JNI_MARSHAL_LOCAL_FRAME_H
#define NUBO_JNI_MARSHAL_LOCAL_FRAME_H

#include <utility>

#include <jni.h>

#include "bridge/jni_calls.h"

namespace nubo { namespace system { namespace marshal { namespace support {

// Runs one step of a nested conversion in a local frame of its own, so that
// the references alive at once stay bounded by one level's needs however
// deep the value nests (a composite map holds layers, which hold entries,
// which hold poses). `body` owns its references through LocalRef holders,
// which are all gone when it returns; its result (a local reference, or
// null) is handed to the caller's frame. On an exception the frame is popped
// and the exception goes on. PushLocalFrame and PopLocalFrame are allowed
// while a Java exception is pending.
template <class Body>
jobject inLocalFrame(JNIEnv* env, Body&& body) {
  if (env->PushLocalFrame(32) != 0) {
    throw nubo::jni::JavaExceptionPending();
  }
  jobject result = nullptr;
  try {
    result = body();
  } catch (...) {
    env->PopLocalFrame(nullptr);
    throw;
  }
  return env->PopLocalFrame(result);
}

// The same for a step that reads Java objects into a native value.
template <class Body>
auto readInLocalFrame(JNIEnv* env, Body&& body) -> decltype(body()) {
  if (env->PushLocalFrame(32) != 0) {
    throw nubo::jni::JavaExceptionPending();
  }
  try {
    auto result = body();
    env->PopLocalFrame(nullptr);
    return result;
  } catch (...) {
    env->PopLocalFrame(nullptr);
    throw;
  }
}

}}}}  // namespace nubo::system::marshal::support

#endif
