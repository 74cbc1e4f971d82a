// The conversions of the layers of composite maps and of their members
// (lines, pose entries); the map and its metadata are in
// composite_map_marshal.cpp.
#include "marshal/composite_map_marshal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "bridge/java_collections.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "marshal/byte_array.h"
#include "marshal/composite_map_support.h"
#include "marshal/geometry_marshal.h"
#include "marshal/list_marshal.h"
#include "marshal/local_frame.h"
#include "marshal/marshal_support.h"
#include "marshal/points_map_marshal.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::adoptLocal;
using nubo::jni::LocalRef;
using nubo::robot_platforms::objects::GridMapLayer;
using nubo::robot_platforms::objects::Line;
using nubo::robot_platforms::objects::LineMapLayer;
using nubo::robot_platforms::objects::MapLayer;
using nubo::robot_platforms::objects::Metadata;
using nubo::robot_platforms::objects::PointsMapLayer;
using nubo::robot_platforms::objects::PoseEntry;
using nubo::robot_platforms::objects::PoseMapLayer;
using nubo::robot_platforms::objects::UnknownMapLayer;

namespace {

using namespace composite;
using support::javaText;

// A Java byte[] of the bytes; an empty vector gives an empty array.
LocalRef<jobject> javaBytes(JNIEnv* env, const std::vector<unsigned char>& bytes) {
  static const unsigned char kNoByte = 0;
  return adoptLocal(env, static_cast<jobject>(nubo::jni::internal::createJavaByteArray(
                             env, bytes.empty() ? &kNoByte : bytes.data(),
                             static_cast<std::uint32_t>(bytes.size()))));
}

// The result of an optional object getter: null when the class lacks it.
LocalRef<jobject> optionalGet(JNIEnv* env, jclass cls, jobject object, const char* name,
                              const char* signature) {
  const jmethodID method = nubo::jni::optionalMethodId(env, cls, name, signature);
  if (method == nullptr) {
    return LocalRef<jobject>();
  }
  return nubo::jni::callObject(env, object, method);
}

// "getMetaData", when present and not null, replaces the layer's metadata;
// "getName", when present and not null, sets its name (and its metadata key).
void readLayerMetaDataAndName(JNIEnv* env, jclass cls, jobject object, MapLayer& layer) {
  {
    LocalRef<jobject> meta = optionalGet(env, cls, object, "getMetaData", kGetMetaData);
    if (meta) {
      layer.metadata() = Marshal<Metadata>::from_jni(env, meta.get());
    }
  }
  LocalRef<jobject> text = optionalGet(env, cls, object, "getName", kGetString);
  if (text) {
    layer.setName(nubo::jni::readJavaString(env, static_cast<jstring>(text.get())));
  }
}

// A required text getter of a strict layer member: missing method or null
// text is the failure `text`.
std::string requiredText(JNIEnv* env, jclass cls, jobject object, const char* name,
                         const std::string& text) {
  const jmethodID method = nubo::jni::optionalMethodId(env, cls, name, kGetString);
  if (method == nullptr) {
    throw ConversionError(text);
  }
  LocalRef<jobject> value = nubo::jni::callObject(env, object, method);
  if (!value) {
    throw ConversionError(text);
  }
  return nubo::jni::readJavaString(env, static_cast<jstring>(value.get()));
}

using support::callSetter;

jobject gridToJava(JNIEnv* env, const GridMapLayer& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kGridMapClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  LocalRef<jobject> meta = javaMetaData(env, value.metadata());
  if (!meta) return nullptr;
  LocalRef<jobject> name = javaText(env, value.getName());
  if (!name) return nullptr;
  if (!callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, false, meta.get()) ||
      !callSetter(env, cls.get(), object.get(), "setName", kSetString, false, name.get())) {
    return nullptr;
  }
  LocalRef<jobject> usage = javaText(env, value.getUsage());
  if (!usage ||
      !callSetter(env, cls.get(), object.get(), "setUsage", kSetString, true, usage.get())) {
    return nullptr;
  }
  {
    LocalRef<jobject> origin =
        adoptLocal(env, Marshal<nubo::core::Location>::to_jni(env, value.getOrigin()));
    if (!origin ||
        !callSetter(env, cls.get(), object.get(), "setOrigin", kSetLocation, true, origin.get())) {
      return nullptr;
    }
  }
  {
    const JniVector2i dimension(value.getDimension().x(), value.getDimension().y());
    LocalRef<jobject> size = adoptLocal(env, Marshal<JniVector2i>::to_jni(env, dimension));
    if (!size || !callSetter(env, cls.get(), object.get(), "setDimension",
                             "(Lcom/brenwix/corvanta/geometry/Size;)V", true, size.get())) {
      return nullptr;
    }
  }
  {
    const JniVector2f resolution(value.getResolution().x(), value.getResolution().y());
    LocalRef<jobject> point = adoptLocal(env, Marshal<JniVector2f>::to_jni(env, resolution));
    if (!point || !callSetter(env, cls.get(), object.get(), "setResolution",
                              "(Lcom/brenwix/corvanta/geometry/PointF;)V", true, point.get())) {
      return nullptr;
    }
  }
  LocalRef<jobject> cells = javaBytes(env, value.mapData());
  if (!cells ||
      !callSetter(env, cls.get(), object.get(), "setMapData", "([B)V", true, cells.get())) {
    return nullptr;
  }
  return object.release();
}

