/*
 * Converts vectors of floats and of strings to Java lists and back. Writing makes one Java element
 * at a time, passes it to JavaListBuilder and gives up at the first failure. Reading walks
 * JavaListReader by index and puts a default in place of an unusable element, so positions and
 * length are kept. Element references live in holders inside the loops, so they do not pile up
 * with the length of the list.
 */
#include "marshal/list_marshal.h"

#include <cstddef>

#include "bridge/java_collections.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::JavaListBuilder;
using nubo::jni::JavaListReader;
using nubo::jni::LocalRef;

namespace {

// Room reserved up front: the list's own size, but never so much that a
// list claiming a huge size allocates before its elements are read.
std::size_t reservation(jint size) { return static_cast<std::size_t>(size < 65536 ? size : 65536); }

}  // namespace

jobject Marshal<std::vector<float> >::to_jni(JNIEnv* env, const std::vector<float>& value) {
  // The class and its valueOf are resolved once ahead of the loop; each element then costs one
  // static call.
  LocalRef<jclass> floatClass = nubo::jni::findClass(env, "java/lang/Float");
  if (!floatClass) {
    return nullptr;
  }
  const jmethodID valueOf =
      nubo::jni::staticMethodId(env, floatClass.get(), "valueOf", "(F)Ljava/lang/Float;");
  if (valueOf == nullptr) {
    return nullptr;
  }
  JavaListBuilder list(env);
  if (!list.ok()) {
    return nullptr;
  }
  for (const float element : value) {
    // The float is promoted to double by the variadic call; JNI expects that for a parameter
    // declared F.
    LocalRef<jobject> boxed =
        nubo::jni::adoptLocal(env, env->CallStaticObjectMethod(floatClass.get(), valueOf, element));
    // A pending exception has to stop the loop here, because further JNI calls such as the one
    // behind add are not allowed while it is pending.
    if (nubo::jni::exceptionPending(env) || !boxed) {
      return nullptr;
    }
    if (list.add(boxed.get()) != JavaListBuilder::Added) {
      return nullptr;
    }
  }
  return list.release();
}

std::vector<float> Marshal<std::vector<float> >::from_jni(JNIEnv* env, jobject object) {
  std::vector<float> result;
  JavaListReader list(env, object);
  // Leaving early spares the class and method lookups when there is nothing to read.
  if (list.size() == 0) {
    return result;
  }
  // Any java.lang.Number unboxes through floatValue, a Float among them.
  LocalRef<jclass> numberClass = nubo::jni::findOptionalClass(env, "java/lang/Number");
  if (!numberClass) {
    return result;
  }
  const jmethodID floatValue =
      nubo::jni::optionalMethodId(env, numberClass.get(), "floatValue", "()F");
  if (floatValue == nullptr) {
    return result;
  }
  // A list of 100000 reserves 65536 places, and push_back grows the vector from there.
  result.reserve(reservation(list.size()));
  for (jint i = 0; i < list.size(); ++i) {
    LocalRef<jobject> element = list.get(i);
    // Stays 0 unless the element is a Number, so [1.5, null, 2] reads as 1.5, 0, 2. The check must
    // come before the call, as floatValue is only valid on a Number.
    float number = 0.0f;
    if (nubo::jni::isInstanceOf(env, element.get(), numberClass.get())) {
      number = nubo::jni::callFloat(env, element.get(), floatValue);
    }
    result.push_back(number);
  }
  return result;
}

jobject Marshal<std::vector<std::string> >::to_jni(JNIEnv* env,
                                                   const std::vector<std::string>& value) {
  JavaListBuilder list(env);
  if (!list.ok()) {
    return nullptr;
  }
  for (const std::string& element : value) {
    LocalRef<jstring> text = nubo::jni::adoptLocal(env, nubo::jni::newJavaString(env, element));
    if (!text) {
      return nullptr;
    }
    if (list.add(text.get()) != JavaListBuilder::Added) {
      return nullptr;
    }
  }
  return list.release();
}

std::vector<std::string> Marshal<std::vector<std::string> >::from_jni(JNIEnv* env, jobject object) {
  std::vector<std::string> result;
  JavaListReader list(env, object);
  if (list.size() == 0) {
    return result;
  }
  LocalRef<jclass> stringClass = nubo::jni::findOptionalClass(env, "java/lang/String");
  result.reserve(reservation(list.size()));
  for (jint i = 0; i < list.size(); ++i) {
    LocalRef<jobject> element = list.get(i);
    // The cast to jstring is only valid after this check. The other branch still pushes an entry,
    // so later elements keep their index.
    if (nubo::jni::isInstanceOf(env, element.get(), stringClass.get())) {
      result.push_back(nubo::jni::readJavaString(env, static_cast<jstring>(element.get())));
    } else {
      result.push_back(std::string());
    }
  }
  return result;
}

}}}  // namespace nubo::system::marshal
