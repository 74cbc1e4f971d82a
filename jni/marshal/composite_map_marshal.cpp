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
#include "marshal/geometry_marshal.h"
#include "marshal/list_marshal.h"
#include "marshal/local_frame.h"
#include "marshal/marshal_support.h"
#include "marshal/points_map_marshal.h"
#include "platform/android_log.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::adoptLocal;
using nubo::jni::LocalRef;
using nubo::robot_platforms::objects::CompositeMap;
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

const char* const kMetaDataClass = "com/brenwix/corvanta/robot/MapMetaData";
const char* const kGridMapClass = "com/brenwix/corvanta/robot/GridMap";
const char* const kLineMapClass = "com/brenwix/corvanta/robot/LineMap";
const char* const kCompositeLineClass = "com/brenwix/corvanta/robot/CompositeLine";
const char* const kPoseMapClass = "com/brenwix/corvanta/robot/PoseMap";
const char* const kCompositePoseClass = "com/brenwix/corvanta/robot/CompositePose";
const char* const kPointsMapClass = "com/brenwix/corvanta/robot/PointsMap";
const char* const kUnknownLayerClass = "com/brenwix/corvanta/robot/UnknownMapLayer";
const char* const kCompositeMapClass = "com/brenwix/corvanta/robot/CompositeMap";

const char* const kSetMetaData = "(Lcom/brenwix/corvanta/robot/MapMetaData;)V";
const char* const kGetMetaData = "()Lcom/brenwix/corvanta/robot/MapMetaData;";
const char* const kSetString = "(Ljava/lang/String;)V";
const char* const kGetString = "()Ljava/lang/String;";
const char* const kSetLocation = "(Lcom/brenwix/corvanta/robot/Location;)V";
const char* const kGetLocation = "()Lcom/brenwix/corvanta/robot/Location;";
const char* const kGetHashMap = "()Ljava/util/HashMap;";
const char* const kSetHashMap = "(Ljava/util/HashMap;)V";

// The Java text of a native text, as an owned reference; null with the VM's
// error pending when it cannot be made.
LocalRef<jobject> javaText(JNIEnv* env, const std::string& text) {
  return adoptLocal(env, static_cast<jobject>(nubo::jni::newJavaString(env, text)));
}

// A Java byte[] of the bytes; an empty vector gives an empty array.
LocalRef<jobject> javaBytes(JNIEnv* env, const std::vector<unsigned char>& bytes) {
  static const unsigned char kNoByte = 0;
  return adoptLocal(env, static_cast<jobject>(nubo::jni::internal::createJavaByteArray(
                             env, bytes.empty() ? &kNoByte : bytes.data(),
                             static_cast<std::uint32_t>(bytes.size()))));
}

