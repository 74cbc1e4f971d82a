// Probe natives of nbsdk/probe/JniProbe for the value conversions:
//   static Object toJava(String type, long[] ints, double[] reals, String[] texts)
//     builds the native value of `type` from the arguments and converts it;
//   static String fromJava(String type, Object value)
//     converts the Java object to the native value of `type` and describes it.
// Test-only.
#include <cinttypes>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <jni.h>

#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/run_native.h"
#include "marshal/box_marshal.h"
#include "marshal/enum_marshal.h"
#include "marshal/geometry_marshal.h"
#include "marshal/list_marshal.h"
#include "marshal/motion_marshal.h"
#include "marshal/points_map_marshal.h"
#include "marshal/sensor_marshal.h"
#include "marshal/string_marshal.h"
#include "marshal/system_resource_marshal.h"
#include "probe_values.h"

using nubo::system::marshal::Marshal;

namespace {

struct Args {
  std::vector<jlong> ints;
  std::vector<jdouble> reals;
  std::vector<std::string> texts;

  jlong i(std::size_t k) const { return k < ints.size() ? ints[k] : 0; }
  double r(std::size_t k) const { return k < reals.size() ? reals[k] : 0.0; }
};

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buffer[512];
  va_list arguments;
  va_start(arguments, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, arguments);
  va_end(arguments);
  return buffer;
}

std::string real(double value) { return format("%.17g", value); }
std::string real(float value) { return format("%.9g", static_cast<double>(value)); }

std::string join(const std::vector<std::string>& parts) {
  std::string out = "[";
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k != 0) out += "|";
    out += parts[k];
  }
  return out + "]";
}

std::string describe(const nubo::core::Location& l) {
  return real(l.x()) + "," + real(l.y()) + "," + real(l.z());
}

std::string describe(const nubo::features::location_provider::PointPDF& p) {
  return format("%u;", p.id) + describe(p.location) + ";" + real(p.circularErrorProbability) + ";" +
         join(p.tags);
}

// Describes a long vector by its size and its first and last elements.
template <class T, class F>
std::string describeList(const std::vector<T>& values, F element) {
  if (values.size() <= 8) {
    std::vector<std::string> parts;
    for (const T& v : values) parts.push_back(element(v));
    return join(parts);
  }
  return format("n=%zu;first=", values.size()) + element(values.front()) +
         ";last=" + element(values.back());
}

typedef std::function<jobject(JNIEnv*, const Args&)> ToJava;
typedef std::function<std::string(JNIEnv*, jobject)> FromJava;

template <class E>
jobject enumToJava(JNIEnv* env, const Args& a) {
  return Marshal<E>::to_jni(env, static_cast<E>(a.i(0)));
}
template <class E>
std::string enumFromJava(JNIEnv* env, jobject o) {
  return format("%d", static_cast<int>(Marshal<E>::from_jni(env, o)));
}

