// Natives of com/brenwix/corvanta/diagnosis/MessageLogFetcher: snapshots of
// the controller's diagnosis message log, through the fetcher the Java
// object holds.
#include <cstdint>
#include <vector>

#include <jni.h>

#include "bridge/exception_translation.h"
#include "bridge/run_native.h"
#include "marshal/byte_array.h"
#include "natives/log_objects.h"

namespace nubo { namespace jni {

const char* const kMessageLogFetcherClass = "com/brenwix/corvanta/diagnosis/MessageLogFetcher";

jobject newMessageLogFetcherObject(
    JNIEnv* env,
    const boost::shared_ptr<nubo::robot_platforms::diagnosis::MessageLogFetcher>& fetcher) {
  if (!fetcher) return nullptr;
  return newNativeBackedObject(env, kMessageLogFetcherClass, fetcher);
}

}}  // namespace nubo::jni

namespace {

using nubo::jni::runNative;
using nubo::robot_platforms::diagnosis::MessageLogFetcher;

// The largest piece one read hands back: a Java array holds at most
// 0x7fffffff bytes.
const jlong kMaxReadSize = 0x7fffffffLL;

// A share of the fetcher the object holds, for the native's whole call (a
// release meanwhile drops the object's share only); empty without a
// container.
boost::shared_ptr<MessageLogFetcher> fetcherOf(JNIEnv* env, jobject self) {
  return nubo::jni::copyHeldValue<boost::shared_ptr<MessageLogFetcher> >(env, self).value_or(
      boost::shared_ptr<MessageLogFetcher>());
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL
Java_com_brenwix_corvanta_diagnosis_MessageLogFetcher_updateSnapshot(JNIEnv* env, jobject self) {
  return runNative<jint>(env, -1, [&]() -> jint {
    const boost::shared_ptr<MessageLogFetcher> fetcher = fetcherOf(env, self);
    if (!fetcher) return -1;
    return fetcher->updateSnapshot();
  });
}

// The size is an unsigned 32-bit count: it comes back zero-extended.
extern "C" JNIEXPORT jlong JNICALL
Java_com_brenwix_corvanta_diagnosis_MessageLogFetcher_getSnapshotSize(JNIEnv* env, jobject self,
                                                                      jint id) {
  return runNative<jlong>(env, -1, [&]() -> jlong {
    const boost::shared_ptr<MessageLogFetcher> fetcher = fetcherOf(env, self);
    if (!fetcher) return -1;
    return static_cast<jlong>(static_cast<std::uint32_t>(fetcher->getSnapshotSize(id)));
  });
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_diagnosis_MessageLogFetcher_releaseSnapshot(JNIEnv* env, jobject self,
                                                                      jint id) {
  runNative(env, [&] {
    if (const boost::shared_ptr<MessageLogFetcher> fetcher = fetcherOf(env, self)) {
      fetcher->releaseSnapshot(id);
    }
  });
}

// byte[] readSnapshot(int id, long offset, long maxSize): the bytes the
// controller sent from `offset` on, at most maxSize (and at most what a Java
// array holds); an empty array when none came.
extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_brenwix_corvanta_diagnosis_MessageLogFetcher_readSnapshot(JNIEnv* env, jobject self,
                                                                   jint id, jlong offset,
                                                                   jlong maxSize) {
  return runNative<jbyteArray>(env, nullptr, [&]() -> jbyteArray {
    const boost::shared_ptr<MessageLogFetcher> fetcher = fetcherOf(env, self);
    if (!fetcher) return nullptr;
    if (offset < 0 || offset >= 4294967296LL || maxSize < 1) {
      nubo::jni::throwJavaException(
          env,
          nubo::jni::JavaExceptionSpec{"com/brenwix/corvanta/exceptions/InvalidArgumentException",
                                       "Invalid Argument."});
      return nullptr;
    }
    // The bytes are held as they arrive: a large maximum allocates nothing
    // up front.
    const jlong size = maxSize < kMaxReadSize ? maxSize : kMaxReadSize;
    const std::vector<unsigned char> bytes = fetcher->readSnapshotBytes(
        id, static_cast<unsigned int>(offset), static_cast<unsigned int>(size));
    static const unsigned char kNoByte = 0;
    return nubo::jni::internal::createJavaByteArray(env, bytes.empty() ? &kNoByte : bytes.data(),
                                                    static_cast<std::uint32_t>(bytes.size()));
  });
}