boost::shared_ptr<GridMapLayer> gridFromJava(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not find the java GridMapLayer class");
  const std::string usage =
      requiredText(env, cls.get(), object, "getUsage", "get the Grid Map usage fail");

  nubo::core::Location origin;
  {
    const jmethodID getOrigin =
        support::strictGetter(env, cls.get(), "getOrigin", kGetLocation,
                              "can not find the GridMap class Method: getOrigin");
    LocalRef<jobject> location = nubo::jni::callObject(env, object, getOrigin);
    if (!location) throw ConversionError("get origin location fail");
    origin = Marshal<nubo::core::Location>::from_jni(env, location.get());
  }
  JniVector2i dimension(0, 0);
  {
    const jmethodID getDimension = support::strictGetter(
        env, cls.get(), "getDimension", "()Lcom/brenwix/corvanta/geometry/Size;",
        "can not find the GridMap class Method: getDimension");
    LocalRef<jobject> size = nubo::jni::callObject(env, object, getDimension);
    if (!size) throw ConversionError("get dimension fail");
    dimension = Marshal<JniVector2i>::from_jni(env, size.get());
  }
  JniVector2f resolution(0.0f, 0.0f);
  {
    const jmethodID getResolution = support::strictGetter(
        env, cls.get(), "getResolution", "()Lcom/brenwix/corvanta/geometry/PointF;",
        "can not find the GridMap class Method: getResolution");
    LocalRef<jobject> point = nubo::jni::callObject(env, object, getResolution);
    if (!point) throw ConversionError("get getResolution fail");
    resolution = Marshal<JniVector2f>::from_jni(env, point.get());
  }
  const jmethodID getMapData = support::strictGetter(
      env, cls.get(), "getMapData", "()[B", "can not find the GridMap class Method: getMapData");
  LocalRef<jobject> data = nubo::jni::callObject(env, object, getMapData);
  if (!data) throw ConversionError("get getMapData fail");

  // A negative or oversized dimension describes no grid that can be held:
  // it is refused instead of wrapping into a wrong size or exhausting memory.
  const long long width = dimension.x();
  const long long height = dimension.y();
  if (width < 0 || height < 0 || (height != 0 && width > 0x7fffffffLL / height)) {
    throw ConversionError("invalid grid map dimension");
  }
  std::vector<unsigned char> cells(static_cast<std::size_t>(width * height), 0);
  {
    std::vector<unsigned char> bytes;
    nubo::jni::internal::assignUByteVectorByJavaByteArray(env, static_cast<jbyteArray>(data.get()),
                                                          bytes);
    std::copy(bytes.begin(), bytes.begin() + std::min(bytes.size(), cells.size()), cells.begin());
  }

  boost::shared_ptr<GridMapLayer> layer = boost::make_shared<GridMapLayer>();
  readLayerMetaDataAndName(env, cls.get(), object, *layer);
  layer->setType(GridMapLayer::Type);
  layer->setUsage(usage);
  layer->setOrigin(origin);
  layer->setDimension(Eigen::Vector2i(dimension.x(), dimension.y()));
  layer->setResolution(Eigen::Vector2f(resolution.x(), resolution.y()));
  layer->mapData().swap(cells);
  return layer;
}

