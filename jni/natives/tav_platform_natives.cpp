// The natives of com/brenwix/corvanta/tav/CorvantaTavPlatform that create,
// disconnect and release its platform container, and the two version texts.
#include <memory>
#include <string>

#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/object_container.h"
#include "bridge/run_native.h"
#include "core/exceptions.h"
#include "natives/corvanta_platforms.h"
#include "natives/platform_natives.h"

using nubo::jni::CorvantaPlatforms;
using nubo::jni::ObjectContainer;
using nubo::jni::onPlatform;
using nubo::jni::runNative;

namespace {

// The version text of either facade's answer.
std::string versionText(const std::string& text) { return text; }
std::string versionText(
    const nubo::robot_platforms::detail::objects::CorvantaTavVersionInfo& info) {
  return info.tav_version;
}

}  // namespace

// Port 1445 connects to the robot's controller (waiting at most 10 s), any
// other port from 1 to 65535 to its agent service. Only a successful connect
// attaches the new container, releasing the one the object held before; a
// failed one leaves the object as it was. A port outside 1 to 65535 (it
// would wrap onto another) names no endpoint: ConnectionFailException, before
// anything else. Then a null host raises NullPointerException, and a host
// holding a NUL (it would be read up to the NUL) is ConnectionFailException,
// before the platform is picked and before any look-up.
extern "C" JNIEXPORT void JNICALL Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_nativeConnect(
    JNIEnv* env, jobject self, jstring host, jint port) {
  runNative(env, [&] {
    if (port < 1 || port > 65535) {
      throw nubo::robot_platforms::ConnectionFailException("port out of range: " +
                                                           std::to_string(port));
    }
    nubo::jni::requireArgument(env, host, "host");
    const std::string address = nubo::jni::readJavaString(env, host);
    nubo::jni::throwIfExceptionPending(env);
    if (nubo::jni::holdsNul(address)) {
      throw nubo::robot_platforms::ConnectionFailException("host holds a NUL character");
    }
    std::unique_ptr<ObjectContainer<CorvantaPlatforms> > container(
        new ObjectContainer<CorvantaPlatforms>());
    if (port == nubo::jni::kControllerPort) {
      container->value.controller = nubo::robot_platforms::CorvantaCorePlatform::connect(
          address, nubo::jni::kControllerPort, nubo::jni::kControllerConnectTimeoutMs);
      container->value.flag = 1;
    } else {
      container->value.agent =
          nubo::robot_platforms::CorvantaAgentPlatform::connect(address, static_cast<int>(port));
      container->value.flag = 0;
    }
    nubo::jni::replaceObjectContainer(env, self, std::move(container));
  });
}

// Closes the client of the connected platform; the container stays, so
// later natives reach the closed platform and get its errors.
extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_disconnect(JNIEnv* env, jobject self) {
  onPlatform(env, self, [](auto& facade) { facade.disconnect(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_releaseCPointer(JNIEnv* env, jobject self) {
  runNative(env, [&] { nubo::jni::releaseObjectContainer<CorvantaPlatforms>(env, self); });
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getSDKVersion(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jstring(nullptr), [&](auto& facade) {
    return nubo::jni::newJavaString(env, facade.getSDKVersion());
  });
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_brenwix_corvanta_tav_CorvantaTavPlatform_getTAVVersion(JNIEnv* env, jobject self) {
  return onPlatform(env, self, jstring(nullptr), [&](auto& facade) {
    return nubo::jni::newJavaString(env, versionText(facade.getTAVVersion()));
  });
}
