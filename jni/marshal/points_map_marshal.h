#ifndef NUBO_JNI_MARSHAL_POINTS_MAP_MARSHAL_H
#define NUBO_JNI_MARSHAL_POINTS_MAP_MARSHAL_H

#include <jni.h>

#include "features/location_provider/point_pdf.h"
#include "features/location_provider/points_map.h"
#include "marshal/marshal.h"

namespace nubo { namespace system { namespace marshal {

// com/brenwix/corvanta/robot/PointPDF
// "(ILcom/brenwix/corvanta/robot/Location;FLjava/util/List;)V": id,
// location, circular error probability, tags (an ArrayList of strings).
// Read through the object's own getters, strictly; a null location reads as
// (0, 0, 0), a null tag list as no tags, a null tag is a failure.
template <>
struct Marshal<nubo::features::location_provider::PointPDF> {
  static jobject to_jni(JNIEnv* env, const nubo::features::location_provider::PointPDF& value);
  static nubo::features::location_provider::PointPDF from_jni(JNIEnv* env, jobject object);
};

// com/brenwix/corvanta/robot/PointMap "(Ljava/util/List;J)V": the points in
// index order and the map's time stamp. Read strictly into a new points map
// (a null point list is a failure).
template <>
struct Marshal<nubo::features::location_provider::PointsMap> {
  static jobject to_jni(JNIEnv* env, const nubo::features::location_provider::PointsMap& value);
  static nubo::features::location_provider::PointsMap from_jni(JNIEnv* env, jobject object);
};

}}}  // namespace nubo::system::marshal

#endif
