#include "bridge/jni_calls.h"

#include <string>

namespace nubo { namespace jni {

JavaExceptionPending::JavaExceptionPending() : std::runtime_error("a Java exception is pending") {}

LocalRef<jclass> findClass(JNIEnv* env, const char* path) {
  LocalRef<jclass> cls = adoptLocal(env, env->FindClass(path));
  if (exceptionPending(env)) {
    return LocalRef<jclass>();
  }
  return cls;
}

LocalRef<jclass> findOptionalClass(JNIEnv* env, const char* path) {
  LocalRef<jclass> cls = findClass(env, path);
  if (!cls) {
    clearPendingException(env);
  }
  return cls;
}

LocalRef<jclass> objectClass(JNIEnv* env, jobject object) {
  if (object == nullptr) {
    return LocalRef<jclass>();
  }
  return adoptLocal(env, env->GetObjectClass(object));
}

jmethodID methodId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  if (cls == nullptr) {
    return nullptr;
  }
  const jmethodID method = env->GetMethodID(cls, name, signature);
  return exceptionPending(env) ? nullptr : method;
}

jmethodID optionalMethodId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  const jmethodID method = methodId(env, cls, name, signature);
  if (method == nullptr) {
    clearPendingException(env);
  }
  return method;
}

jmethodID staticMethodId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  if (cls == nullptr) {
    return nullptr;
  }
  const jmethodID method = env->GetStaticMethodID(cls, name, signature);
  return exceptionPending(env) ? nullptr : method;
}

jmethodID optionalStaticMethodId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  const jmethodID method = staticMethodId(env, cls, name, signature);
  if (method == nullptr) {
    clearPendingException(env);
  }
  return method;
}

jfieldID fieldId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  if (cls == nullptr) {
    return nullptr;
  }
  const jfieldID field = env->GetFieldID(cls, name, signature);
  return exceptionPending(env) ? nullptr : field;
}

jfieldID optionalFieldId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  const jfieldID field = fieldId(env, cls, name, signature);
  if (field == nullptr) {
    clearPendingException(env);
  }
  return field;
}

jfieldID staticFieldId(JNIEnv* env, jclass cls, const char* name, const char* signature) {
  if (cls == nullptr) {
    return nullptr;
  }
  const jfieldID field = env->GetStaticFieldID(cls, name, signature);
  return exceptionPending(env) ? nullptr : field;
}

bool isInstanceOf(JNIEnv* env, jobject object, jclass cls) {
  return object != nullptr && cls != nullptr && env->IsInstanceOf(object, cls) == JNI_TRUE;
}

jint callInt(JNIEnv* env, jobject object, jmethodID method) {
  const jint value = env->CallIntMethod(object, method);
  throwIfExceptionPending(env);
  return value;
}

jlong callLong(JNIEnv* env, jobject object, jmethodID method) {
  const jlong value = env->CallLongMethod(object, method);
  throwIfExceptionPending(env);
  return value;
}

jfloat callFloat(JNIEnv* env, jobject object, jmethodID method) {
  const jfloat value = env->CallFloatMethod(object, method);
  throwIfExceptionPending(env);
  return value;
}

jdouble callDouble(JNIEnv* env, jobject object, jmethodID method) {
  const jdouble value = env->CallDoubleMethod(object, method);
  throwIfExceptionPending(env);
  return value;
}

bool callBoolean(JNIEnv* env, jobject object, jmethodID method) {
  const jboolean value = env->CallBooleanMethod(object, method);
  throwIfExceptionPending(env);
  return value == JNI_TRUE;
}

LocalRef<jobject> callObject(JNIEnv* env, jobject object, jmethodID method) {
  LocalRef<jobject> value = adoptLocal(env, env->CallObjectMethod(object, method));
  throwIfExceptionPending(env);
  return value;
}

LocalRef<jobject> callObject(JNIEnv* env, jobject object, jmethodID method, jint argument) {
  LocalRef<jobject> value = adoptLocal(env, env->CallObjectMethod(object, method, argument));
  throwIfExceptionPending(env);
  return value;
}

void throwNullPointerException(JNIEnv* env, const char* what) {
  if (exceptionPending(env)) {
    return;
  }
  LocalRef<jclass> cls = findClass(env, "java/lang/NullPointerException");
  if (cls) {
    const std::string text = std::string(what) + " is null";
    env->ThrowNew(cls.get(), text.c_str());
  }
}

void rethrowPendingException(JNIEnv* env) {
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

}}  // namespace nubo::jni
