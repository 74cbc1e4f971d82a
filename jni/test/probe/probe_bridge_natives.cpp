// Probe natives of nbsdk/probe/JniProbe for the boundary itself: the
// exception table, texts and byte arrays. Test-only: built into the probe
// library, never into libnbsdk.so.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/run_native.h"
#include "marshal/byte_array.h"
#include "marshal/string_marshal.h"
#include "probe_values.h"

using nubo::jni::runNative;

namespace {

std::string text(JNIEnv* env, jstring value) { return nubo::jni::readJavaString(env, value); }

// Splits "kind:text".
void splitKind(const std::string& kindAndMessage, std::string& kind, std::string& message) {
  const std::size_t colon = kindAndMessage.find(':');
  kind = kindAndMessage.substr(0, colon);
  message = colon == std::string::npos ? std::string() : kindAndMessage.substr(colon + 1);
}

}  // namespace

// static void throwNative(String kind): throws the named native exception
// inside the boundary.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_JniProbe_throwNative(JNIEnv* env, jclass,
                                                                        jstring kindAndMessage) {
  runNative(env, [&] {
    std::string kind, message;
    splitKind(text(env, kindAndMessage), kind, message);
    nubo::jni::probe::throwNamed(kind, message);
  });
}

// static int throwNativeBytes(byte[] what): a runtime_error whose what() is
// the given bytes (not necessarily UTF-8); the after-exception default -1 is
// never seen by Java.
extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_JniProbe_throwNativeBytes(JNIEnv* env, jclass,
                                                                             jbyteArray what) {
  return runNative<jint>(env, -1, [&]() -> jint {
    std::vector<unsigned char> bytes;
    nubo::jni::internal::assignUByteVectorByJavaByteArray(env, what, bytes);
    throw std::runtime_error(std::string(bytes.begin(), bytes.end()));
  });
}

// static void throwFileNative(String kind): the same inside the boundary of
// the composite-map file natives.
extern "C" JNIEXPORT void JNICALL
Java_nbsdk_probe_JniProbe_throwFileNative(JNIEnv* env, jclass, jstring kindAndMessage) {
  nubo::jni::runFileNative<int>(env, "Java_com_brenwix_corvanta_tav_CompositeMapHelper_loadFile", 0,
                                [&]() -> int {
                                  std::string kind, message;
                                  splitKind(text(env, kindAndMessage), kind, message);
                                  nubo::jni::probe::throwNamed(kind, message);
                                });
}

// static void throwAfterJava(Runnable action): runs the Java action, which
// throws, and then throws a native exception. Java must see its own
// exception, untouched.
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_JniProbe_throwAfterJava(JNIEnv* env, jclass,
                                                                           jobject action) {
  runNative(env, [&] {
    nubo::jni::LocalRef<jclass> cls = nubo::jni::objectClass(env, action);
    const jmethodID run = nubo::jni::methodId(env, cls.get(), "run", "()V");
    if (run != nullptr) {
      env->CallVoidMethod(action, run);
    }
    throw std::runtime_error("native failure after the Java exception");
  });
}

// static String stringFromBytes(byte[] bytes): a Java string of native bytes.
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_JniProbe_stringFromBytes(JNIEnv* env, jclass,
                                                                               jbyteArray bytes) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    std::vector<unsigned char> data;
    nubo::jni::internal::assignUByteVectorByJavaByteArray(env, bytes, data);
    return static_cast<jstring>(nubo::system::marshal::Marshal<std::string>::to_jni(
        env, std::string(data.begin(), data.end())));
  });
}

// static byte[] stringToBytes(String text): the native (UTF-8) bytes of a
// Java string.
extern "C" JNIEXPORT jbyteArray JNICALL Java_nbsdk_probe_JniProbe_stringToBytes(JNIEnv* env, jclass,
                                                                                jstring value) {
  return runNative<jbyteArray>(env, nullptr, [&]() -> jbyteArray {
    const std::string native = nubo::system::marshal::Marshal<std::string>::from_jni(env, value);
    static const unsigned char kNoByte = 0;
    return nubo::jni::internal::createJavaByteArray(
        env, native.empty() ? &kNoByte : reinterpret_cast<const unsigned char*>(native.data()),
        static_cast<std::uint32_t>(native.size()));
  });
}

// static String enumName(Object constant)
extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_JniProbe_enumName(JNIEnv* env, jclass,
                                                                        jobject constant) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    return nubo::jni::newJavaString(env, nubo::jni::readJavaEnumName(env, constant));
  });
}

// static byte[] copyBytes(byte[] data): the array read into a native vector
// and made again.
extern "C" JNIEXPORT jbyteArray JNICALL Java_nbsdk_probe_JniProbe_copyBytes(JNIEnv* env, jclass,
                                                                            jbyteArray data) {
  return runNative<jbyteArray>(env, nullptr, [&]() -> jbyteArray {
    std::vector<unsigned char> bytes(3, 0xEE);  // emptied by the assignment
    nubo::jni::internal::assignUByteVectorByJavaByteArray(env, data, bytes);
    static const unsigned char kNoByte = 0;
    return nubo::jni::internal::createJavaByteArray(env, bytes.empty() ? &kNoByte : bytes.data(),
                                                    static_cast<std::uint32_t>(bytes.size()));
  });
}

// static byte[] createByteArray(long size, boolean withData): a byte array
// of `size` bytes 0, 1, 2, ... made by createJavaByteArray; sizes beyond
// what a Java array holds are handed over with a one-byte buffer, since the
// size is refused before any byte is read.
extern "C" JNIEXPORT jbyteArray JNICALL
Java_nbsdk_probe_JniProbe_createByteArray(JNIEnv* env, jclass, jlong size, jboolean withData) {
  return runNative<jbyteArray>(env, nullptr, [&]() -> jbyteArray {
    const std::uint32_t length = static_cast<std::uint32_t>(size);
    std::vector<unsigned char> bytes(length <= 0x7fffffffu ? length : 1u);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
    static const unsigned char kNoByte = 0;
    const unsigned char* data = withData ? (bytes.empty() ? &kNoByte : bytes.data()) : nullptr;
    return nubo::jni::internal::createJavaByteArray(env, data, length);
  });
}