jobject lineToJava(JNIEnv* env, const Line& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kCompositeLineClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  LocalRef<jobject> name = javaText(env, value.name);
  if (!name || !callSetter(env, cls.get(), object.get(), "setName", kSetString, true, name.get())) {
    return nullptr;
  }
  {
    LocalRef<jobject> start =
        adoptLocal(env, Marshal<nubo::core::Location>::to_jni(env, value.start));
    if (!start ||
        !callSetter(env, cls.get(), object.get(), "setStart", kSetLocation, true, start.get())) {
      return nullptr;
    }
  }
  {
    LocalRef<jobject> end = adoptLocal(env, Marshal<nubo::core::Location>::to_jni(env, value.end));
    if (!end ||
        !callSetter(env, cls.get(), object.get(), "setEnd", kSetLocation, true, end.get())) {
      return nullptr;
    }
  }
  LocalRef<jobject> meta = javaMetaData(env, value.metadata);
  if (!meta ||
      !callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, false, meta.get())) {
    return nullptr;
  }
  return object.release();
}

Line lineFromJava(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not get the compositeline class");
  Line line;
  {
    const jmethodID getName =
        support::strictGetter(env, cls.get(), "getName", kGetString,
                              "can not get the compositeline class method: getName");
    LocalRef<jobject> name = nubo::jni::callObject(env, object, getName);
    if (!name) throw ConversionError("get the compositeline name fail");
    line.name = nubo::jni::readJavaString(env, static_cast<jstring>(name.get()));
  }
  const jmethodID getStart =
      support::strictGetter(env, cls.get(), "getStart", kGetLocation,
                            "can not get the compositeline class method: getStart");
  const jmethodID getEnd = support::strictGetter(
      env, cls.get(), "getEnd", kGetLocation, "can not get the compositeline class method: getEnd");
  {
    LocalRef<jobject> start = nubo::jni::callObject(env, object, getStart);
    line.start = Marshal<nubo::core::Location>::from_jni(env, start.get());
  }
  {
    LocalRef<jobject> end = nubo::jni::callObject(env, object, getEnd);
    line.end = Marshal<nubo::core::Location>::from_jni(env, end.get());
  }
  LocalRef<jobject> meta = optionalGet(env, cls.get(), object, "getMetaData", kGetMetaData);
  if (meta) {
    line.metadata = Marshal<Metadata>::from_jni(env, meta.get());
  }
  return line;
}

jobject lineMapToJava(JNIEnv* env, const LineMapLayer& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kLineMapClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  nubo::jni::JavaMapBuilder map(env);
  if (!map.ok()) return nullptr;
  for (const auto& entry : value.lines()) {
    LocalRef<jobject> key = javaText(env, entry.first);
    if (!key) return nullptr;
    LocalRef<jobject> line = adoptLocal(env, Marshal<Line>::to_jni(env, entry.second));
    if (!line) return nullptr;
    if (!map.put(key.get(), line.get())) return nullptr;
  }
  LocalRef<jobject> lines = adoptLocal(env, map.release());
  if (!callSetter(env, cls.get(), object.get(), "setLines", kSetHashMap, true, lines.get())) {
    return nullptr;
  }
  LocalRef<jobject> meta = javaMetaData(env, value.metadata());
  if (!meta) return nullptr;
  LocalRef<jobject> name = javaText(env, value.getName());
  if (!name) return nullptr;
  if (!callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, false, meta.get()) ||
      !callSetter(env, cls.get(), object.get(), "setName", kSetString, false, name.get())) {
    return nullptr;
  }
  LocalRef<jobject> usage = javaText(env, value.getUsage());
  if (!usage ||
      !callSetter(env, cls.get(), object.get(), "setUsage", kSetString, true, usage.get())) {
    return nullptr;
  }
  return object.release();
}

