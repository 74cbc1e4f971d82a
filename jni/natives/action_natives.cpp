// The natives of com/brenwix/corvanta/tav/Action, MoveAction and
// SweepMoveAction (their releaseCPointer natives are with the others). Each
// forwards to the action handle in the object's container. The Action
// natives read the container as an action's: a move or sweep action's
// container is one as well, so the Java subclasses get them too.
//
// An empty handle (no implementation) is never called: isEmpty answers true
// for it, getStatus logs and answers null, every other native gives its
// no-container result.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/jni_log.h"
#include "bridge/local_ref.h"
#include "bridge/object_container.h"
#include "bridge/run_native.h"
#include "core/action.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"
#include "marshal/geometry_marshal.h"
#include "natives/action_values.h"

using nubo::jni::copyHeldValue;
using nubo::jni::LocalRef;
using nubo::jni::runNative;
using nubo::system::marshal::JniRectangle;

namespace {

// A copy of the handle in the object's container when it holds an
// implementation; none for no container and for an empty handle. Each native
// works on its copy, so a release meanwhile leaves the action to it.
template <class Handle>
std::optional<Handle> usableHandle(JNIEnv* env, jobject self) {
  std::optional<Handle> handle = nubo::jni::copyHeldValue<Handle>(env, self);
  if (handle && !handle->getImpl()) {
    handle.reset();
  }
  return handle;
}

std::optional<nubo::core::Action> action(JNIEnv* env, jobject self) {
  return usableHandle<nubo::core::Action>(env, self);
}

}  // namespace

// ---- Action -------------------------------------------------------------------

extern "C" JNIEXPORT jdouble JNICALL
Java_com_brenwix_corvanta_tav_Action_getProgress(JNIEnv* env, jobject self) {
  return runNative<jdouble>(env, -1.0, [&]() -> jdouble {
    std::optional<nubo::core::Action> handle = action(env, self);
    return !handle ? 0.0 : handle->getProgress();
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_brenwix_corvanta_tav_Action_cancel(JNIEnv* env,
                                                                              jobject self) {
  runNative(env, [&] {
    std::optional<nubo::core::Action> handle = action(env, self);
    if (handle) {
      handle->cancel();
    }
  });
}

// Blocks the calling thread only: the handle polls the robot until the
// action ends.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_Action_waitUntilDone(JNIEnv* env, jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    std::optional<nubo::core::Action> handle = action(env, self);
    if (!handle) {
      return nullptr;
    }
    const nubo::core::ActionStatus status = handle->waitUntilDone();
    return nubo::jni::getStatus(env, status);
  });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_brenwix_corvanta_tav_Action_isEmpty(JNIEnv* env,
                                                                                   jobject self) {
  return runNative<jboolean>(env, JNI_FALSE, [&]() -> jboolean {
    std::optional<nubo::core::Action> handle = action(env, self);
    if (!handle) {
      return JNI_TRUE;
    }
    return handle->isEmpty() ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jint JNICALL Java_com_brenwix_corvanta_tav_Action_getActionId(JNIEnv* env,
                                                                                   jobject self) {
  return runNative<jint>(env, -1, [&]() -> jint {
    std::optional<nubo::core::Action> handle = action(env, self);
    return !handle ? -1 : static_cast<jint>(handle->getActionId());
  });
}

extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_Action_getStatus(JNIEnv* env,
                                                                                    jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    std::optional<nubo::core::Action> handle = copyHeldValue<nubo::core::Action>(env, self);
    if (!handle) {
      return nullptr;
    }
    if (!handle->getImpl()) {
      nubo::jni::logError("ptrHandler->object is null");
      return nullptr;
    }
    return nubo::jni::getStatus(env, handle->getStatus());
  });
}

extern "C" JNIEXPORT jstring JNICALL
Java_com_brenwix_corvanta_tav_Action_getActionName(JNIEnv* env, jobject self) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    std::optional<nubo::core::Action> handle = action(env, self);
    return !handle ? nullptr : nubo::jni::newJavaString(env, handle->getActionName());
  });
}

extern "C" JNIEXPORT jstring JNICALL Java_com_brenwix_corvanta_tav_Action_getReason(JNIEnv* env,
                                                                                    jobject self) {
  return runNative<jstring>(env, nullptr, [&]() -> jstring {
    std::optional<nubo::core::Action> handle = action(env, self);
    return !handle ? nullptr : nubo::jni::newJavaString(env, handle->getReason());
  });
}

