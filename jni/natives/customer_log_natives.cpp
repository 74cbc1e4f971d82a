// Natives of com/brenwix/corvanta/log/customer/CustomerLogReceiver: reading
// the controller's customer log through the receiver the Java object holds.
#include <cstdint>

#include <jni.h>

#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "bridge/run_native.h"
#include "marshal/log_marshal.h"
#include "natives/log_objects.h"

namespace nubo { namespace jni {

const char* const kCustomerLogReceiverClass =
    "com/brenwix/corvanta/log/customer/CustomerLogReceiver";

jobject newCustomerLogReceiverObject(
    JNIEnv* env, const boost::shared_ptr<nubo::robot_platforms::CustomerLogReceiver>& receiver) {
  if (!receiver) return nullptr;
  return newNativeBackedObject(env, kCustomerLogReceiverClass, receiver);
}

}}  // namespace nubo::jni

namespace {

using nubo::jni::adoptLocal;
using nubo::jni::LocalRef;
using nubo::jni::runNative;
using nubo::robot_platforms::CustomerLogReceiver;
using nubo::robot_platforms::customer_log_message::ResultCode;
using nubo::system::marshal::Marshal;

// A share of the receiver the object holds, for the native's whole call (a
// release meanwhile drops the object's share only); empty without a
// container.
boost::shared_ptr<CustomerLogReceiver> receiverOf(JNIEnv* env, jobject self) {
  return nubo::jni::copyHeldValue<boost::shared_ptr<CustomerLogReceiver> >(env, self).value_or(
      boost::shared_ptr<CustomerLogReceiver>());
}

// A com/brenwix/corvanta/utils/StdPair of the result code and the value;
// null when a piece cannot be made.
jobject pair(JNIEnv* env, ResultCode code, jobject value) {
  LocalRef<jobject> first = adoptLocal(env, Marshal<ResultCode>::to_jni(env, code));
  if (!first) return nullptr;
  return nubo::jni::newObject(env, "com/brenwix/corvanta/utils/StdPair",
                              "(Ljava/lang/Object;Ljava/lang/Object;)V", first.get(), value)
      .release();
}

}  // namespace

extern "C" JNIEXPORT jboolean JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_isInitialized(JNIEnv* env,
                                                                         jobject self) {
  const boost::shared_ptr<CustomerLogReceiver> receiver = receiverOf(env, self);
  return receiver && receiver->isInitialized() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_setNextReadStartSeqNum(JNIEnv* env,
                                                                                  jobject self,
                                                                                  jlong seq) {
  runNative(env, [&] {
    if (const boost::shared_ptr<CustomerLogReceiver> receiver = receiverOf(env, self)) {
      receiver->setNextReadStartSeqNum(static_cast<long long>(seq));
    }
  });
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_resetNextReadStartSeqNum(JNIEnv* env,
                                                                                    jobject self) {
  runNative(env, [&] {
    if (const boost::shared_ptr<CustomerLogReceiver> receiver = receiverOf(env, self)) {
      receiver->resetNextReadStartSeqNum();
    }
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_getLastRecvStatus(JNIEnv* env,
                                                                             jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    const boost::shared_ptr<CustomerLogReceiver> receiver = receiverOf(env, self);
    if (!receiver) return nullptr;
    return Marshal<nubo::robot_platforms::CustomerLogReceiverLastRecvStatus>::to_jni(
        env, receiver->getLastRecvStatus());
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_init(JNIEnv* env, jobject self,
                                                                jobject arg) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    const boost::shared_ptr<CustomerLogReceiver> receiver = receiverOf(env, self);
    if (!receiver) return nullptr;
    const nubo::robot_platforms::CustomerLogReceiverInitArg native =
        Marshal<nubo::robot_platforms::CustomerLogReceiverInitArg>::from_jni(env, arg);
    return Marshal<ResultCode>::to_jni(env, receiver->init(native));
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_queryServerStatus(JNIEnv* env,
                                                                             jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    const boost::shared_ptr<CustomerLogReceiver> receiver = receiverOf(env, self);
    if (!receiver) return nullptr;
    nubo::robot_platforms::customer_log_message::ServerStatus status;
    const ResultCode code = receiver->queryServerStatus(status);
    LocalRef<jobject> value = adoptLocal(
        env,
        Marshal<nubo::robot_platforms::customer_log_message::ServerStatus>::to_jni(env, status));
    if (!value) return nullptr;
    return pair(env, code, value.get());
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_recvLogs(JNIEnv* env, jobject self,
                                                                    jint maxCount) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    const boost::shared_ptr<CustomerLogReceiver> receiver = receiverOf(env, self);
    if (!receiver) return nullptr;
    nubo::robot_platforms::customer_log_message::ReadResult result;
    const ResultCode code =
        receiver->recvLogs(result, maxCount < 0 ? 0u : static_cast<unsigned int>(maxCount));
    LocalRef<jobject> value = adoptLocal(
        env, Marshal<nubo::robot_platforms::customer_log_message::ReadResult>::to_jni(env, result));
    if (!value) return nullptr;
    return pair(env, code, value.get());
  });
}
