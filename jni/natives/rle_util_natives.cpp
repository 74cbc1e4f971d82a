// Natives of com/brenwix/corvanta/utils/RLEUtil: run-length coding of Java
// byte arrays.
#include <cstdint>
#include <vector>

#include <jni.h>

#include "bridge/jni_calls.h"
#include "bridge/run_native.h"
#include "marshal/byte_array.h"
#include "natives/rle_coding.h"

namespace {

using nubo::jni::runNative;

// The Java array's bytes; false (NullPointerException pending) for a null
// array.
bool readInput(JNIEnv* env, jbyteArray data, std::vector<unsigned char>& bytes) {
  if (data == nullptr) {
    nubo::jni::throwNullPointerException(env, "data");
    return false;
  }
  nubo::jni::internal::assignUByteVectorByJavaByteArray(env, data, bytes);
  return true;
}

jbyteArray toJava(JNIEnv* env, const std::vector<unsigned char>& bytes) {
  static const unsigned char kNoByte = 0;
  return nubo::jni::internal::createJavaByteArray(env, bytes.empty() ? &kNoByte : bytes.data(),
                                                  static_cast<std::uint32_t>(bytes.size()));
}

}  // namespace

// static byte[] encode(byte[] data): the run-length form padded with zero
// bytes (16 bytes for an empty array).
extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_brenwix_corvanta_utils_RLEUtil_encode(JNIEnv* env, jclass, jbyteArray data) {
  return runNative<jbyteArray>(env, nullptr, [&]() -> jbyteArray {
    std::vector<unsigned char> input;
    if (!readInput(env, data, input)) {
      return nullptr;
    }
    std::vector<unsigned char> output;
    if (!nubo::jni::encodePadded(input.data(), static_cast<std::uint32_t>(input.size()), output)) {
      return nullptr;
    }
    return toJava(env, output);
  });
}

// static byte[] decode(byte[] data): the decoded bytes; null for input that
// is not a well-formed run-length form or that decodes to more than a Java
// array holds.
extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_brenwix_corvanta_utils_RLEUtil_decode(JNIEnv* env, jclass, jbyteArray data) {
  return runNative<jbyteArray>(env, nullptr, [&]() -> jbyteArray {
    std::vector<unsigned char> input;
    if (!readInput(env, data, input)) {
      return nullptr;
    }
    std::vector<unsigned char> output;
    if (!nubo::jni::decodeBounded(input.data(), static_cast<std::uint32_t>(input.size()), output)) {
      return nullptr;
    }
    return toJava(env, output);
  });
}
