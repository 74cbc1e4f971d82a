/*
 * Converts optional bool, int and double values to and from the java.lang wrapper objects. Writing
 * goes through one template that calls the wrapper's static valueOf, and reading goes through one
 * lookup that both checks the object's class and yields the unboxing method to call. Trouble is
 * treated differently in the two directions: writing gives null with the Java error left pending,
 * while reading turns a failed lookup into an empty optional.
 */
#include "marshal/box_marshal.h"

#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::LocalRef;

namespace {

// Primitive must be the JNI type that the signature names, because the value passes through C
// varargs and the VM decodes it by the signature alone.
template <class Primitive>
jobject box(JNIEnv* env, const char* path, const char* signature, Primitive value) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, path);
  if (!cls) {
    return nullptr;
  }
  const jmethodID valueOf = nubo::jni::staticMethodId(env, cls.get(), "valueOf", signature);
  if (valueOf == nullptr) {
    return nullptr;
  }
  LocalRef<jobject> boxed =
      nubo::jni::adoptLocal(env, env->CallStaticObjectMethod(cls.get(), valueOf, value));
  if (nubo::jni::exceptionPending(env)) {
    return nullptr;
  }
  return boxed.release();
}

// The unboxing method of the box class at `path`, when `object` is such a
// box; null otherwise (nothing pending).
jmethodID unboxer(JNIEnv* env, jobject object, const char* path, const char* name,
                  const char* signature) {
  if (object == nullptr) {
    return nullptr;
  }
  // The class test has to come before the unboxing call, since using a method ID on an object of
  // an unrelated class is undefined in JNI. A Long passed where an Integer is expected therefore
  // gives null here.
  LocalRef<jclass> cls = nubo::jni::findOptionalClass(env, path);
  if (!cls || !nubo::jni::isInstanceOf(env, object, cls.get())) {
    return nullptr;
  }
  return nubo::jni::optionalMethodId(env, cls.get(), name, signature);
}

}  // namespace

jobject Marshal<boost::optional<bool> >::to_jni(JNIEnv* env, const boost::optional<bool>& value) {
  // This null is an ordinary result with nothing pending, unlike a null from box.
  if (!value) return nullptr;
  return box(env, "java/lang/Boolean", "(Z)Ljava/lang/Boolean;",
             static_cast<jboolean>(*value ? JNI_TRUE : JNI_FALSE));
}

boost::optional<bool> Marshal<boost::optional<bool> >::from_jni(JNIEnv* env, jobject object) {
  const jmethodID method = unboxer(env, object, "java/lang/Boolean", "booleanValue", "()Z");
  if (method == nullptr) return boost::none;
  return nubo::jni::callBoolean(env, object, method);
}

jobject Marshal<boost::optional<int> >::to_jni(JNIEnv* env, const boost::optional<int>& value) {
  if (!value) return nullptr;
  return box(env, "java/lang/Integer", "(I)Ljava/lang/Integer;", static_cast<jint>(*value));
}

boost::optional<int> Marshal<boost::optional<int> >::from_jni(JNIEnv* env, jobject object) {
  const jmethodID method = unboxer(env, object, "java/lang/Integer", "intValue", "()I");
  if (method == nullptr) return boost::none;
  return static_cast<int>(nubo::jni::callInt(env, object, method));
}

jobject Marshal<boost::optional<double> >::to_jni(JNIEnv* env,
                                                  const boost::optional<double>& value) {
  if (!value) return nullptr;
  return box(env, "java/lang/Double", "(D)Ljava/lang/Double;", static_cast<jdouble>(*value));
}

boost::optional<double> Marshal<boost::optional<double> >::from_jni(JNIEnv* env, jobject object) {
  const jmethodID method = unboxer(env, object, "java/lang/Double", "doubleValue", "()D");
  if (method == nullptr) return boost::none;
  return static_cast<double>(nubo::jni::callDouble(env, object, method));
}

}}}  // namespace nubo::system::marshal
