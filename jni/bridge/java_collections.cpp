#include "bridge/java_collections.h"

#include <utility>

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

JavaListBuilder::JavaListBuilder(JNIEnv* env, Kind kind) : env_(env), kind_(kind), add_(nullptr) {
  const char* const path = kind == Vector ? "java/util/Vector" : "java/util/ArrayList";
  LocalRef<jclass> cls = findClass(env, path);
  if (!cls) {
    return;
  }
  add_ = kind == Vector ? methodId(env, cls.get(), "addElement", "(Ljava/lang/Object;)V")
                        : methodId(env, cls.get(), "add", "(Ljava/lang/Object;)Z");
  if (add_ == nullptr) {
    return;
  }
  list_ = newObject(env, path, "()V");
}

JavaListBuilder::AddResult JavaListBuilder::add(jobject element) {
  jboolean added = JNI_TRUE;
  if (kind_ == Vector) {
    env_->CallVoidMethod(list_.get(), add_, element);
  } else {
    added = env_->CallBooleanMethod(list_.get(), add_, element);
  }
  if (exceptionPending(env_)) {
    passOnAddException(env_);
    return Failed;
  }
  return added == JNI_TRUE ? Added : Refused;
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

JavaMapBuilder::JavaMapBuilder(JNIEnv* env, Kind kind) : env_(env), put_(nullptr) {
  LocalRef<jclass> cls =
      findClass(env, kind == TreeMap ? "java/util/TreeMap" : "java/util/HashMap");
  if (!cls) {
    return;
  }
  const jmethodID constructor = methodId(env, cls.get(), "<init>", "()V");
  if (constructor == nullptr) {
    return;
  }
  put_ =
      methodId(env, cls.get(), "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
  if (put_ == nullptr) {
    return;
  }
  LocalRef<jobject> map = adoptLocal(env, env->NewObject(cls.get(), constructor));
  if (!exceptionPending(env)) {
    map_ = std::move(map);
  }
}

bool JavaMapBuilder::put(jobject key, jobject value) {
  LocalRef<jobject> previous =
      adoptLocal(env_, env_->CallObjectMethod(map_.get(), put_, key, value));
  return !exceptionPending(env_);
}

LocalRef<jobject> JavaMapReader::Entry::value() const {
  LocalRef<jobject> value = adoptLocal(env_, env_->CallObjectMethod(map_, get_, key_));
  throwIfExceptionPending(env_);
  return value;
}

JavaMapReader::JavaMapReader(JNIEnv* env, jclass mapClass, Lookup lookup)
    : env_(env), keySet_(nullptr), get_(nullptr), toArray_(nullptr), missing_(None) {
  if (mapClass == nullptr) {
    missing_ = MapClass;
    return;
  }
  const bool required = lookup == Required;
  const auto method = [&](jclass cls, const char* name, const char* signature) {
    return required ? methodId(env, cls, name, signature)
                    : optionalMethodId(env, cls, name, signature);
  };
  keySet_ = method(mapClass, "keySet", "()Ljava/util/Set;");
  if (keySet_ == nullptr) {
    missing_ = KeySet;
    return;
  }
  get_ = method(mapClass, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
  if (get_ == nullptr) {
    missing_ = Get;
    return;
  }
  LocalRef<jclass> setClass =
      required ? findClass(env, "java/util/Set") : findOptionalClass(env, "java/util/Set");
  if (!setClass) {
    missing_ = SetClass;
    return;
  }
  toArray_ = method(setClass.get(), "toArray", "()[Ljava/lang/Object;");
  if (toArray_ == nullptr) {
    missing_ = ToArray;
  }
}

LocalRef<jobject> JavaMapReader::keyAt(jobject array, jsize index) const {
  LocalRef<jobject> key =
      adoptLocal(env_, env_->GetObjectArrayElement(static_cast<jobjectArray>(array), index));
  throwIfExceptionPending(env_);
  return key;
}

}}  // namespace nubo::jni
