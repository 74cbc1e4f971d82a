/*
 * Copies bytes between native buffers and Java byte arrays, where a failed creation returns null
 * with a Java exception pending and a failed read throws a C++ exception on top of the pending
 * Java one.
 */
#include "marshal/byte_array.h"

#include "bridge/exception_translation.h"
#include "bridge/jni_calls.h"

namespace nubo { namespace jni { namespace internal {

jbyteArray createJavaByteArray(JNIEnv* env, const unsigned char* data, std::uint32_t size) {
  if (data == nullptr) {
    return nullptr;
  }
  // Tested before the cast to the signed jsize, where 0x80000000 would come out negative.
  if (size > 0x7fffffffu) {
    throwJavaException(
        env, {kCxxStdExceptionClass, "source size is too big when creating java byte array!"});
    return nullptr;
  }
  const jsize length = static_cast<jsize>(size);
  LocalRef<jbyteArray> array = adoptLocal(env, env->NewByteArray(length));
  if (exceptionPending(env) || !array) {
    return nullptr;
  }
  // One block copy.
  env->SetByteArrayRegion(array.get(), 0, length, reinterpret_cast<const jbyte*>(data));
  if (exceptionPending(env)) {
    return nullptr;
  }
  return array.release();
}

void assignUByteVectorByJavaByteArray(JNIEnv* env, jbyteArray array,
                                      std::vector<unsigned char>& out) {
  out.clear();
  if (array == nullptr) {
    return;
  }
  const jsize length = env->GetArrayLength(array);
  if (length <= 0) {
    return;
  }
  out.resize(static_cast<std::size_t>(length));
  env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(out.data()));
  if (exceptionPending(env)) {
    // The vector already has its full length in zero bytes, so it is emptied to keep a failed read
    // from passing for data.
    out.clear();
    throw JavaExceptionPending();
  }
}

}}}  // namespace nubo::jni::internal
