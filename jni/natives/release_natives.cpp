// The releaseCPointer natives of the Java classes whose objects hold a map
// or an action handle, or a shared owner of a message log fetcher or a
// customer log receiver: each destroys the object's container, if any
// (dropping that handle or share), and sets its "_cPointer" to 0, so a
// second call does nothing.
#include <boost/shared_ptr.hpp>
#include <jni.h>

#include "bridge/object_container.h"
#include "bridge/run_native.h"
#include "core/action.h"
#include "features/actions/move_action.h"
#include "features/actions/sweep_move_action.h"
#include "features/location_provider/map.h"
#include "nubo/robot_platforms/customer_log_receiver.h"
#include "nubo/robot_platforms/message_log_fetcher.h"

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

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_diagnosis_MessageLogFetcher_releaseCPointer(JNIEnv* env, jobject self) {
  release<boost::shared_ptr<nubo::robot_platforms::diagnosis::MessageLogFetcher> >(env, self);
}

extern "C" JNIEXPORT void JNICALL
Java_com_brenwix_corvanta_log_customer_CustomerLogReceiver_releaseCPointer(JNIEnv* env,
                                                                           jobject self) {
  release<boost::shared_ptr<nubo::robot_platforms::CustomerLogReceiver> >(env, self);
}
