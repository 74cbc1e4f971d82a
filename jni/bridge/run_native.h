#ifndef NUBO_JNI_BRIDGE_RUN_NATIVE_H
#define NUBO_JNI_BRIDGE_RUN_NATIVE_H

#include <jni.h>

#include "bridge/exception_translation.h"

namespace nubo { namespace jni {

// The one boundary of the natives: runs the native's whole body and lets no
// C++ exception out. An exception becomes the pending Java exception of the
// exception table (translateCurrentException), and the native returns its
// after-exception default, which Java never sees because the VM throws the
// pending exception at the caller. Objects made inside the body (values,
// local references, a container not yet attached) are destroyed on the way
// out.
//
//   return runNative<jobject>(env, nullptr, [&]() -> jobject { ... });
template <class R, class Body>
R runNative(JNIEnv* env, R afterExceptionDefault, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    translateCurrentException(env);
    return afterExceptionDefault;
  }
}

// The same for natives without a result.
template <class Body>
void runNative(JNIEnv* env, Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    translateCurrentException(env);
  }
}

// The boundary of the composite-map file natives, with their two-clause
// table (javaFileNativeExceptionFor); nativeName is the native's JNI name.
template <class R, class Body>
R runFileNative(JNIEnv* env, const char* nativeName, R afterExceptionDefault,
                Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    translateCurrentFileNativeException(env, nativeName);
    return afterExceptionDefault;
  }
}

}}  // namespace nubo::jni

#endif
