// Probe native for the JVM tests against the fake agent: sets the
// library-wide certificate-authority file of the agent's HTTPS client, the
// one setting the product offers for it, so that the agent's test
// certificate is trusted without any change to what the shipped library
// does. Test-only.
#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/run_native.h"
#include "nubo/robot_platforms/agent/corvanta_https_connection.h"

// static void setDefaultCaPath(String path)
extern "C" JNIEXPORT void JNICALL Java_nbsdk_probe_JniProbe_setDefaultCaPath(JNIEnv* env, jclass,
                                                                             jstring path) {
  nubo::jni::runNative(env, [&] {
    nubo::robot_platforms::detail::CorvantaHttpsConnection::setDefaultCaPath(
        nubo::jni::readJavaString(env, path));
  });
}
