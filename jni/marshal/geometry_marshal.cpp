/*
 * Converts lines, locations, poses, rectangles and small vectors between their native types and
 * the matching Java objects. Each to_jni fills one Java object through its constructor and
 * releases the holder, so the caller receives a plain local reference. Line, Location and the two
 * vectors are read through ownGetters, which must find the getters before one is called; the
 * rectangle does the same with its fields, and both fall back to a default value. Pose alone is
 * strict and throws ConversionError. Method and field ids are not kept here between calls.
 */
#include "marshal/geometry_marshal.h"

#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::LocalRef;

namespace {

const char* const kLineClass = "com/brenwix/corvanta/geometry/Line";
const char* const kLocationClass = "com/brenwix/corvanta/robot/Location";
const char* const kPoseClass = "com/brenwix/corvanta/robot/Pose";
const char* const kRectClass = "android/graphics/RectF";
const char* const kPointClass = "com/brenwix/corvanta/geometry/PointF";
const char* const kSizeClass = "com/brenwix/corvanta/geometry/Size";

// Looks up the getters `names` (all of one signature) on the object's own
// class; false when the object is null or any of them is missing.
template <std::size_t N>
bool ownGetters(JNIEnv* env, jobject object, const char* const (&names)[N], const char* signature,
                jmethodID (&methods)[N]) {
  // The getters come from the runtime class, so an object of another class that offers the same
  // names and signature is read as well.
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    return false;
  }
  for (std::size_t i = 0; i < N; ++i) {
    // A false return can leave `methods` partly filled: with getX found and getY missing, entry 0
    // is set, entry 1 is null and later ones are uninitialised. Callers use the array only after
    // true.
    methods[i] = nubo::jni::optionalMethodId(env, cls.get(), names[i], signature);
    if (methods[i] == nullptr) {
      return false;
    }
  }
  return true;
}

}  // namespace

jobject Marshal<nubo::core::Line>::to_jni(JNIEnv* env, const nubo::core::Line& value) {
  // The argument order is fixed by the Java signature, id first. The native constructor used in
  // from_jni takes the id last.
  return nubo::jni::newObject(env, kLineClass, "(IFFFF)V", static_cast<jint>(value.id()),
                              value.startP().x(), value.startP().y(), value.endP().x(),
                              value.endP().y())
      .release();
}

// Two lookups are needed because ownGetters handles one signature at a time: four float getters,
// then the int id. Both must succeed before the first getter is called, so a line is never half
// read.
nubo::core::Line Marshal<nubo::core::Line>::from_jni(JNIEnv* env, jobject object) {
  static const char* const kPointGetters[] = {"getStartX", "getStartY", "getEndX", "getEndY"};
  jmethodID points[4];
  if (!ownGetters(env, object, kPointGetters, "()F", points)) {
    return nubo::core::Line();
  }
  static const char* const kIdGetter[] = {"getSegmentId"};
  jmethodID id[1];
  if (!ownGetters(env, object, kIdGetter, "()I", id)) {
    return nubo::core::Line();
  }
  const float startX = nubo::jni::callFloat(env, object, points[0]);
  const float startY = nubo::jni::callFloat(env, object, points[1]);
  const float endX = nubo::jni::callFloat(env, object, points[2]);
  const float endY = nubo::jni::callFloat(env, object, points[3]);
  const jint segmentId = nubo::jni::callInt(env, object, id[0]);
  return nubo::core::Line(nubo::core::Point(startX, startY), nubo::core::Point(endX, endY),
                          segmentId);
}

jobject Marshal<nubo::core::Location>::to_jni(JNIEnv* env, const nubo::core::Location& value) {
  // Narrowing to float loses precision: 0.1 arrives as roughly 0.100000001, so a round trip need
  // not give back the same double.
  return nubo::jni::newObject(env, kLocationClass, "(FFF)V", static_cast<jfloat>(value.x()),
                              static_cast<jfloat>(value.y()), static_cast<jfloat>(value.z()))
      .release();
}

nubo::core::Location Marshal<nubo::core::Location>::from_jni(JNIEnv* env, jobject object) {
  static const char* const kGetters[] = {"getX", "getY", "getZ"};
  jmethodID getters[3];
  if (!ownGetters(env, object, kGetters, "()F", getters)) {
    return nubo::core::Location();
  }
  const double x = nubo::jni::callFloat(env, object, getters[0]);
  const double y = nubo::jni::callFloat(env, object, getters[1]);
  const double z = nubo::jni::callFloat(env, object, getters[2]);
  return nubo::core::Location(x, y, z);
}

jobject Marshal<nubo::core::Pose>::to_jni(JNIEnv* env, const nubo::core::Pose& value) {
  return nubo::jni::newObject(env, kPoseClass, "(FFFFFF)V", static_cast<jfloat>(value.x()),
                              static_cast<jfloat>(value.y()), static_cast<jfloat>(value.z()),
                              static_cast<jfloat>(value.yaw()), static_cast<jfloat>(value.pitch()),
                              static_cast<jfloat>(value.roll()))
      .release();
}

