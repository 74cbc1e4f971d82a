#ifndef NUBO_JNI_MARSHAL_GEOMETRY_MARSHAL_H
#define NUBO_JNI_MARSHAL_GEOMETRY_MARSHAL_H

#include <Eigen/Core>
#include <jni.h>

#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/rectangle.h"
#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

typedef Eigen::Matrix<float, 2, 1, 0, 2, 1> JniVector2f;
typedef Eigen::Matrix<int, 2, 1, 0, 2, 1> JniVector2i;
typedef nubo::core::detail::_Rectangle<JniVector2f> JniRectangle;

// com/brenwix/corvanta/geometry/Line "(IFFFF)V" (id, start x, start y, end
// x, end y); read through the object's own getters, a default line when the
// object is null or a getter is missing.
template <>
struct Marshal<nubo::core::Line> {
  static jobject to_jni(JNIEnv* env, const nubo::core::Line& value);
  static nubo::core::Line from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/Location "(FFF)V": the double coordinates
// travel as floats; read back widened. Tolerant: (0, 0, 0).
template <>
struct Marshal<nubo::core::Location> {
  static jobject to_jni(JNIEnv* env, const nubo::core::Location& value);
  static nubo::core::Location from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/Pose "(FFFFFF)V" (x, y, z, yaw, pitch, roll as
// floats). Read through the getters of the Pose class, strictly: a missing
// class or getter is a conversion failure with its own text.
template <>
struct Marshal<nubo::core::Pose> {
  static jobject to_jni(JNIEnv* env, const nubo::core::Pose& value);
  static nubo::core::Pose from_jni(JNIEnv* env, jobject object);
};

// android/graphics/RectF "(FFFF)V" (left, top, right, bottom); read from its
// float fields. Tolerant: all four values 0.
template <>
struct Marshal<JniRectangle> {
  static jobject to_jni(JNIEnv* env, const JniRectangle& value);
  static JniRectangle from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/geometry/PointF "(FF)V". Tolerant: (0, 0).
template <>
struct Marshal<JniVector2f> {
  static jobject to_jni(JNIEnv* env, const JniVector2f& value);
  static JniVector2f from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/geometry/Size "(II)V" (width, height). Tolerant: (0, 0).
template <>
struct Marshal<JniVector2i> {
  static jobject to_jni(JNIEnv* env, const JniVector2i& value);
  static JniVector2i from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
