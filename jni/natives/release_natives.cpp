// The releaseCPointer natives of the Java classes whose objects hold a map
// or an action handle: each destroys the object's container, if any, and
// sets its "_cPointer" to 0, so a second call does nothing.
#include <jni.h>

#include "bridge/object_container.h"
#include "bridge/run_native.h"
#include "core/action.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/location_provider/map.h"

namespace {

// A move or sweep action's container is also read as an action's container
// (the Action natives do), so the handles must add nothing to their base.
static_assert(sizeof(nubo::jni::ObjectContainer<nubo::actions::MoveAction>) ==
                  sizeof(nubo::jni::ObjectContainer<nubo::core::Action>),
              "a move action container must be readable as an action container");
static_assert(sizeof(nubo::jni::ObjectContainer<nubo::actions::SweepMoveAction>) ==
                  sizeof(nubo::jni::ObjectContainer<nubo::core::Action>),
              "a sweep action container must be readable as an action container");

template <class T>
void release(JNIEnv* env, jobject object) {
  nubo::jni::runNative(env, [&] { nubo::jni::releaseObjectContainer<T>(env, object); });
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_brenwix_corvanta_tav_Map_releaseCPointer(JNIEnv* env,
                                                                                    jobject self) {
  release<nubo::features::location_provider::Map>(env, self);
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_Action_releaseCPointer(JNIEnv* env, jobject self) {
  release<nubo::core::Action>(env, self);
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_MoveAction_releaseCPointer(JNIEnv* env, jobject self) {
  release<nubo::actions::MoveAction>(env, self);
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_tav_SweepMoveAction_releaseCPointer(JNIEnv* env, jobject self) {
  release<nubo::actions::SweepMoveAction>(env, self);
}