const std::map<std::string, ToJava>& toJavaTable() {
  using namespace nubo;
  static const std::map<std::string, ToJava> table = {
      {"string",
       [](JNIEnv* env, const Args& a) {
         return Marshal<std::string>::to_jni(env, a.texts.empty() ? std::string() : a.texts[0]);
       }},
      {"Line",
       [](JNIEnv* env, const Args& a) {
         return Marshal<core::Line>::to_jni(
             env, core::Line(core::Point(static_cast<float>(a.r(0)), static_cast<float>(a.r(1))),
                             core::Point(static_cast<float>(a.r(2)), static_cast<float>(a.r(3))),
                             static_cast<std::int32_t>(a.i(0))));
       }},
      {"Location",
       [](JNIEnv* env, const Args& a) {
         return Marshal<core::Location>::to_jni(env, core::Location(a.r(0), a.r(1), a.r(2)));
       }},
      {"Pose",
       [](JNIEnv* env, const Args& a) {
         core::Pose p;
         p.x() = a.r(0), p.y() = a.r(1), p.z() = a.r(2);
         p.yaw() = a.r(3), p.pitch() = a.r(4), p.roll() = a.r(5);
         return Marshal<core::Pose>::to_jni(env, p);
       }},
      {"RectF",
       [](JNIEnv* env, const Args& a) {
         return Marshal<system::marshal::JniRectangle>::to_jni(
             env,
             system::marshal::JniRectangle(static_cast<float>(a.r(0)), static_cast<float>(a.r(1)),
                                           static_cast<float>(a.r(2)), static_cast<float>(a.r(3))));
       }},
      {"PointF",
       [](JNIEnv* env, const Args& a) {
         return Marshal<system::marshal::JniVector2f>::to_jni(
             env,
             system::marshal::JniVector2f(static_cast<float>(a.r(0)), static_cast<float>(a.r(1))));
       }},
      {"Size",
       [](JNIEnv* env, const Args& a) {
         return Marshal<system::marshal::JniVector2i>::to_jni(
             env, system::marshal::JniVector2i(static_cast<int>(a.i(0)), static_cast<int>(a.i(1))));
       }},
      {"ImpactSensorValue",
       [](JNIEnv* env, const Args& a) {
         features::impact_sensor::ImpactSensorValue v;
         v.time = static_cast<unsigned int>(a.i(0));
         v.value = static_cast<float>(a.r(0));
         return Marshal<features::impact_sensor::ImpactSensorValue>::to_jni(env, v);
       }},
      {"PointPDF",
       [](JNIEnv* env, const Args& a) {
         features::location_provider::PointPDF p;
         p.id = static_cast<unsigned int>(a.i(0));
         p.location = core::Location(a.r(0), a.r(1), a.r(2));
         p.circularErrorProbability = static_cast<float>(a.r(3));
         p.tags = a.texts;
         return Marshal<features::location_provider::PointPDF>::to_jni(env, p);
       }},
      // ints: time stamp, number of generated points (id k at (k, -k, 0),
      // probability 0.5, tag "t<k>").
      {"PointsMap",
       [](JNIEnv* env, const Args& a) {
         features::location_provider::PointsMap map =
             features::location_provider::PointsMap::createMap(
                 static_cast<unsigned long long>(a.i(0)));
         const unsigned int n = static_cast<unsigned int>(a.i(1));
         map.resize(n);
         for (unsigned int k = 0; k < n; ++k) {
           map[k].id = k;
           map[k].location = core::Location(k, -static_cast<double>(k), 0);
           map[k].circularErrorProbability = 0.5f;
           map[k].tags.push_back(format("t%u", k));
         }
         return Marshal<features::location_provider::PointsMap>::to_jni(env, map);
       }},
      {"EmptyPointsMap",
       [](JNIEnv* env, const Args&) {
         return Marshal<features::location_provider::PointsMap>::to_jni(
             env, features::location_provider::PointsMap());
       }},
      // ints: flags; reals: speed ratio (absent when NaN or not given).
      {"MoveOptions",
       [](JNIEnv* env, const Args& a) {
         features::motion_planner::MoveOptions o;
         o.flags = static_cast<std::uint32_t>(a.i(0));
         if (!a.reals.empty() && !std::isnan(a.reals[0])) o.speed_ratio = a.reals[0];
         return Marshal<features::motion_planner::MoveOptions>::to_jni(env, o);
       }},
      // ints: has time, time, has movement, movement.
      {"RecoverLocalizationOptions",
       [](JNIEnv* env, const Args& a) {
         features::motion_planner::RecoverLocalizationOptions o;
         if (a.i(0) != 0) o.max_recover_time = static_cast<int>(a.i(1));
         if (a.i(2) != 0)
           o.recover_movement_type =
               static_cast<features::motion_planner::RecoverLocalizationMovement>(a.i(3));
         return Marshal<features::motion_planner::RecoverLocalizationOptions>::to_jni(env, o);
       }},
      // reals: the six limits, then the data; ints: columns, rows.
      {"DepthCameraFrame",
       [](JNIEnv* env, const Args& a) {
         message::depth_camera::DepthCameraFrame f;
         f.minValidDistance = static_cast<float>(a.r(0));
         f.maxValidDistance = static_cast<float>(a.r(1));
         f.minFovPitch = static_cast<float>(a.r(2));
         f.maxFovPitch = static_cast<float>(a.r(3));
         f.minFovYaw = static_cast<float>(a.r(4));
         f.maxFovYaw = static_cast<float>(a.r(5));
         f.cols = static_cast<int>(a.i(0));
         f.rows = static_cast<int>(a.i(1));
         for (std::size_t k = 6; k < a.reals.size(); ++k)
           f.data.push_back(static_cast<float>(a.reals[k]));
         return Marshal<message::depth_camera::DepthCameraFrame>::to_jni(env, f);
       }},
      {"CorvcoreShutdownParam",
       [](JNIEnv* env, const Args& a) {
         core::CorvcoreShutdownParam p;
         p.restartTimeIntervalMinute() = static_cast<std::uint32_t>(a.i(0));
         return Marshal<core::CorvcoreShutdownParam>::to_jni(env, p);
       }},
      // ints: time stamp, level; texts: peer, source, content, time-stamp text.
      {"OperationAuditLog",
       [](JNIEnv* env, const Args& a) {
         features::system_resource::OperationAuditLog l;
         l.timestamp = static_cast<std::uint64_t>(a.i(0));
         l.level = static_cast<features::system_resource::OperationAuditLevel>(a.i(1));
         l.peer_ip = a.texts.size() > 0 ? a.texts[0] : "";
         l.source = a.texts.size() > 1 ? a.texts[1] : "";
         l.content = a.texts.size() > 2 ? a.texts[2] : "";
         l.timestampstr = a.texts.size() > 3 ? a.texts[3] : "";
         return Marshal<features::system_resource::OperationAuditLog>::to_jni(env, l);
       }},
      {"MoveDirection", enumToJava<core::ACTION_DIRECTION>},
      {"MapType", enumToJava<features::location_provider::MapType>},
      {"MapKind", enumToJava<features::location_provider::MapKind>},
      {"RestartMode", enumToJava<features::system_resource::RestartMode>},
      {"ImpactSensorType", enumToJava<features::impact_sensor::ImpactSensorType>},
      {"SensorType", enumToJava<core::SensorType>},
      {"OperationAuditLevel", enumToJava<features::system_resource::OperationAuditLevel>},
      {"RecoverLocalizationMovement",
       [](JNIEnv* env, const Args& a) {
         typedef boost::optional<features::motion_planner::RecoverLocalizationMovement> M;
         return Marshal<M>::to_jni(
             env,
             a.ints.empty()
                 ? M()
                 : M(static_cast<features::motion_planner::RecoverLocalizationMovement>(a.i(0))));
       }},
      {"Boolean",
       [](JNIEnv* env, const Args& a) {
         return Marshal<boost::optional<bool> >::to_jni(
             env, a.ints.empty() ? boost::optional<bool>() : boost::optional<bool>(a.i(0) != 0));
       }},
      {"Integer",
       [](JNIEnv* env, const Args& a) {
         return Marshal<boost::optional<int> >::to_jni(
             env, a.ints.empty() ? boost::optional<int>()
                                 : boost::optional<int>(static_cast<int>(a.i(0))));
       }},
      {"Double",
       [](JNIEnv* env, const Args& a) {
         return Marshal<boost::optional<double> >::to_jni(
             env, a.reals.empty() ? boost::optional<double>() : boost::optional<double>(a.r(0)));
       }},
      // reals: the elements; or ints: a count of generated elements k / 2.
      {"FloatList",
       [](JNIEnv* env, const Args& a) {
         std::vector<float> values;
         for (double r : a.reals) values.push_back(static_cast<float>(r));
         for (jlong k = 0; a.reals.empty() && k < a.i(0); ++k)
           values.push_back(static_cast<float>(k) / 2);
         return Marshal<std::vector<float> >::to_jni(env, values);
       }},
      // texts: the elements; or ints: a count of generated elements "s<k>".
      {"StringList",
       [](JNIEnv* env, const Args& a) {
         std::vector<std::string> values = a.texts;
         for (jlong k = 0; a.texts.empty() && k < a.i(0); ++k)
           values.push_back(format("s%lld", static_cast<long long>(k)));
         return Marshal<std::vector<std::string> >::to_jni(env, values);
       }},
      // ints: the id of a new probe action; none: an empty action.
      {"MoveAction",
       [](JNIEnv* env, const Args& a) {
         actions::MoveAction action;
         if (!a.ints.empty()) {
           action = actions::MoveAction(
               boost::make_shared<jni::probe::ProbeMoveAction>(static_cast<std::int32_t>(a.i(0))));
         }
         return Marshal<actions::MoveAction>::to_jni(env, action);
       }},
  };
  return table;
}

