#include "bridge/object_container.h"

#include <cstdint>

#include "bridge/jni_calls.h"

namespace nubo { namespace jni { namespace detail {

namespace {

const char* const kContainerField = "_cPointer";
const char* const kContainerFieldSignature = "J";

}  // namespace

jfieldID containerField(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = objectClass(env, object);
  if (!cls) {
    return nullptr;
  }
  return optionalFieldId(env, cls.get(), kContainerField, kContainerFieldSignature);
}

std::mutex& containerGuard() {
  static std::mutex guard;
  return guard;
}

// The address travels as a signed pointer-sized integer widened to 64 bits,
// and back the same way (on 32-bit ARM the upper half is the sign).
void* readContainerAddress(JNIEnv* env, jobject object, jfieldID field) {
  const jlong value = env->GetLongField(object, field);
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

void* exchangeContainerAddress(JNIEnv* env, jobject object, jfieldID field, void* address) {
  std::lock_guard<std::mutex> guard(containerGuard());
  void* const old = readContainerAddress(env, object, field);
  env->SetLongField(object, field, static_cast<jlong>(reinterpret_cast<std::intptr_t>(address)));
  return old;
}

LocalRef<jobject> newDefaultObject(JNIEnv* env, const char* path) {
  return newObject(env, path, "()V");
}

}}}  // namespace nubo::jni::detail