// The text of an object that must be a Java string; null gives the empty
// text, another kind of object the conversion failure `text`.
std::string textOf(JNIEnv* env, jobject object, const std::string& text) {
  if (object == nullptr) {
    return std::string();
  }
  LocalRef<jclass> stringClass = nubo::jni::findOptionalClass(env, "java/lang/String");
  if (!stringClass || !nubo::jni::isInstanceOf(env, object, stringClass.get())) {
    throw ConversionError(text);
  }
  return nubo::jni::readJavaString(env, static_cast<jstring>(object));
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

// A reader of the java.util.HashMaps of metadata, lines and poses, its
// pieces looked up optionally (nothing pending when one is missing).
nubo::jni::JavaMapReader hashMapReader(JNIEnv* env) {
  LocalRef<jclass> cls = nubo::jni::findOptionalClass(env, "java/util/HashMap");
  return nubo::jni::JavaMapReader(env, cls.get());
}

// Metadata object of a layer or entry; null (error pending) when it cannot
// be made.
LocalRef<jobject> javaMetaData(JNIEnv* env, const Metadata& metadata) {
  return adoptLocal(env, Marshal<Metadata>::to_jni(env, metadata));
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

// The Java object of one layer for the composite map's list: `added` false
// when the layer is left out.
jobject layerToJava(JNIEnv* env, const boost::shared_ptr<MapLayer>& layer, bool& added) {
  added = true;
  const std::string& type = layer->getType();
  if (type == GridMapLayer::Type) {
    if (const GridMapLayer* grid = dynamic_cast<const GridMapLayer*>(layer.get())) {
      return Marshal<GridMapLayer>::to_jni(env, *grid);
    }
  } else if (type == LineMapLayer::Type) {
    if (const LineMapLayer* lines = dynamic_cast<const LineMapLayer*>(layer.get())) {
      return Marshal<LineMapLayer>::to_jni(env, *lines);
    }
  } else if (type == PoseMapLayer::Type) {
    if (const PoseMapLayer* poses = dynamic_cast<const PoseMapLayer*>(layer.get())) {
      jobject result = Marshal<PoseMapLayer>::to_jni(env, *poses);
      added = result != nullptr;
      return result;
    }
  } else if (type == PointsMapLayer::Type) {
    if (const PointsMapLayer* points = dynamic_cast<const PointsMapLayer*>(layer.get())) {
      return Marshal<PointsMapLayer>::to_jni(env, *points);
    }
  }
  if (const UnknownMapLayer* unknown = dynamic_cast<const UnknownMapLayer*>(layer.get())) {
    jobject result = Marshal<UnknownMapLayer>::to_jni(env, *unknown);
    added = result != nullptr;
    return result;
  }
  __android_log_print(ANDROID_LOG_WARN, "deckmonitor_jni_debug",
                      "Map Layer Type \"%s\" is not implemented in JNI currently.", type.c_str());
  added = false;
  return nullptr;
}

}  // namespace

jobject Marshal<Metadata>::to_jni(JNIEnv* env, const Metadata& value) {
  LocalRef<jclass> cls = nubo::jni::findClass(env, kMetaDataClass);
  if (!cls) return nullptr;
  const jmethodID constructor = nubo::jni::methodId(env, cls.get(), "<init>", "()V");
  if (constructor == nullptr) return nullptr;
  const jmethodID setValue =
      nubo::jni::methodId(env, cls.get(), "setValue", "(Ljava/lang/String;Ljava/lang/String;)V");
  if (setValue == nullptr) return nullptr;
  LocalRef<jobject> object = adoptLocal(env, env->NewObject(cls.get(), constructor));
  if (nubo::jni::exceptionPending(env) || !object) return nullptr;
  for (const auto& entry : value.dict()) {
    LocalRef<jobject> key = javaText(env, entry.first);
    if (!key) return nullptr;
    LocalRef<jobject> text = javaText(env, entry.second);
    if (!text) return nullptr;
    env->CallVoidMethod(object.get(), setValue, key.get(), text.get());
    if (nubo::jni::exceptionPending(env)) return nullptr;
  }
  return object.release();
}

Metadata Marshal<Metadata>::from_jni(JNIEnv* env, jobject object) {
  Metadata metadata;
  if (object == nullptr) return metadata;
  LocalRef<jclass> cls = support::classByPath(env, object, kMetaDataClass);
  if (!cls) throw ConversionError("class com.brenwix.corvanta.robot.MapMetaData not found");
  const jmethodID getData =
      support::strictGetter(env, cls.get(), "getData", kGetHashMap,
                            "com.brenwix.corvanta.robot.MapMetaData.getData() not found");
  const jmethodID getValue =
      support::strictGetter(env, cls.get(), "getValue", "(Ljava/lang/String;)Ljava/lang/String;",
                            "com.brenwix.corvanta.robot.MapMetaData.getValue() not found");
  LocalRef<jobject> data = nubo::jni::callObject(env, object, getData);
  if (!data) return metadata;
  const nubo::jni::JavaMapReader reader = hashMapReader(env);
  if (!reader.ok()) throw ConversionError("error");
  // The values are the metadata's own (getValue), not the map's.
  const nubo::jni::JavaMapReader::Walk walk =
      reader.walk(data.get(), [&](const nubo::jni::JavaMapReader::Entry& entry) {
        const std::string keyText = textOf(env, entry.key(), "error");
        // getValue takes a String: a key of another kind was refused above.
        LocalRef<jobject> value =
            adoptLocal(env, env->CallObjectMethod(object, getValue, entry.key()));
        nubo::jni::throwIfExceptionPending(env);
        metadata.set(keyText, nubo::jni::readJavaString(env, static_cast<jstring>(value.get())));
      });
  if (walk != nubo::jni::JavaMapReader::Walked) throw ConversionError("error");
  return metadata;
}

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

jobject Marshal<CompositeMap>::to_jni(JNIEnv* env, const CompositeMap& value) {
  LocalRef<jobject> object = nubo::jni::newObject(env, kCompositeMapClass, "()V");
  if (!object) return nullptr;
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object.get());
  LocalRef<jobject> meta = javaMetaData(env, value.metadata());
  if (!meta) return nullptr;
  nubo::jni::JavaListBuilder maps(env);
  if (!maps.ok()) return nullptr;
  for (const boost::shared_ptr<MapLayer>& layer : value.maps()) {
    if (!layer) continue;  // an empty slot holds no layer to hand over
    bool added = false;
    LocalRef<jobject> element = adoptLocal(env, layerToJava(env, layer, added));
    // A layer that could not be made because the VM refused a step ends the
    // conversion: nothing more may be called with its error pending.
    if (nubo::jni::exceptionPending(env)) return nullptr;
    if (!added) continue;
    if (maps.add(element.get()) == nubo::jni::JavaListBuilder::Failed) return nullptr;
  }
  LocalRef<jobject> list = adoptLocal(env, maps.release());
  if (!callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, true, meta.get()) ||
      !callSetter(env, cls.get(), object.get(), "setMaps", "(Ljava/util/ArrayList;)V", true,
                  list.get())) {
    return nullptr;
  }
  return object.release();
}

