#include "marshal/points_map_marshal.h"

#include <string>

#include "bridge/java_collections.h"
#include "bridge/java_string.h"
#include "marshal/geometry_marshal.h"
#include "marshal/list_marshal.h"
#include "marshal/marshal_support.h"

namespace nubo { namespace system { namespace marshal {

using nubo::features::location_provider::PointPDF;
using nubo::features::location_provider::PointsMap;
using nubo::jni::LocalRef;

namespace {

const char* const kPointPdfClass = "com/brenwix/corvanta/robot/PointPDF";
const char* const kPointMapClass = "com/brenwix/corvanta/robot/PointMap";

// The tags of a point: a list of Java strings; a null list gives none.
void readTags(JNIEnv* env, jobject list, std::vector<std::string>& tags) {
  tags.clear();
  nubo::jni::JavaListReader reader(env, list);
  if (reader.size() == 0) {
    return;
  }
  LocalRef<jclass> stringClass = nubo::jni::findOptionalClass(env, "java/lang/String");
  for (jint i = 0; i < reader.size(); ++i) {
    LocalRef<jobject> tag = reader.get(i);
    if (!nubo::jni::isInstanceOf(env, tag.get(), stringClass.get())) {
      throw ConversionError("get tagName Fail");
    }
    tags.push_back(nubo::jni::readJavaString(env, static_cast<jstring>(tag.get())));
  }
}

// Reads one PointPDF object into `point`.
void readPoint(JNIEnv* env, jobject object, PointPDF& point) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    throw ConversionError("can not find the java PointPDF Class");
  }
  const jmethodID getId = support::strictGetter(
      env, cls.get(), "getId", "()I", "can not find the java PointPDF Class Method: getId");
  const jmethodID getLocation = support::strictGetter(
      env, cls.get(), "getLocation", "()Lcom/brenwix/corvanta/robot/Location;",
      "can not find the java PointPDF Class Method: getLocation");
  const jmethodID getCep = support::strictGetter(
      env, cls.get(), "getCircularErrorProbability", "()F",
      "can not find the java PointPDF Class Method: getCircularErrorProbability");
  const jmethodID getTags =
      support::strictGetter(env, cls.get(), "getTags", "()Ljava/util/List;",
                            "can not find the java PointPDF Class Method: getTags");

  point.id = static_cast<unsigned int>(nubo::jni::callInt(env, object, getId));
  {
    LocalRef<jobject> location = nubo::jni::callObject(env, object, getLocation);
    point.location = location ? Marshal<nubo::core::Location>::from_jni(env, location.get())
                              : nubo::core::Location();
  }
  point.circularErrorProbability = nubo::jni::callFloat(env, object, getCep);
  LocalRef<jobject> tags = nubo::jni::callObject(env, object, getTags);
  readTags(env, tags.get(), point.tags);
}

}  // namespace

jobject Marshal<PointPDF>::to_jni(JNIEnv* env, const PointPDF& value) {
  LocalRef<jobject> location =
      nubo::jni::adoptLocal(env, Marshal<nubo::core::Location>::to_jni(env, value.location));
  if (!location) {
    return nullptr;
  }
  // A tag that cannot be made gives null.
  LocalRef<jobject> tags =
      nubo::jni::adoptLocal(env, Marshal<std::vector<std::string> >::to_jni(env, value.tags));
  if (!tags) {
    return nullptr;
  }
  return nubo::jni::newObject(env, kPointPdfClass,
                              "(ILcom/brenwix/corvanta/robot/Location;FLjava/util/List;)V",
                              static_cast<jint>(value.id), location.get(),
                              value.circularErrorProbability, tags.get())
      .release();
}

PointPDF Marshal<PointPDF>::from_jni(JNIEnv* env, jobject object) {
  PointPDF point;
  readPoint(env, object, point);
  return point;
}

jobject Marshal<PointsMap>::to_jni(JNIEnv* env, const PointsMap& value) {
  // The map's handle is asked first: an empty handle fails before anything
  // is made in Java.
  const unsigned int count = value.size();
  const jlong timestamp = static_cast<jlong>(value.getMapTimestamp());
  nubo::jni::JavaListBuilder points(env);
  if (!points.ok()) {
    return nullptr;
  }
  for (unsigned int i = 0; i < count; ++i) {
    LocalRef<jobject> point = nubo::jni::adoptLocal(env, Marshal<PointPDF>::to_jni(env, value[i]));
    if (!point) {
      return nullptr;
    }
    // The answer of "add" is not used; an exception it throws is.
    if (points.add(point.get()) == nubo::jni::JavaListBuilder::Failed) {
      return nullptr;
    }
  }
  LocalRef<jobject> list = nubo::jni::adoptLocal(env, points.release());
  return nubo::jni::newObject(env, kPointMapClass, "(Ljava/util/List;J)V", list.get(), timestamp)
      .release();
}

PointsMap Marshal<PointsMap>::from_jni(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) {
    throw ConversionError("can not find the java PointMap class");
  }
  const jmethodID getPoints =
      support::strictGetter(env, cls.get(), "getPoints", "()Ljava/util/List;",
                            "can not find the PointMap class Method: getPoints");
  const jmethodID getTimestamp =
      support::strictGetter(env, cls.get(), "getTimestamp", "()J",
                            "can not find the PointMap class Method: getTimestamp");

  const jlong timestamp = nubo::jni::callLong(env, object, getTimestamp);
  PointsMap map = PointsMap::createMap(static_cast<unsigned long long>(timestamp));
  LocalRef<jobject> list = nubo::jni::callObject(env, object, getPoints);
  if (!list) {
    throw ConversionError("get PointsPdf Faild");
  }
  nubo::jni::JavaListReader reader(env, list.get());
  map.resize(static_cast<unsigned int>(reader.size()));
  for (jint i = 0; i < reader.size(); ++i) {
    LocalRef<jobject> element = reader.get(i);
    readPoint(env, element.get(), map[static_cast<unsigned int>(i)]);
  }
  return map;
}

}}}  // namespace nubo::system::marshal
