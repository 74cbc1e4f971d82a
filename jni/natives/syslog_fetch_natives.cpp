// The system-log native of com/brenwix/corvanta/internal/CorvantaInternalApi:
// converts the Java argument, runs the fetch (fetch/syslog_fetch.h) and hands
// its outcome back.
#include <jni.h>

#include "bridge/run_native.h"
#include "fetch/syslog_fetch.h"
#include "marshal/log_marshal.h"

// static SysLogsFetchResult fetchSysLog(SysLogsFetchArg arg): the outcome of
// one fetch; null for a null argument.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_internal_CorvantaInternalApi_fetchSysLog(JNIEnv* env, jclass,
                                                                   jobject arg) {
  return nubo::jni::runNative<jobject>(env, nullptr, [&]() -> jobject {
    if (arg == nullptr) return nullptr;
    const nubo::jni::internal::SysLogsFetchArg native =
        nubo::system::marshal::Marshal<nubo::jni::internal::SysLogsFetchArg>::from_jni(env, arg);
    nubo::jni::internal::SysLogsFetchResult result;
    nubo::jni::internal::fetchSysLogs(native, result);
    return nubo::system::marshal::Marshal<nubo::jni::internal::SysLogsFetchResult>::to_jni(env,
                                                                                           result);
  });
}