CompositeMap Marshal<CompositeMap>::from_jni(JNIEnv* env, jobject object) {
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not find the java CompositeMap class");
  const jmethodID getMetaData =
      support::strictGetter(env, cls.get(), "getMetaData", kGetMetaData,
                            "com.brenwix.corvanta.robot.CompositeMap.getMetaData() not found");
  Metadata metadata;
  {
    LocalRef<jobject> meta = nubo::jni::callObject(env, object, getMetaData);
    if (meta) metadata = Marshal<Metadata>::from_jni(env, meta.get());
  }
  const jmethodID getMaps =
      support::strictGetter(env, cls.get(), "getMaps", "()Ljava/util/ArrayList;",
                            "can not find the CompositeMap class Method: getMaps");
  CompositeMap::Layers layers;
  LocalRef<jobject> list = nubo::jni::callObject(env, object, getMaps);
  if (!list) return CompositeMap(metadata, layers);

  struct Kind {
    const char* path;
    const char* missing;
  };
  static const Kind kKinds[] = {
      {kUnknownLayerClass, "can not find the java UnknownMapLayer class"},
      {kGridMapClass, "can not find the java GridMap class"},
      {kLineMapClass, "can not find the java LineMap class"},
      {kPointsMapClass, "can not find the java PointsMap class"},
      {kPoseMapClass, "can not find the java PoseMap class"},
  };
  LocalRef<jclass> kinds[5];
  for (int i = 0; i < 5; ++i) {
    kinds[i] = nubo::jni::findOptionalClass(env, kKinds[i].path);
    if (!kinds[i]) throw ConversionError(kKinds[i].missing);
  }
  nubo::jni::JavaListReader reader(env, list.get());
  for (jint i = 0; i < reader.size(); ++i) {
    LocalRef<jobject> element = reader.get(i);
    LocalRef<jclass> elementClass = nubo::jni::objectClass(env, element.get());
    if (!elementClass) throw ConversionError("can not find the java map class");
    int kind = -1;
    for (int k = 0; k < 5 && kind < 0; ++k) {
      if (env->IsAssignableFrom(elementClass.get(), kinds[k].get()) == JNI_TRUE) kind = k;
    }
    switch (kind) {
      case 0:
        layers.push_back(Marshal<UnknownMapLayer>::from_jni(env, element.get()));
        break;
      case 1:
        layers.push_back(Marshal<GridMapLayer>::from_jni(env, element.get()));
        break;
      case 2:
        layers.push_back(Marshal<LineMapLayer>::from_jni(env, element.get()));
        break;
      case 3:
        layers.push_back(Marshal<PointsMapLayer>::from_jni(env, element.get()));
        break;
      case 4:
        layers.push_back(Marshal<PoseMapLayer>::from_jni(env, element.get()));
        break;
      default:
        throw ConversionError("unknow map");
    }
  }
  return CompositeMap(metadata, layers);
}

}}}  // namespace nubo::system::marshal
