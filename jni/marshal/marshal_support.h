#ifndef NUBO_JNI_MARSHAL_MARSHAL_SUPPORT_H
#define NUBO_JNI_MARSHAL_MARSHAL_SUPPORT_H

#include <string>

#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal { namespace support {

// Steps shared by the members of the setter and getter shapes.

// The Java text of a native text, as an owned reference; null with the VM's
// error pending when it cannot be made.
inline nubo::jni::LocalRef<jobject> javaText(JNIEnv* env, const std::string& text) {
  return nubo::jni::adoptLocal(env, static_cast<jobject>(nubo::jni::newJavaString(env, text)));
}

// The class read from for a member that reads "by class path": the class at
// `path` when `object` is one of its instances; null (nothing pending)
// otherwise, a null object included.
inline nubo::jni::LocalRef<jclass> classByPath(JNIEnv* env, jobject object, const char* path) {
  if (object == nullptr) {
    return nubo::jni::LocalRef<jclass>();
  }
  nubo::jni::LocalRef<jclass> cls = nubo::jni::findOptionalClass(env, path);
  if (cls && !nubo::jni::isInstanceOf(env, object, cls.get())) {
    return nubo::jni::LocalRef<jclass>();
  }
  return cls;
}

// A getter of a strict member: missing, it is a conversion failure with
// `text`.
inline jmethodID strictGetter(JNIEnv* env, jclass cls, const char* name, const char* signature,
                              const std::string& text) {
  const jmethodID method = nubo::jni::optionalMethodId(env, cls, name, signature);
  if (method == nullptr) {
    throw ConversionError(text);
  }
  return method;
}

// Calls a setter of the setter shape with one argument. A required setter
// that is missing fails the conversion (false, NoSuchMethodError pending);
// an optional one is skipped. A setter that throws fails it too.
template <class Arg>
bool callSetter(JNIEnv* env, jclass cls, jobject object, const char* name, const char* signature,
                bool required, Arg argument) {
  const jmethodID method = required ? nubo::jni::methodId(env, cls, name, signature)
                                    : nubo::jni::optionalMethodId(env, cls, name, signature);
  if (method == nullptr) {
    return !required;
  }
  return nubo::jni::callSetter(env, object, method, argument);
}

}}}}  // namespace nubo::system::marshal::support

#endif