boost::shared_ptr<LineMapLayer> lineMapFromJava(JNIEnv* env, jobject object) {
  boost::shared_ptr<LineMapLayer> layer = boost::make_shared<LineMapLayer>();
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not find the java LineMapLayer class");
  readLayerMetaDataAndName(env, cls.get(), object, *layer);
  const std::string usage =
      requiredText(env, cls.get(), object, "getUsage", "get the Grid Map usage fail");
  LocalRef<jobject> lines = optionalGet(env, cls.get(), object, "getLines", kGetHashMap);
  if (!lines) throw ConversionError("get the Grid Map usage fail");
  const nubo::jni::JavaMapReader reader = hashMapReader(env);
  if (!reader.ok()) throw ConversionError("can not get the key");
  const nubo::jni::JavaMapReader::Walk walk =
      reader.walk(lines.get(), [&](const nubo::jni::JavaMapReader::Entry& entry) {
        LocalRef<jobject> element = entry.value();
        Line line = Marshal<Line>::from_jni(env, element.get());
        const std::string name = line.name;
        layer->lines()[name] = std::move(line);
      });
  if (walk != nubo::jni::JavaMapReader::Walked) throw ConversionError("can not get the key");
  layer->setType(LineMapLayer::Type);
  layer->setUsage(usage);
  return layer;
}

jobject poseEntryToJava(JNIEnv* env, const PoseEntry& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kCompositePoseClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  LocalRef<jobject> name = javaText(env, value.name);
  if (!name) return nullptr;
  LocalRef<jobject> tags =
      adoptLocal(env, Marshal<std::vector<std::string> >::to_jni(env, value.tags));
  if (!tags) return nullptr;
  LocalRef<jobject> pose = adoptLocal(env, Marshal<nubo::core::Pose>::to_jni(env, value.pose));
  if (!pose) return nullptr;
  LocalRef<jobject> meta = javaMetaData(env, value.metadata);
  if (!meta) return nullptr;
  if (!callSetter(env, cls.get(), object.get(), "setName", kSetString, false, name.get()) ||
      !callSetter(env, cls.get(), object.get(), "setTags", "(Ljava/util/ArrayList;)V", false,
                  tags.get()) ||
      !callSetter(env, cls.get(), object.get(), "setPose", "(Lcom/brenwix/corvanta/robot/Pose;)V",
                  false, pose.get()) ||
      !callSetter(env, cls.get(), object.get(), "setFlags", "(C)V", false,
                  static_cast<jchar>(value.flags)) ||
      !callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, false, meta.get())) {
    return nullptr;
  }
  return object.release();
}

PoseEntry poseEntryFromJava(JNIEnv* env, jobject object) {
  PoseEntry entry;
  LocalRef<jclass> cls = support::classByPath(env, object, kCompositePoseClass);
  if (!cls) return entry;
  {
    LocalRef<jobject> name = optionalGet(env, cls.get(), object, "getName", kGetString);
    if (name) entry.name = nubo::jni::readJavaString(env, static_cast<jstring>(name.get()));
  }
  {
    LocalRef<jobject> tags =
        optionalGet(env, cls.get(), object, "getTags", "()Ljava/util/ArrayList;");
    if (tags) entry.tags = Marshal<std::vector<std::string> >::from_jni(env, tags.get());
  }
  {
    LocalRef<jobject> pose =
        optionalGet(env, cls.get(), object, "getPose", "()Lcom/brenwix/corvanta/robot/Pose;");
    if (pose) entry.pose = Marshal<nubo::core::Pose>::from_jni(env, pose.get());
  }
  const jmethodID getFlags = nubo::jni::optionalMethodId(env, cls.get(), "getFlags", "()C");
  if (getFlags != nullptr) {
    const jchar flags = env->CallCharMethod(object, getFlags);
    nubo::jni::throwIfExceptionPending(env);
    entry.flags = static_cast<std::uint8_t>(flags & 0xFF);
  }
  LocalRef<jobject> meta = optionalGet(env, cls.get(), object, "getMetaData", kGetMetaData);
  if (meta) entry.metadata = Marshal<Metadata>::from_jni(env, meta.get());
  return entry;
}