const std::map<std::string, FromJava>& fromJavaTable() {
  using namespace nubo;
  static const std::map<std::string, FromJava> table = {
      {"string", [](JNIEnv* env, jobject o) { return Marshal<std::string>::from_jni(env, o); }},
      {"Line",
       [](JNIEnv* env, jobject o) {
         const core::Line l = Marshal<core::Line>::from_jni(env, o);
         return format("%d:", l.id()) + real(l.startP().x()) + "," + real(l.startP().y()) + "->" +
                real(l.endP().x()) + "," + real(l.endP().y());
       }},
      {"Location",
       [](JNIEnv* env, jobject o) { return describe(Marshal<core::Location>::from_jni(env, o)); }},
      {"Pose",
       [](JNIEnv* env, jobject o) {
         const core::Pose p = Marshal<core::Pose>::from_jni(env, o);
         return describe(p.location()) + ";" + real(p.yaw()) + "," + real(p.pitch()) + "," +
                real(p.roll());
       }},
      {"RectF",
       [](JNIEnv* env, jobject o) {
         const system::marshal::JniRectangle r =
             Marshal<system::marshal::JniRectangle>::from_jni(env, o);
         return real(r.x()) + "," + real(r.y()) + "," + real(r.width()) + "," + real(r.height());
       }},
      {"PointF",
       [](JNIEnv* env, jobject o) {
         const system::marshal::JniVector2f v =
             Marshal<system::marshal::JniVector2f>::from_jni(env, o);
         return real(v[0]) + "," + real(v[1]);
       }},
      {"Size",
       [](JNIEnv* env, jobject o) {
         const system::marshal::JniVector2i v =
             Marshal<system::marshal::JniVector2i>::from_jni(env, o);
         return format("%d,%d", v[0], v[1]);
       }},
      {"ImpactSensorValue",
       [](JNIEnv* env, jobject o) {
         const features::impact_sensor::ImpactSensorValue v =
             Marshal<features::impact_sensor::ImpactSensorValue>::from_jni(env, o);
         return format("%u,", v.time) + real(v.value);
       }},
      {"PointPDF",
       [](JNIEnv* env, jobject o) {
         return describe(Marshal<features::location_provider::PointPDF>::from_jni(env, o));
       }},
      {"PointsMap",
       [](JNIEnv* env, jobject o) {
         features::location_provider::PointsMap m =
             Marshal<features::location_provider::PointsMap>::from_jni(env, o);
         std::vector<features::location_provider::PointPDF> points;
         for (unsigned int k = 0; k < m.size(); ++k) points.push_back(m[k]);
         return format("%llu;", m.getMapTimestamp()) +
                describeList(points, [](const features::location_provider::PointPDF& p) {
                  return describe(p);
                });
       }},
      {"MoveOptions",
       [](JNIEnv* env, jobject o) {
         const features::motion_planner::MoveOptions m =
             Marshal<features::motion_planner::MoveOptions>::from_jni(env, o);
         return format("flags=0x%02x;speed=", m.flags) +
                (m.speed_ratio ? real(*m.speed_ratio) : "none");
       }},
      {"RecoverLocalizationOptions",
       [](JNIEnv* env, jobject o) {
         const features::motion_planner::RecoverLocalizationOptions r =
             Marshal<features::motion_planner::RecoverLocalizationOptions>::from_jni(env, o);
         return std::string("time=") +
                (r.max_recover_time ? format("%d", *r.max_recover_time) : "none") + ";movement=" +
                (r.recover_movement_type ? format("%d", static_cast<int>(*r.recover_movement_type))
                                         : "none");
       }},
      {"DepthCameraFrame",
       [](JNIEnv* env, jobject o) {
         const message::depth_camera::DepthCameraFrame f =
             Marshal<message::depth_camera::DepthCameraFrame>::from_jni(env, o);
         return real(f.minValidDistance) + "," + real(f.maxValidDistance) + "," +
                real(f.minFovPitch) + "," + real(f.maxFovPitch) + "," + real(f.minFovYaw) + "," +
                real(f.maxFovYaw) + format(";%d,%d;", f.cols, f.rows) +
                describeList(f.data, [](float v) { return real(v); });
       }},
      {"CorvcoreShutdownParam",
       [](JNIEnv* env, jobject o) {
         return format(
             "%u",
             Marshal<core::CorvcoreShutdownParam>::from_jni(env, o).restartTimeIntervalMinute());
       }},
      {"OperationAuditLog",
       [](JNIEnv* env, jobject o) {
         const features::system_resource::OperationAuditLog l =
             Marshal<features::system_resource::OperationAuditLog>::from_jni(env, o);
         return format("%" PRId64 ";", static_cast<std::int64_t>(l.timestamp)) + l.peer_ip +
                format(";%d;", static_cast<int>(l.level)) + l.source + ";" + l.content + ";" +
                l.timestampstr;
       }},
      {"MoveDirection", enumFromJava<core::ACTION_DIRECTION>},
      {"MapType", enumFromJava<features::location_provider::MapType>},
      {"MapKind", enumFromJava<features::location_provider::MapKind>},
      {"RestartMode", enumFromJava<features::system_resource::RestartMode>},
      {"ImpactSensorType", enumFromJava<features::impact_sensor::ImpactSensorType>},
      {"SensorType", enumFromJava<core::SensorType>},
      {"OperationAuditLevel", enumFromJava<features::system_resource::OperationAuditLevel>},
      {"RecoverLocalizationMovement",
       [](JNIEnv* env, jobject o) {
         typedef boost::optional<features::motion_planner::RecoverLocalizationMovement> M;
         const M m = Marshal<M>::from_jni(env, o);
         return m ? format("%d", static_cast<int>(*m)) : std::string("none");
       }},
      {"Boolean",
       [](JNIEnv* env, jobject o) {
         const boost::optional<bool> b = Marshal<boost::optional<bool> >::from_jni(env, o);
         return b ? std::string(*b ? "true" : "false") : std::string("none");
       }},
      {"Integer",
       [](JNIEnv* env, jobject o) {
         const boost::optional<int> v = Marshal<boost::optional<int> >::from_jni(env, o);
         return v ? format("%d", *v) : std::string("none");
       }},
      {"Double",
       [](JNIEnv* env, jobject o) {
         const boost::optional<double> v = Marshal<boost::optional<double> >::from_jni(env, o);
         return v ? real(*v) : std::string("none");
       }},
      {"FloatList",
       [](JNIEnv* env, jobject o) {
         return describeList(Marshal<std::vector<float> >::from_jni(env, o),
                             [](float v) { return real(v); });
       }},
      {"StringList",
       [](JNIEnv* env, jobject o) {
         return describeList(Marshal<std::vector<std::string> >::from_jni(env, o),
                             [](const std::string& s) { return s; });
       }},
      {"MoveAction",
       [](JNIEnv* env, jobject o) {
         actions::MoveAction a = Marshal<actions::MoveAction>::from_jni(env, o);
         if (!a.getImpl()) return std::string("empty");
         return format("id=%d;shares=%ld", a.getActionId(), a.getImpl().use_count());
       }},
  };
  return table;
}

