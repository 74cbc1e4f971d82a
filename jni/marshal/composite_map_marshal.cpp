/*
 * Converts composite maps and their metadata between native and Java objects, handing each layer
 * to the conversion for its own kind. Writing creates the Java map, then its metadata and an
 * ArrayList of layers, and attaches both through setters at the end; a Java failure on the way
 * returns null. Reading also takes the metadata before the layers, but picks each layer's
 * conversion from the class of the Java element, whereas writing starts from the native type text.
 * Reading reports missing classes, missing methods and unexpected elements by throwing
 * ConversionError.
 */
#include "marshal/composite_map_marshal.h"

#include <string>

#include "bridge/java_collections.h"
#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"
#include "marshal/composite_map_support.h"
#include "marshal/marshal_support.h"
#include "platform/android_log.h"

namespace nubo { namespace system { namespace marshal {

using nubo::jni::adoptLocal;
using nubo::jni::LocalRef;
using nubo::robot_platforms::objects::CompositeMap;
using nubo::robot_platforms::objects::GridMapLayer;
using nubo::robot_platforms::objects::LineMapLayer;
using nubo::robot_platforms::objects::MapLayer;
using nubo::robot_platforms::objects::Metadata;
using nubo::robot_platforms::objects::PointsMapLayer;
using nubo::robot_platforms::objects::PoseMapLayer;
using nubo::robot_platforms::objects::UnknownMapLayer;

namespace {

using namespace composite;
using support::javaText;

const char* const kMetaDataClass = "com/brenwix/corvanta/robot/MapMetaData";
const char* const kCompositeMapClass = "com/brenwix/corvanta/robot/CompositeMap";

using support::callSetter;

// The Java object of one layer for the composite map's list: `added` false
// when the layer is left out.
jobject layerToJava(JNIEnv* env, const boost::shared_ptr<MapLayer>& layer, bool& added) {
  added = true;
  const std::string& type = layer->getType();
  // The type text does not prove the C++ class, so each branch confirms it with a dynamic_cast. A
  // layer that carries GridMapLayer::Type but is another class leaves the chain and goes on to the
  // unknown-layer test.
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
      // A null pose map is left out instead of becoming a null element of the list.
      added = result != nullptr;
      return result;
    }
  } else if (type == PointsMapLayer::Type) {
    if (const PointsMapLayer* points = dynamic_cast<const PointsMapLayer*>(layer.get())) {
      return Marshal<PointsMapLayer>::to_jni(env, *points);
    }
  }
  // Reached by a type text that matches none of the four kinds and by a failed cast above.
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
  // Both method IDs are resolved before the object is made, so a missing method fails without
  // constructing anything.
  const jmethodID setValue =
      nubo::jni::methodId(env, cls.get(), "setValue", "(Ljava/lang/String;Ljava/lang/String;)V");
  if (setValue == nullptr) return nullptr;
  LocalRef<jobject> object = adoptLocal(env, env->NewObject(cls.get(), constructor));
  if (nubo::jni::exceptionPending(env) || !object) return nullptr;
  for (const auto& entry : value.dict()) {
    // The key and text references last for one pass, so a large dictionary does not fill the VM's
    // local reference table.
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
  // Both getters are resolved before the data is looked at, so a class without getValue fails even
  // when getData would return null.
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
        // A null key, which a HashMap permits, becomes the empty text here and is still passed to
        // getValue as null.
        const std::string keyText = textOf(env, entry.key(), "error");
        // getValue takes a String: a key of another kind was refused above.
        LocalRef<jobject> value =
            adoptLocal(env, env->CallObjectMethod(object, getValue, entry.key()));
        // An exception from getValue has to leave as a C++ exception before the string is read,
        // because most JNI calls are undefined while one is pending.
        nubo::jni::throwIfExceptionPending(env);
        metadata.set(keyText, nubo::jni::readJavaString(env, static_cast<jstring>(value.get())));
      });
  // An unfinished walk fails as a whole; the entries gathered so far are not returned.
  if (walk != nubo::jni::JavaMapReader::Walked) throw ConversionError("error");
  return metadata;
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
    // Skipped layers close up the list: a grid layer, an empty slot and a line layer give two Java
    // elements, with the line layer at index 1 instead of 2.
    LocalRef<jobject> element = adoptLocal(env, layerToJava(env, layer, added));
    // A layer that could not be made because the VM refused a step ends the
    // conversion: nothing more may be called with its error pending.
    if (nubo::jni::exceptionPending(env)) return nullptr;
    if (!added) continue;
    if (maps.add(element.get()) == nubo::jni::JavaListBuilder::Failed) return nullptr;
  }
  LocalRef<jobject> list = adoptLocal(env, maps.release());
  // The short circuit matters: when setMetaData fails, setMaps is not called.
  if (!callSetter(env, cls.get(), object.get(), "setMetaData", kSetMetaData, true, meta.get()) ||
      !callSetter(env, cls.get(), object.get(), "setMaps", "(Ljava/util/ArrayList;)V", true,
                  list.get())) {
    return nullptr;
  }
  return object.release();
}

CompositeMap Marshal<CompositeMap>::from_jni(JNIEnv* env, jobject object) {
  // The class is taken from the object and not from kCompositeMapClass, so what counts is that it
  // has the two getters with these signatures.
  LocalRef<jclass> cls = nubo::jni::objectClass(env, object);
  if (!cls) throw ConversionError("can not find the java CompositeMap class");
  const jmethodID getMetaData =
      support::strictGetter(env, cls.get(), "getMetaData", kGetMetaData,
                            "com.brenwix.corvanta.robot.CompositeMap.getMetaData() not found");
  // Stays empty when getMetaData returns null, which is not an error.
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
  // A null list means a map without layers and keeps the metadata. It returns before the layer
  // classes are looked up, so their absence does not matter in that case.
  if (!list) return CompositeMap(metadata, layers);

  // A Java layer class and the ConversionError text used when that class cannot be found.
  struct Kind {
    const char* path;
    const char* missing;
  };
  // The position of an entry is its case number in the switch below, so the two must change
  // together. The count 5 is also repeated in the array and both loops.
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
    // All five classes must be present even if the list uses just one of them, since the matching
    // below compares against each reference in turn.
    if (!kinds[i]) throw ConversionError(kKinds[i].missing);
  }
  nubo::jni::JavaListReader reader(env, list.get());
  for (jint i = 0; i < reader.size(); ++i) {
    LocalRef<jobject> element = reader.get(i);
    LocalRef<jclass> elementClass = nubo::jni::objectClass(env, element.get());
    if (!elementClass) throw ConversionError("can not find the java map class");
    int kind = -1;
    // Takes the first class that the element's class equals or extends, so the table order decides
    // if two would match. A subclass of PointsMap that matches no earlier entry gives 3 and is
    // read as a points layer.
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
        // One unmatched element fails the whole conversion, whereas writing skips a layer it
        // cannot convert.
        throw ConversionError("unknow map");
    }
  }
  return CompositeMap(metadata, layers);
}

}}}  // namespace nubo::system::marshal