jobject poseMapToJava(JNIEnv* env, const PoseMapLayer& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kPoseMapClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  nubo::jni::JavaMapBuilder map(env);
  if (!map.ok()) return nullptr;
  LocalRef<jobject> meta = javaMetaData(env, value.metadata());
  if (!meta) return nullptr;
  LocalRef<jobject> name = javaText(env, value.getName());
  if (!name) return nullptr;
  LocalRef<jobject> usage = javaText(env, value.getUsage());
  if (!usage) return nullptr;
  for (const auto& entry : value.poses()) {
    LocalRef<jobject> key = javaText(env, entry.first);
    if (!key) return nullptr;
    LocalRef<jobject> pose = adoptLocal(env, Marshal<PoseEntry>::to_jni(env, entry.second));
    if (!pose) return nullptr;
    if (!map.put(key.get(), pose.get())) return nullptr;
  }
  LocalRef<jobject> poses = adoptLocal(env, map.release());
  if (!callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, false, meta.get()) ||
      !callSetter(env, cls.get(), object.get(), "setName", kSetString, false, name.get()) ||
      !callSetter(env, cls.get(), object.get(), "setUsage", kSetString, false, usage.get()) ||
      !callSetter(env, cls.get(), object.get(), "setPoses", kSetHashMap, false, poses.get())) {
    return nullptr;
  }
  return object.release();
}

boost::shared_ptr<PoseMapLayer> poseMapFromJava(JNIEnv* env, jobject object) {
  if (object == nullptr) throw ConversionError("null java PoseMap(Layer) object");
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not find the java PoseMap(Layer) class");
  const nubo::jni::JavaMapReader reader = hashMapReader(env);
  switch (reader.missing()) {
    case nubo::jni::JavaMapReader::None:
      break;
    case nubo::jni::JavaMapReader::MapClass:
      throw ConversionError("can not find the java/util/HashMap class");
    case nubo::jni::JavaMapReader::KeySet:
      throw ConversionError("java.util.HashMap.keySet() not found");
    case nubo::jni::JavaMapReader::Get:
      throw ConversionError("java.util.HashMap.get() not found");
    case nubo::jni::JavaMapReader::SetClass:
      throw ConversionError("class java.util.Set not found");
    case nubo::jni::JavaMapReader::ToArray:
      throw ConversionError("java.util.Set.toArray() not found");
  }

  boost::shared_ptr<PoseMapLayer> layer = boost::make_shared<PoseMapLayer>();
  {
    LocalRef<jobject> meta = optionalGet(env, cls.get(), object, "getMetaData", kGetMetaData);
    if (meta) layer->metadata() = Marshal<Metadata>::from_jni(env, meta.get());
  }
  layer->setType(PoseMapLayer::Type);
  {
    LocalRef<jobject> name = optionalGet(env, cls.get(), object, "getName", kGetString);
    if (name) layer->setName(nubo::jni::readJavaString(env, static_cast<jstring>(name.get())));
  }
  {
    LocalRef<jobject> usage = optionalGet(env, cls.get(), object, "getUsage", kGetString);
    if (usage) layer->setUsage(nubo::jni::readJavaString(env, static_cast<jstring>(usage.get())));
  }
  LocalRef<jobject> poses = optionalGet(env, cls.get(), object, "getPoses", kGetHashMap);
  if (!poses) return layer;
  const nubo::jni::JavaMapReader::Walk walk =
      reader.walk(poses.get(), [&](const nubo::jni::JavaMapReader::Entry& entry) {
        const std::string keyText = textOf(env, entry.key(), "the key of a pose is not a string");
        LocalRef<jobject> element = entry.value();
        layer->poses()[keyText] = Marshal<PoseEntry>::from_jni(env, element.get());
      });
  // A key set that is null holds no poses; a key array that is null is a failure.
  if (walk == nubo::jni::JavaMapReader::NoKeyArray) {
    throw ConversionError("failed to get keys array by keys set of poses");
  }
  return layer;
}