Args readArgs(JNIEnv* env, jlongArray ints, jdoubleArray reals, jobjectArray texts) {
  Args a;
  if (ints != nullptr) {
    a.ints.resize(static_cast<std::size_t>(env->GetArrayLength(ints)));
    if (!a.ints.empty())
      env->GetLongArrayRegion(ints, 0, static_cast<jsize>(a.ints.size()), a.ints.data());
  }
  if (reals != nullptr) {
    a.reals.resize(static_cast<std::size_t>(env->GetArrayLength(reals)));
    if (!a.reals.empty())
      env->GetDoubleArrayRegion(reals, 0, static_cast<jsize>(a.reals.size()), a.reals.data());
  }
  nubo::jni::throwIfExceptionPending(env);
  if (texts != nullptr) {
    const jsize n = env->GetArrayLength(texts);
    for (jsize k = 0; k < n; ++k) {
      nubo::jni::LocalRef<jobject> t =
          nubo::jni::adoptLocal(env, env->GetObjectArrayElement(texts, k));
      nubo::jni::throwIfExceptionPending(env);
      a.texts.push_back(nubo::jni::readJavaString(env, static_cast<jstring>(t.get())));
    }
  }
  return a;
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL Java_nbsdk_probe_JniProbe_toJava(JNIEnv* env, jclass,
                                                                      jstring type, jlongArray ints,
                                                                      jdoubleArray reals,
                                                                      jobjectArray texts) {
  return nubo::jni::runNative<jobject>(env, nullptr, [&]() -> jobject {
    const std::string name = nubo::jni::readJavaString(env, type);
    const auto entry = toJavaTable().find(name);
    if (entry == toJavaTable().end())
      throw std::logic_error("no probe conversion to Java for " + name);
    return entry->second(env, readArgs(env, ints, reals, texts));
  });
}

extern "C" JNIEXPORT jstring JNICALL Java_nbsdk_probe_JniProbe_fromJava(JNIEnv* env, jclass,
                                                                        jstring type,
                                                                        jobject value) {
  return nubo::jni::runNative<jstring>(env, nullptr, [&]() -> jstring {
    const std::string name = nubo::jni::readJavaString(env, type);
    const auto entry = fromJavaTable().find(name);
    if (entry == fromJavaTable().end())
      throw std::logic_error("no probe conversion from Java for " + name);
    const std::string description = entry->second(env, value);
    return nubo::jni::newJavaString(env, description);
  });
}

// static int liveProbeActions(): probe actions not yet destroyed.
extern "C" JNIEXPORT jint JNICALL Java_nbsdk_probe_JniProbe_liveProbeActions(JNIEnv*, jclass) {
  return nubo::jni::probe::g_liveActions.load();
}
