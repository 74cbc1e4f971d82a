#ifndef NUBO_JNI_MARSHAL_COMPOSITE_MAP_MARSHAL_H
#define NUBO_JNI_MARSHAL_COMPOSITE_MAP_MARSHAL_H

#include <boost/shared_ptr.hpp>
#include <jni.h>

#include "marshal/marshal.h"
#include "nubo/robot_platforms/objects/composite_map.h"

namespace nubo { namespace system { namespace marshal {

// Composite maps and their layers, all under com/brenwix/corvanta/robot/.
// Every Java object is made through "()V" and filled by its setters. The
// layer members read a Java layer into a new native layer; the strict ones
// fail with their fixed texts (ConversionError), and the type, name and
// usage setters of the native layer keep its metadata keys "type", "name"
// and "usage" equal to the fields.

// MapMetaData: "setValue" per entry in key order; read through "getData"
// and "getValue" of the MapMetaData class (strict).
template <>
struct Marshal<nubo::robot_platforms::objects::Metadata> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::Metadata& value);
  static nubo::robot_platforms::objects::Metadata from_jni(JNIEnv* env, jobject object);
};

// GridMap (strict): metadata, name, usage, origin, dimension, resolution,
// cells. The cells read back are width x height bytes, zero-filled past the
// end of the Java array.
template <>
struct Marshal<nubo::robot_platforms::objects::GridMapLayer> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::GridMapLayer& value);
  static boost::shared_ptr<nubo::robot_platforms::objects::GridMapLayer> from_jni(JNIEnv* env,
                                                                                  jobject object);
};

// CompositeLine (strict): name, start, end, metadata.
template <>
struct Marshal<nubo::robot_platforms::objects::Line> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::Line& value);
  static nubo::robot_platforms::objects::Line from_jni(JNIEnv* env, jobject object);
};

// LineMap (strict): the lines in a HashMap; read back under each line's own
// name, not its Java key.
template <>
struct Marshal<nubo::robot_platforms::objects::LineMapLayer> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::LineMapLayer& value);
  static boost::shared_ptr<nubo::robot_platforms::objects::LineMapLayer> from_jni(JNIEnv* env,
                                                                                  jobject object);
};

// CompositePose (tolerant, class by path): name, tags, pose, flags (a Java
// char, low 8 bits kept), metadata.
template <>
struct Marshal<nubo::robot_platforms::objects::PoseEntry> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::PoseEntry& value);
  static nubo::robot_platforms::objects::PoseEntry from_jni(JNIEnv* env, jobject object);
};

// PoseMap (strict): the entries in a HashMap, read back under their Java
// keys.
template <>
struct Marshal<nubo::robot_platforms::objects::PoseMapLayer> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::PoseMapLayer& value);
  static boost::shared_ptr<nubo::robot_platforms::objects::PoseMapLayer> from_jni(JNIEnv* env,
                                                                                  jobject object);
};

// PointsMap (strict): the PointPDF objects in an ArrayList.
template <>
struct Marshal<nubo::robot_platforms::objects::PointsMapLayer> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::PointsMapLayer& value);
  static boost::shared_ptr<nubo::robot_platforms::objects::PointsMapLayer> from_jni(JNIEnv* env,
                                                                                    jobject object);
};

// UnknownMapLayer: metadata, name, usage and the raw body. Its type field is
// not set when read; the type travels in the metadata key "type".
template <>
struct Marshal<nubo::robot_platforms::objects::UnknownMapLayer> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::UnknownMapLayer& value);
  static boost::shared_ptr<nubo::robot_platforms::objects::UnknownMapLayer> from_jni(
      JNIEnv* env, jobject object);
};

// CompositeMap (strict): metadata and the layers in order in an ArrayList.
// Layers whose type text names no converted kind travel as UnknownMapLayer
// when they are unknown layers and are left out (with a warning) otherwise.
template <>
struct Marshal<nubo::robot_platforms::objects::CompositeMap> {
  static jobject to_jni(JNIEnv* env, const nubo::robot_platforms::objects::CompositeMap& value);
  static nubo::robot_platforms::objects::CompositeMap from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
