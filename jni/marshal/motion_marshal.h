#ifndef NUBO_JNI_MARSHAL_MOTION_MARSHAL_H
#define NUBO_JNI_MARSHAL_MOTION_MARSHAL_H

#include <jni.h>

#include "features/actions/move_action.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/recover_localization_options.h"
#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// com/brenwix/corvanta/robot/MoveOption, made through "()V" and its
// setters: the flag bits 0 to 7 through setAppending, setMilestone,
// setNoSmooth, setKeyPoints, setPrecise, setWithYaw,
// setReturnUnreachableDirectly, setTrackWithOA "(Z)V" (setTrackWithOA may be
// missing), then setSpeedRatio with a Double box (null: no ratio). Read
// through the getters of the MoveOption class: a null object or a missing
// class gives the default options, a missing getter leaves its part unset.
template <>
struct Marshal<nubo::features::motion_planner::MoveOptions> {
  static jobject to_jni(JNIEnv* env, const nubo::features::motion_planner::MoveOptions& value);
  static nubo::features::motion_planner::MoveOptions from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/RecoverLocalizationOptions: the maximum time
// as an Integer box and the movement as the enum constant (null: none).
// Tolerant like MoveOption.
template <>
struct Marshal<nubo::features::motion_planner::RecoverLocalizationOptions> {
  static jobject to_jni(JNIEnv* env,
                        const nubo::features::motion_planner::RecoverLocalizationOptions& value);
  static nubo::features::motion_planner::RecoverLocalizationOptions from_jni(JNIEnv* env,
                                                                             jobject object);
};

// com/brenwix/corvanta/tav/MoveAction: a new Java object holding a new
// container with a copy of the handle (sharing its action). from_jni gives a
// copy of the handle in the object's container, or an empty action when it
// has none.
template <>
struct Marshal<nubo::actions::MoveAction> {
  static jobject to_jni(JNIEnv* env, const nubo::actions::MoveAction& value);
  static nubo::actions::MoveAction from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
