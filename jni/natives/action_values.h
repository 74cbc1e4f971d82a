#ifndef NUBO_JNI_NATIVES_ACTION_VALUES_H
#define NUBO_JNI_NATIVES_ACTION_VALUES_H

#include <jni.h>

#include "core/action_status.h"
#include "features/motion_planner/path.h"
#include "marshal/geometry_marshal.h"

namespace nubo { namespace jni {

// The Java forms shared by the motion and the action natives.

// The constant of com/brenwix/corvanta/action/ActionStatus for a native
// status (a value outside 0 to 5 is "WAITING_FOR_START"); null when the
// class or the static field is missing (the VM's error pending).
jobject getStatus(JNIEnv* env, nubo::core::ActionStatus status);

// A com/brenwix/corvanta/action/Path over a java/util/Vector of the path's
// points as com/brenwix/corvanta/robot/Location objects, in path order (an
// empty path: an empty vector). Null when a class, a method or an object
// cannot be had; when addElement throws, the exception is described to the
// log, cleared and thrown again, and the result is null.
jobject newJavaPath(JNIEnv* env, const nubo::features::motion_planner::Path& path);

// The rectangle (left, top, width(), height()) of an android/graphics/RectF
// read through its float fields "left" and "top" and its methods "width" and
// "height", in this order. False when the area is null (nothing pending) or
// a piece is missing (the VM's NoSuchFieldError or NoSuchMethodError
// pending); JavaExceptionPending when width() or height() threw.
bool readAreaOfRectF(JNIEnv* env, jobject area, nubo::system::marshal::JniRectangle& rectangle);

}}  // namespace nubo::jni

#endif
