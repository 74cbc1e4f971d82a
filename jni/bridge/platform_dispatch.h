#ifndef NUBO_JNI_BRIDGE_PLATFORM_DISPATCH_H
#define NUBO_JNI_BRIDGE_PLATFORM_DISPATCH_H

#include <cstdint>
#include <optional>

#include <jni.h>

#include "bridge/object_container.h"

namespace nubo { namespace jni {

// The value of a platform container, in this order: the flag (1 when the
// object was connected to the robot's controller, 0 when to its agent
// service), the controller facade, the agent facade. Both facades are built
// empty; only the one the flag names is ever connected. Members are
// destroyed in reverse order: the agent facade first, then the controller's.
template <class Controller, class Agent>
struct PlatformPair {
  PlatformPair() : flag(0), controller(), agent() {}

  std::uint8_t flag;
  Controller controller;
  Agent agent;
};

// The dispatch rule of the platform natives, to run inside runNative. The
// object's container is read first: without one the native returns its
// no-container default at once, before reading any of its Java arguments.
// Otherwise `call` runs with the facade the flag names (the controller's for
// a non-zero flag) and its result is returned; `call` is a generic lambda,
// since both facades offer the operation under the same name.
//
// `call` gets the native's own copy of the pair (copyHeldValue): the facades
// are handles, so a release or a new connect of the object meanwhile drops
// the container's share and the platform lives until `call` has returned.
template <class Platforms, class R, class Call>
R withPlatform(JNIEnv* env, jobject object, R noContainerDefault, Call&& call) {
  std::optional<Platforms> platforms = copyHeldValue<Platforms>(env, object);
  if (!platforms) {
    return noContainerDefault;
  }
  if (platforms->flag != 0) {
    return call(platforms->controller);
  }
  return call(platforms->agent);
}

// Operations that only the controller offers: on an object connected to the
// agent the native returns its no-container default without calling
// anything.
template <class Platforms, class R, class Call>
R withControllerPlatform(JNIEnv* env, jobject object, R noContainerDefault, Call&& call) {
  std::optional<Platforms> platforms = copyHeldValue<Platforms>(env, object);
  if (!platforms || platforms->flag == 0) {
    return noContainerDefault;
  }
  return call(platforms->controller);
}

// Operations that only the agent offers, the same way.
template <class Platforms, class R, class Call>
R withAgentPlatform(JNIEnv* env, jobject object, R noContainerDefault, Call&& call) {
  std::optional<Platforms> platforms = copyHeldValue<Platforms>(env, object);
  if (!platforms || platforms->flag != 0) {
    return noContainerDefault;
  }
  return call(platforms->agent);
}

// Natives without a result.
template <class Platforms, class Call>
void withPlatform(JNIEnv* env, jobject object, Call&& call) {
  std::optional<Platforms> platforms = copyHeldValue<Platforms>(env, object);
  if (!platforms) {
    return;
  }
  if (platforms->flag != 0) {
    call(platforms->controller);
  } else {
    call(platforms->agent);
  }
}

}}  // namespace nubo::jni

#endif