jobject pointsToJava(JNIEnv* env, const PointsMapLayer& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kPointsMapClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  nubo::jni::JavaListBuilder points(env);
  if (!points.ok()) return nullptr;
  for (const auto& point : value.points()) {
    LocalRef<jobject> element =
        adoptLocal(env, Marshal<nubo::features::location_provider::PointPDF>::to_jni(env, point));
    if (!element) return nullptr;
    if (points.add(element.get()) == nubo::jni::JavaListBuilder::Failed) return nullptr;
  }
  LocalRef<jobject> list = adoptLocal(env, points.release());
  if (!callSetter(env, cls.get(), object.get(), "setPoints", "(Ljava/util/ArrayList;)V", true,
                  list.get())) {
    return nullptr;
  }
  LocalRef<jobject> meta = javaMetaData(env, value.metadata());
  if (!meta) return nullptr;
  LocalRef<jobject> name = javaText(env, value.getName());
  if (!name) return nullptr;
  if (!callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, false, meta.get()) ||
      !callSetter(env, cls.get(), object.get(), "setName", kSetString, false, name.get())) {
    return nullptr;
  }
  LocalRef<jobject> usage = javaText(env, value.getUsage());
  if (!usage ||
      !callSetter(env, cls.get(), object.get(), "setUsage", kSetString, true, usage.get())) {
    return nullptr;
  }
  return object.release();
}

boost::shared_ptr<PointsMapLayer> pointsFromJava(JNIEnv* env, jobject object) {
  boost::shared_ptr<PointsMapLayer> layer = boost::make_shared<PointsMapLayer>();
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not find the java PointsMapLayer class");
  const std::string usage =
      requiredText(env, cls.get(), object, "getUsage", "get the PointsMapLayerMap usage fail");
  const jmethodID getPoints =
      support::strictGetter(env, cls.get(), "getPoints", "()Ljava/util/ArrayList;",
                            "can not find the java PointsMap Class Method: getPoints");
  LocalRef<jobject> list = nubo::jni::callObject(env, object, getPoints);
  if (list) {
    nubo::jni::JavaListReader reader(env, list.get());
    for (jint i = 0; i < reader.size(); ++i) {
      LocalRef<jobject> element = reader.get(i);
      layer->points().push_back(
          Marshal<nubo::features::location_provider::PointPDF>::from_jni(env, element.get()));
    }
  }
  readLayerMetaDataAndName(env, cls.get(), object, *layer);
  layer->setType(PointsMapLayer::Type);
  layer->setUsage(usage);
  return layer;
}

jobject unknownToJava(JNIEnv* env, const UnknownMapLayer& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kUnknownLayerClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  LocalRef<jobject> meta = javaMetaData(env, value.metadata());
  if (!meta) return nullptr;
  LocalRef<jobject> name = javaText(env, value.getName());
  if (!name) return nullptr;
  LocalRef<jobject> usage = javaText(env, value.getUsage());
  if (!usage) return nullptr;
  LocalRef<jobject> body = javaBytes(env, value.rawBody());
  if (!body) return nullptr;
  if (!callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, false, meta.get()) ||
      !callSetter(env, cls.get(), object.get(), "setName", kSetString, false, name.get()) ||
      !callSetter(env, cls.get(), object.get(), "setUsage", kSetString, false, usage.get()) ||
      !callSetter(env, cls.get(), object.get(), "setRawBody", "([B)V", false, body.get())) {
    return nullptr;
  }
  return object.release();
}

