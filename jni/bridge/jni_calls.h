#ifndef NUBO_JNI_BRIDGE_JNI_CALLS_H
#define NUBO_JNI_BRIDGE_JNI_CALLS_H

#include <stdexcept>

#include <jni.h>

#include "bridge/local_ref.h"

namespace nubo { namespace jni {

// The small vocabulary the natives use to call into the VM. Each JNI call
// that can raise a Java exception is followed by a check, and nothing else
// is called into the VM while one is pending (the JNI checker reports both
// faults). Three kinds of look-up:
//   required (findClass, methodId, ...): a failure returns null and leaves
//     the VM's error (NoClassDefFoundError, NoSuchMethodError, ...) pending;
//     the native then returns its default and Java sees that error;
//   optional (findOptionalClass, optionalMethodId, ...): a failure returns
//     null with nothing pending, for callers that go on without the piece;
//   strict conversions use the optional forms and raise their own text.

// Thrown when work stops because a Java exception is pending: a Java method
// that a conversion called threw, or the VM could not allocate. The native
// boundary (runNative) leaves that exception for Java and returns its
// default without calling anything else into the VM.
class JavaExceptionPending : public std::runtime_error {
public:
  JavaExceptionPending();
};

inline bool exceptionPending(JNIEnv* env) { return env->ExceptionCheck() == JNI_TRUE; }

// Drops a pending exception that the caller goes past.
inline void clearPendingException(JNIEnv* env) {
  if (exceptionPending(env)) {
    env->ExceptionClear();
  }
}

// A Java exception left pending by a Java method the native called: it is
// described to the log, cleared and thrown again, so that it reaches Java
// unchanged. Nothing happens when none is pending.
void rethrowPendingException(JNIEnv* env);

inline void throwIfExceptionPending(JNIEnv* env) {
  if (exceptionPending(env)) {
    throw JavaExceptionPending();
  }
}

LocalRef<jclass> findClass(JNIEnv* env, const char* path);
LocalRef<jclass> findOptionalClass(JNIEnv* env, const char* path);
// The object's own class; null for a null object.
LocalRef<jclass> objectClass(JNIEnv* env, jobject object);

jmethodID methodId(JNIEnv* env, jclass cls, const char* name, const char* signature);
jmethodID optionalMethodId(JNIEnv* env, jclass cls, const char* name, const char* signature);
jmethodID staticMethodId(JNIEnv* env, jclass cls, const char* name, const char* signature);
jmethodID optionalStaticMethodId(JNIEnv* env, jclass cls, const char* name, const char* signature);
jfieldID fieldId(JNIEnv* env, jclass cls, const char* name, const char* signature);
jfieldID optionalFieldId(JNIEnv* env, jclass cls, const char* name, const char* signature);
jfieldID staticFieldId(JNIEnv* env, jclass cls, const char* name, const char* signature);

// False for a null object.
bool isInstanceOf(JNIEnv* env, jobject object, jclass cls);

// A new object of the class at `path` through the constructor `signature`;
// null when the class, the constructor or the construction fails (the VM's
// error pending).
template <class... Args>
LocalRef<jobject> newObject(JNIEnv* env, const char* path, const char* signature, Args... args) {
  LocalRef<jclass> cls = findClass(env, path);
  if (!cls) {
    return LocalRef<jobject>();
  }
  const jmethodID constructor = methodId(env, cls.get(), "<init>", signature);
  if (constructor == nullptr) {
    return LocalRef<jobject>();
  }
  LocalRef<jobject> object = adoptLocal(env, env->NewObject(cls.get(), constructor, args...));
  if (exceptionPending(env)) {
    return LocalRef<jobject>();
  }
  return object;
}

// Getter calls: the result, or JavaExceptionPending when the method threw.
jint callInt(JNIEnv* env, jobject object, jmethodID method);
jlong callLong(JNIEnv* env, jobject object, jmethodID method);
jfloat callFloat(JNIEnv* env, jobject object, jmethodID method);
jdouble callDouble(JNIEnv* env, jobject object, jmethodID method);
bool callBoolean(JNIEnv* env, jobject object, jmethodID method);
LocalRef<jobject> callObject(JNIEnv* env, jobject object, jmethodID method);
LocalRef<jobject> callObject(JNIEnv* env, jobject object, jmethodID method, jint argument);

// A setter call with one argument; false when the method threw (the
// exception stays pending).
template <class Arg>
bool callSetter(JNIEnv* env, jobject object, jmethodID method, Arg argument) {
  env->CallVoidMethod(object, method, argument);
  return !exceptionPending(env);
}

// Raises java.lang.NullPointerException for a null argument that a native
// needs; `what` names the argument.
void throwNullPointerException(JNIEnv* env, const char* what);

}}  // namespace nubo::jni

#endif