// ---- MoveAction ---------------------------------------------------------------

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_MoveAction_getRemainingPath(JNIEnv* env, jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    std::optional<nubo::actions::MoveAction> handle =
        usableHandle<nubo::actions::MoveAction>(env, self);
    if (!handle) {
      return nullptr;
    }
    return nubo::jni::newJavaPath(env, handle->getRemainingPath());
  });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_MoveAction_getRemainingMilestones(JNIEnv* env, jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    std::optional<nubo::actions::MoveAction> handle =
        usableHandle<nubo::actions::MoveAction>(env, self);
    if (!handle) {
      return nullptr;
    }
    return nubo::jni::newJavaPath(env, handle->getRemainingMilestones());
  });
}

// ---- SweepMoveAction ----------------------------------------------------------

namespace {

std::optional<nubo::actions::SweepMoveAction> sweep(JNIEnv* env, jobject self) {
  return usableHandle<nubo::actions::SweepMoveAction>(env, self);
}

}  // namespace

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_SweepMoveAction_pause(JNIEnv* env, jobject self) {
  runNative(env, [&] {
    std::optional<nubo::actions::SweepMoveAction> handle = sweep(env, self);
    if (handle) {
      handle->pause();
    }
  });
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_SweepMoveAction_resume(JNIEnv* env, jobject self) {
  runNative(env, [&] {
    std::optional<nubo::actions::SweepMoveAction> handle = sweep(env, self);
    if (handle) {
      handle->resume();
    }
  });
}

// One com/brenwix/corvanta/tav/MapType "(I)V" of the first listed map type;
// null for an empty list.
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_SweepMoveAction_getAvailableSweepMaps(JNIEnv* env, jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    std::optional<nubo::actions::SweepMoveAction> handle = sweep(env, self);
    if (!handle) {
      return nullptr;
    }
    const std::vector<nubo::features::location_provider::MapType> types =
        handle->getAvailableSweepMaps();
    if (types.empty()) {
      return nullptr;
    }
    return nubo::jni::newObject(env, "com/brenwix/corvanta/tav/MapType", "(I)V",
                                static_cast<jint>(types.front()))
        .release();
  });
}

// The area of the bitmap sweep map as an android/graphics/RectF (left,
// top, right, bottom).
extern "C" JNIEXPORT jobject JNICALL
Java_com_brenwix_corvanta_tav_SweepMoveAction_getSweepMapArea(JNIEnv* env, jobject self) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    std::optional<nubo::actions::SweepMoveAction> handle = sweep(env, self);
    if (!handle) {
      return nullptr;
    }
    const JniRectangle area =
        handle->getSweepMapArea(nubo::features::location_provider::MapTypeBitmap8Bit);
    return nubo::jni::newObject(env, "android/graphics/RectF", "(FFFF)V", area.x(), area.y(),
                                area.x() + area.width(), area.y() + area.height())
        .release();
  });
}

// The bitmap sweep map of the area as a new com/brenwix/corvanta/tav/Map
// owning it. The first argument is not read: the map type is always the
// bitmap's. A null area raises NullPointerException.
extern "C" JNIEXPORT jobject JNICALL Java_com_brenwix_corvanta_tav_SweepMoveAction_getSweepMap(
    JNIEnv* env, jobject self, jobject /*type*/, jobject area) {
  return runNative<jobject>(env, nullptr, [&]() -> jobject {
    if (area == nullptr) {
      nubo::jni::throwNullPointerException(env, "area");
      return nullptr;
    }
    JniRectangle rectangle;
    if (!nubo::jni::readAreaOfRectF(env, area, rectangle)) {
      return nullptr;
    }
    std::optional<nubo::actions::SweepMoveAction> handle = sweep(env, self);
    if (!handle) {
      return nullptr;
    }
    typedef nubo::features::location_provider::Map Map;
    LocalRef<jobject> javaMap = nubo::jni::newObject(env, "com/brenwix/corvanta/tav/Map", "()V");
    if (!javaMap) {
      return nullptr;
    }
    std::unique_ptr<nubo::jni::ObjectContainer<Map> > container(
        new nubo::jni::ObjectContainer<Map>());
    container->value =
        handle->getSweepMap(nubo::features::location_provider::MapTypeBitmap8Bit, rectangle);
    if (!nubo::jni::setObjectContainer(env, javaMap.get(), container.get())) {
      return nullptr;
    }
    container.release();
    return javaMap.release();
  });
}