boost::shared_ptr<UnknownMapLayer> unknownFromJava(JNIEnv* env, jobject object) {
  if (object == nullptr) throw ConversionError("null java UnknownMapLayer object");
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not find the java UnknownMapLayer class");
  boost::shared_ptr<UnknownMapLayer> layer = boost::make_shared<UnknownMapLayer>();
  readLayerMetaDataAndName(env, cls.get(), object, *layer);
  {
    LocalRef<jobject> usage = optionalGet(env, cls.get(), object, "getUsage", kGetString);
    if (usage) layer->setUsage(nubo::jni::readJavaString(env, static_cast<jstring>(usage.get())));
  }
  LocalRef<jobject> body = optionalGet(env, cls.get(), object, "getRawBody", "()[B");
  if (body) {
    nubo::jni::internal::assignUByteVectorByJavaByteArray(env, static_cast<jbyteArray>(body.get()),
                                                          layer->rawBody());
  }
  return layer;
}

}  // namespace

jobject Marshal<GridMapLayer>::to_jni(JNIEnv* env, const GridMapLayer& value) {
  return support::inLocalFrame(env, [&] { return gridToJava(env, value); });
}

boost::shared_ptr<GridMapLayer> Marshal<GridMapLayer>::from_jni(JNIEnv* env, jobject object) {
  return support::readInLocalFrame(env, [&] { return gridFromJava(env, object); });
}

jobject Marshal<Line>::to_jni(JNIEnv* env, const Line& value) {
  return support::inLocalFrame(env, [&] { return lineToJava(env, value); });
}

Line Marshal<Line>::from_jni(JNIEnv* env, jobject object) {
  return support::readInLocalFrame(env, [&] { return lineFromJava(env, object); });
}

jobject Marshal<LineMapLayer>::to_jni(JNIEnv* env, const LineMapLayer& value) {
  return support::inLocalFrame(env, [&] { return lineMapToJava(env, value); });
}

boost::shared_ptr<LineMapLayer> Marshal<LineMapLayer>::from_jni(JNIEnv* env, jobject object) {
  return support::readInLocalFrame(env, [&] { return lineMapFromJava(env, object); });
}

jobject Marshal<PoseEntry>::to_jni(JNIEnv* env, const PoseEntry& value) {
  return support::inLocalFrame(env, [&] { return poseEntryToJava(env, value); });
}

PoseEntry Marshal<PoseEntry>::from_jni(JNIEnv* env, jobject object) {
  return support::readInLocalFrame(env, [&] { return poseEntryFromJava(env, object); });
}

jobject Marshal<PoseMapLayer>::to_jni(JNIEnv* env, const PoseMapLayer& value) {
  return support::inLocalFrame(env, [&] { return poseMapToJava(env, value); });
}

boost::shared_ptr<PoseMapLayer> Marshal<PoseMapLayer>::from_jni(JNIEnv* env, jobject object) {
  return support::readInLocalFrame(env, [&] { return poseMapFromJava(env, object); });
}

jobject Marshal<PointsMapLayer>::to_jni(JNIEnv* env, const PointsMapLayer& value) {
  return support::inLocalFrame(env, [&] { return pointsToJava(env, value); });
}

boost::shared_ptr<PointsMapLayer> Marshal<PointsMapLayer>::from_jni(JNIEnv* env, jobject object) {
  return support::readInLocalFrame(env, [&] { return pointsFromJava(env, object); });
}

jobject Marshal<UnknownMapLayer>::to_jni(JNIEnv* env, const UnknownMapLayer& value) {
  return support::inLocalFrame(env, [&] { return unknownToJava(env, value); });
}

boost::shared_ptr<UnknownMapLayer> Marshal<UnknownMapLayer>::from_jni(JNIEnv* env, jobject object) {
  return support::readInLocalFrame(env, [&] { return unknownFromJava(env, object); });
}

}}}  // namespace nubo::system::marshal