nubo::core::Pose Marshal<nubo::core::Pose>::from_jni(JNIEnv* env, jobject object) {
  // The class is found by its path, not taken from the object, so the ids looked up below belong
  // to Pose and also hold for an instance of a subclass.
  LocalRef<jclass> cls = nubo::jni::findOptionalClass(env, kPoseClass);
  // The getters of the Pose class are called on the object, so it must be
  // a Pose; a null object counts as one whose class cannot be had.
  if (!cls || !nubo::jni::isInstanceOf(env, object, cls.get())) {
    // One text covers a missing class, a null object and an object of another class.
    throw ConversionError("get the java pose class fail");
  }
  // The position in this array gives each entry of `values` its meaning: 3 is yaw, 4 pitch, 5
  // roll. Reordering the names means reordering the assignments at the end.
  static const char* const kGetters[] = {"getX", "getY", "getZ", "getYaw", "getPitch", "getRoll"};
  double values[6];
  for (int i = 0; i < 6; ++i) {
    // Lookup and call alternate, so if getYaw is missing, getX, getY and getZ have already run
    // when the error is thrown. No partial pose gets out.
    const jmethodID getter = nubo::jni::optionalMethodId(env, cls.get(), kGetters[i], "()F");
    if (getter == nullptr) {
      throw ConversionError(std::string("get the java pose class function ") + kGetters[i] +
                            " fail");
    }
    values[i] = nubo::jni::callFloat(env, object, getter);
  }
  nubo::core::Pose pose;
  pose.x() = values[0];
  pose.y() = values[1];
  pose.z() = values[2];
  pose.yaw() = values[3];
  pose.pitch() = values[4];
  pose.roll() = values[5];
  return pose;
}

jobject Marshal<JniRectangle>::to_jni(JNIEnv* env, const JniRectangle& value) {
  // The native rectangle holds an origin and a size, RectF holds edges: x 10, y 5, width 30,
  // height 20 become right 40 and bottom 25.
  const float right = value.x() + value.width();
  const float bottom = value.y() + value.height();
  return nubo::jni::newObject(env, kRectClass, "(FFFF)V", value.x(), value.y(), right, bottom)
      .release();
}

JniRectangle Marshal<JniRectangle>::from_jni(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    return JniRectangle();
  }
  // This order differs from the (left, top, right, bottom) of the constructor; the indices used
  // below follow this array.
  static const char* const kFields[] = {"left", "right", "bottom", "top"};
  jfieldID fields[4];
  for (int i = 0; i < 4; ++i) {
    fields[i] = nubo::jni::optionalFieldId(env, cls.get(), kFields[i], "F");
    // GetFloatField needs a valid field id, so all four are resolved before the first read.
    if (fields[i] == nullptr) {
      return JniRectangle();
    }
  }
  const float left = env->GetFloatField(object, fields[0]);
  const float right = env->GetFloatField(object, fields[1]);
  const float bottom = env->GetFloatField(object, fields[2]);
  const float top = env->GetFloatField(object, fields[3]);
  // Edges turn back into a size: left 10, top 5, right 40, bottom 25 give width 30 and height 20.
  // Edges are not sorted, so left 40 with right 10 gives width -30.
  return JniRectangle(left, top, right - left, bottom - top);
}

jobject Marshal<JniVector2f>::to_jni(JNIEnv* env, const JniVector2f& value) {
  return nubo::jni::newObject(env, kPointClass, "(FF)V", value[0], value[1]).release();
}

JniVector2f Marshal<JniVector2f>::from_jni(JNIEnv* env, jobject object) {
  static const char* const kGetters[] = {"getX", "getY"};
  jmethodID getters[2];
  if (!ownGetters(env, object, kGetters, "()F", getters)) {
    return JniVector2f(0.0f, 0.0f);
  }
  const float x = nubo::jni::callFloat(env, object, getters[0]);
  const float y = nubo::jni::callFloat(env, object, getters[1]);
  return JniVector2f(x, y);
}

jobject Marshal<JniVector2i>::to_jni(JNIEnv* env, const JniVector2i& value) {
  // Element 0 is the width and element 1 the height, the same order in which from_jni fills the
  // vector.
  return nubo::jni::newObject(env, kSizeClass, "(II)V", static_cast<jint>(value[0]),
                              static_cast<jint>(value[1]))
      .release();
}

JniVector2i Marshal<JniVector2i>::from_jni(JNIEnv* env, jobject object) {
  static const char* const kGetters[] = {"getWidth", "getHeight"};
  jmethodID getters[2];
  if (!ownGetters(env, object, kGetters, "()I", getters)) {
    return JniVector2i(0, 0);
  }
  const jint width = nubo::jni::callInt(env, object, getters[0]);
  const jint height = nubo::jni::callInt(env, object, getters[1]);
  return JniVector2i(width, height);
}

}}}  // namespace nubo::system::marshal
