#include "bridge/object_container.h"

#include <cstdint>

#include "bridge/jni_calls.h"

namespace nubo { namespace jni { namespace detail {

namespace {

const char* const kContainerField = "_cPointer";
const char* const kContainerFieldSignature = "J";

jfieldID containerField(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = objectClass(env, object);
  if (!cls) {
    return nullptr;
  }
  return optionalFieldId(env, cls.get(), kContainerField, kContainerFieldSignature);
}

}  // namespace

// The address travels as a signed pointer-sized integer widened to 64 bits,
// and back the same way (on 32-bit ARM the upper half is the sign).
void* readContainerAddress(JNIEnv* env, jobject object) {
  const jfieldID field = containerField(env, object);
  if (field == nullptr) {
    return nullptr;
  }
  const jlong value = env->GetLongField(object, field);
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
}

bool writeContainerAddress(JNIEnv* env, jobject object, void* address) {
  const jfieldID field = containerField(env, object);
  if (field == nullptr) {
    return false;
  }
  env->SetLongField(object, field, static_cast<jlong>(reinterpret_cast<std::intptr_t>(address)));
  return true;
}

LocalRef<jobject> newDefaultObject(JNIEnv* env, const char* path) {
  return newObject(env, path, "()V");
}

}}}  // namespace nubo::jni::detail
