#include "bridge/java_list.h"

#include "bridge/jni_calls.h"
#include "bridge/jni_log.h"

namespace nubo { namespace jni {

namespace {

// A pending exception of an add method: described to the log, cleared and
// thrown again, so that it reaches Java unchanged.
void passOnAddException(JNIEnv* env) {
  logError("adding an element to a Java collection failed");
  rethrowPendingException(env);
}

}  // namespace

JavaListBuilder::AddResult addToCollection(JNIEnv* env, jobject collection, jmethodID add,
                                           jobject element) {
  const jboolean added = env->CallBooleanMethod(collection, add, element);
  if (!exceptionPending(env)) {
    return added == JNI_TRUE ? JavaListBuilder::Added : JavaListBuilder::Refused;
  }
  passOnAddException(env);
  return JavaListBuilder::Failed;
}

bool addToCollectionWithoutResult(JNIEnv* env, jobject collection, jmethodID add, jobject element) {
  env->CallVoidMethod(collection, add, element);
  if (!exceptionPending(env)) {
    return true;
  }
  passOnAddException(env);
  return false;
}

JavaListBuilder::JavaListBuilder(JNIEnv* env) : env_(env), add_(nullptr) {
  LocalRef<jclass> cls = findClass(env, "java/util/ArrayList");
  if (!cls) {
    return;
  }
  add_ = methodId(env, cls.get(), "add", "(Ljava/lang/Object;)Z");
  if (add_ == nullptr) {
    return;
  }
  list_ = newObject(env, "java/util/ArrayList", "()V");
}

JavaListBuilder::AddResult JavaListBuilder::add(jobject element) {
  return addToCollection(env_, list_.get(), add_, element);
}

JavaListReader::JavaListReader(JNIEnv* env, jobject list)
    : env_(env), list_(nullptr), get_(nullptr), size_(0) {
  if (list == nullptr) {
    return;
  }
  LocalRef<jclass> cls = findOptionalClass(env, "java/util/List");
  if (!cls || !isInstanceOf(env, list, cls.get())) {
    return;
  }
  const jmethodID size = optionalMethodId(env, cls.get(), "size", "()I");
  get_ = optionalMethodId(env, cls.get(), "get", "(I)Ljava/lang/Object;");
  if (size == nullptr || get_ == nullptr) {
    return;
  }
  list_ = list;
  const jint count = callInt(env, list, size);
  size_ = count > 0 ? count : 0;
}

LocalRef<jobject> JavaListReader::get(jint index) const {
  return callObject(env_, list_, get_, index);
}

}}  // namespace nubo::jni
