/*
 * Lets decoding tests compare a decoded value with an expected one through a single name, same,
 * and build the expected one in a line or two. Overload resolution picks the comparison by static
 * type: the types listed here go member by member, vectors element by element, and the rest
 * through their own ==. A comparison that calls same on its parts relies on the overloads for
 * those parts being declared above it, because a later one in this namespace would not be found
 * and the == fallback would be tried instead. Nothing here keeps state, so calls may come in any
 * order.
 */
#ifndef NUBO_ROBOTPLATFORMS_TEST_DECODED_VALUES_H
#define NUBO_ROBOTPLATFORMS_TEST_DECODED_VALUES_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <Eigen/Core>
#include <boost/optional.hpp>

#include "core/action_status.h"
#include "core/line.h"
#include "core/location.h"
#include "core/pose.h"
#include "core/rectangle.h"
#include "features/impact_sensor/impact_sensor_types.h"
#include "features/impact_sensor/sensor_mask.h"
#include "features/location_provider/aux_localization.h"
#include "features/location_provider/bitmap_map.h"
#include "features/location_provider/map.h"
#include "features/location_provider/point_pdf.h"
#include "features/location_provider/points_map.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/region.h"
#include "features/motion_planner/remote_path_finder.h"
#include "features/platform_objects.h"
#include "features/system_resource/base_health_info.h"
#include "features/system_resource/device_info.h"
#include "features/system_resource/laser_scan.h"
#include "features/system_resource/network_status.h"
#include "features/system_resource/operation_audit_log.h"
#include "features/system_resource/power_status.h"
#include "nubo/robot_platforms/agent/scheduled_task.h"

// Exact comparisons and builders of the values that the response decoders of
// both transports deliver, for the decoding tables.
namespace nubo { namespace testing { namespace decoded {

using nubo::core::Line;
using nubo::core::Location;
using nubo::core::Pose;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;

// The Eigen argument is a column of two floats, so rectangles are compared in single precision.
// The short name keeps the overload below readable.
typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

// Value comparisons for the result types; exact, as the decoders copy values.
template <class T>
inline bool same(const T& a, const T& b) {
  // Fallback for numbers, strings and other types that bring their own ==. An exact template match
  // beats a conversion to a base class, so an argument whose static type is derived from a type
  // with an overload lands here and not in that overload. Floating-point rules apply: 0.0 equals
  // -0.0, and NaN differs from itself.
  return a == b;
}

inline bool same(const Rectangle& a, const Rectangle& b) {
  return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

inline bool same(const nubo::core::Point& a, const nubo::core::Point& b) {
  return a.x() == b.x() && a.y() == b.y();
}

// Direction counts: a line from (0,0) to (1,0) is not the same as one from (1,0) to (0,0), even
// with equal ids.
inline bool same(const Line& a, const Line& b) {
  return a.startP().x() == b.startP().x() && a.startP().y() == b.startP().y() &&
         a.endP().x() == b.endP().x() && a.endP().y() == b.endP().y() && a.id() == b.id();
}

inline bool same(const mp::Path& a, const mp::Path& b) { return a.getPoints() == b.getPoints(); }

// The path goes through the overload above, which compares its points. It is compared whatever the
// result type is, so an expected failure must also carry the path that the decoder leaves.
inline bool same(const mp::RemotePathFinderResult& a, const mp::RemotePathFinderResult& b) {
  return same(a.path, b.path) && a.result_type == b.result_type;
}

inline bool same(const lp::AuxLocalizationStatus& a, const lp::AuxLocalizationStatus& b) {
  return a.source == b.source && a.enableMapUpdate == b.enableMapUpdate &&
         a.isSupported == b.isSupported && a.secondsSinceLastReport == b.secondsSinceLastReport;
}

inline bool same(const nubo::features::Region& a, const nubo::features::Region& b) {
  return a.id == b.id && a.label == b.label && a.points == b.points && a.rad == b.rad &&
         a.type == b.type && a.number == b.number;
}

// Tags are compared in order, so {"a","b"} and {"b","a"} differ. The error probability gets no
// tolerance either.
inline bool same(const lp::PointPDF& a, const lp::PointPDF& b) {
  return a.id == b.id && a.location == b.location &&
         a.circularErrorProbability == b.circularErrorProbability && a.tags == b.tags;
}

// Maps: both empty, or the same kind with the same content.
inline bool same(const lp::Map& a, const lp::Map& b) {
  // Has to come first, because the calls below ask the map for its content. When one side is
  // empty, the result is true just if the other is empty too.
  if (!a.getImpl() || !b.getImpl()) return !a.getImpl() && !b.getImpl();
  if (a.getMapType() != b.getMapType() || a.getMapTimestamp() != b.getMapTimestamp()) return false;
  // The kinds were found equal above, so testing the kind of one map is enough to cast both.
  if (a.getMapType() == lp::MapTypePoints) {
    const lp::PointsMap pa = lp::detail::map_caster<lp::PointsMap>::cast(a);
    const lp::PointsMap pb = lp::detail::map_caster<lp::PointsMap>::cast(b);
    if (pa.size() != pb.size()) return false;
    // Points are matched by index, so the same points in another order make a different map. Two
    // point maps without points pass here once their timestamps agree.
    for (unsigned int i = 0; i < pa.size(); ++i) {
      if (!same(pa[i], pb[i])) return false;
    }
    return true;
  }
  // Reached for each kind other than points. Placement, size, resolution and cell data must all
  // agree exactly.
  return a.getMapPosition() == b.getMapPosition() && a.getMapDimension() == b.getMapDimension() &&
         a.getMapResolution() == b.getMapResolution() && a.getMapData() == b.getMapData();
}

inline bool same(const po::MoveActionInfo& a, const po::MoveActionInfo& b) {
  return a.timestamp == b.timestamp && a.id == b.id && a.action_name == b.action_name &&
         a.action_type == b.action_type;
}

inline bool same(const po::SystemResourceInfo& a, const po::SystemResourceInfo& b) {
  return a.battery_percentage == b.battery_percentage &&
         a.board_temperature == b.board_temperature && a.is_charging == b.is_charging &&
         a.dcin_connected == b.dcin_connected && a.on_dock == b.on_dock;
}

inline bool same(const po::CorvantaTavVersionInfo& a, const po::CorvantaTavVersionInfo& b) {
  return a.timestamp == b.timestamp && a.tav_version == b.tav_version;
}

inline bool same(const po::ScheduledTask& a, const po::ScheduledTask& b) {
  return a.id == b.id && a.hour == b.hour && a.minute == b.minute && a.year == b.year &&
         a.month == b.month && a.day == b.day && a.maxWorkMinute == b.maxWorkMinute &&
         a.enabled == b.enabled && a.repeat == b.repeat && a.task == b.task;
}

inline bool same(const po::UpdateInfo& a, const po::UpdateInfo& b) {
  return a.current_version == b.current_version && a.new_version == b.new_version &&
         a.new_version_change_log == b.new_version_change_log &&
         a.new_version_release_date == b.new_version_release_date;
}

inline bool same(const po::UpdateProgress& a, const po::UpdateProgress& b) {
  return a.current_step == b.current_step && a.total_steps == b.total_steps &&
         a.current_step_name == b.current_step_name &&
         a.current_step_progress == b.current_step_progress && a.status == b.status;
}

inline bool same(const ro::ResponseUserDefinedObject& a, const ro::ResponseUserDefinedObject& b) {
  return a.payload == b.payload && a.result == b.result;
}

inline bool same(const is::ImpactSensorValue& a, const is::ImpactSensorValue& b) {
  return a.time == b.time && a.value == b.value;
}

inline bool same(const is::ImpactSensorInfo& a, const is::ImpactSensorInfo& b) {
  return a.id == b.id && a.pose == b.pose && a.type == b.type &&
         a.coreSensorType == b.coreSensorType && a.refreshFreq == b.refreshFreq;
}

inline bool same(const std::map<int, is::ImpactSensorValue>& a,
                 const std::map<int, is::ImpactSensorValue>& b) {
  if (a.size() != b.size()) return false;
  // The size check above keeps j valid while i runs to its end. Both maps iterate in ascending key
  // order, so equal maps line up pair by pair: keys {1,2} against {1,3} fail at the second step.
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    if (i->first != j->first || !same(i->second, j->second)) return false;
  }
  return true;
}

inline bool same(const nubo::core::DisabledSensorMaskData& a,
                 const nubo::core::DisabledSensorMaskData& b) {
  return a.id == b.id && a.isAlways == b.isAlways;
}

inline bool same(const nubo::core::SensorBriefInfo& a, const nubo::core::SensorBriefInfo& b) {
  return a.id == b.id && a.type == b.type && a.isEnabled == b.isEnabled &&
         a.maskPermanencyType == b.maskPermanencyType;
}

// The numeric timestamp and its text form are compared separately, so an expected entry must set
// both as the decoder delivers them.
inline bool same(const sr::OperationAuditLog& a, const sr::OperationAuditLog& b) {
  return a.timestamp == b.timestamp && a.peer_ip == b.peer_ip && a.level == b.level &&
         a.source == b.source && a.content == b.content && a.timestampstr == b.timestampstr;
}

inline bool same(const sr::PowerStatus& a, const sr::PowerStatus& b) {
  return a.isDCConnected == b.isDCConnected && a.dockingStatus == b.dockingStatus &&
         a.isCharging == b.isCharging && a.batteryPercentage == b.batteryPercentage &&
         a.sleepMode == b.sleepMode && a.powerStage == b.powerStage;
}

inline bool same(const sr::DeviceInfo& a, const sr::DeviceInfo& b) {
  return a.deviceID() == b.deviceID() && a.modelID() == b.modelID() &&
         a.modelName() == b.modelName() && a.manufacturerID() == b.manufacturerID() &&
         a.manufacturerName() == b.manufacturerName() &&
         a.hardwareVersion() == b.hardwareVersion() && a.softwareVersion() == b.softwareVersion();
}

inline bool same(const sr::NetworkStatus& a, const sr::NetworkStatus& b) {
  return a.options == b.options;
}

// The flags and the error count; the optional condition flags are the form's
// own business.
inline bool same(const sr::BaseHealthInfo& a, const sr::BaseHealthInfo& b) {
  // Error contents are not looked at: with equal flags, two reports holding one error each are the
  // same even if those errors differ.
  return a.hasWarning == b.hasWarning && a.hasError == b.hasError && a.hasFatal == b.hasFatal &&
         a.baseError.size() == b.baseError.size();
}

inline bool same(const sr::LaserScan& a, const sr::LaserScan& b) {
  const std::vector<nubo::core::LaserPoint>& pa = a.getLaserPoints();
  const std::vector<nubo::core::LaserPoint>& pb = b.getLaserPoints();
  // Equal sizes keep the index valid for both vectors in the loop, and equal pose flags let the
  // final return test the flag of one scan for both.
  if (pa.size() != pb.size() || a.getHasPose() != b.getHasPose()) return false;
  for (std::size_t i = 0; i < pa.size(); ++i) {
    if (pa[i].distance() != pb[i].distance() || pa[i].angle() != pb[i].angle() ||
        pa[i].valid() != pb[i].valid()) {
      return false;
    }
  }
  // Poses count just when the scans have one. Without it, whatever the two pose members hold is
  // ignored.
  return !a.getHasPose() || a.getLaserPointsPose() == b.getLaserPointsPose();
}

// More specialised than the fallback, so vectors come here, and nested vectors recurse. This lets
// elements without an == of their own be compared through their overload. Order matters, and two
// empty vectors are the same.
template <class E>
inline bool same(const std::vector<E>& a, const std::vector<E>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i], b[i])) return false;
  }
  return true;
}

// The angles come in the order yaw, pitch, roll. All six arguments are doubles, so swapping two of
// them still compiles.
inline Pose pose(double x, double y, double z, double yaw, double pitch, double roll) {
  Pose p;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.yaw() = yaw;
  p.pitch() = pitch;
  p.roll() = roll;
  return p;
}

// Fills the id and label and leaves the rest as a new Region has it. The comparison above also
// checks points, rad, type and number, so set those on the result when a response carries them.
inline nubo::features::Region region(unsigned int id, const std::string& label) {
  nubo::features::Region r;
  r.id = id;
  r.label = label;
  return r;
}

// The third coordinate is fixed at 0. cep is a float, so a literal such as 0.1 is rounded to
// single precision before it is stored.
inline lp::PointPDF pointPdf(unsigned int id, double x, double y, float cep,
                             const std::vector<std::string>& tags) {
  lp::PointPDF point;
  point.id = id;
  point.location = Location(x, y, 0);
  point.circularErrorProbability = cep;
  point.tags = tags;
  return point;
}

// Returned as the general map type, which is what the map overload of same takes. The timestamp
// comes last here but first in pointsMap.
inline lp::Map bitmapMap(float x, float y, int width, int height, float resolution,
                         const std::vector<unsigned char>& cells, unsigned long long timestamp) {
  lp::BitmapMap map = lp::BitmapMap::createMap();
  map.setMapData(x, y, width, height, resolution, cells, timestamp);
  return map;
}

inline lp::Map pointsMap(unsigned long long timestamp, const std::vector<lp::PointPDF>& points) {
  lp::PointsMap map = lp::PointsMap::createMap(timestamp);
  // Resizing comes before the loop because the points are assigned by index into slots that must
  // already exist.
  map.resize(static_cast<unsigned int>(points.size()));
  for (unsigned int i = 0; i < points.size(); ++i) map[i] = points[i];
  return map;
}

inline lp::AuxLocalizationStatus auxStatus(int source, bool mapUpdate, bool supported,
                                           int seconds) {
  lp::AuxLocalizationStatus status;
  // The cast takes the number as given, with no range check here, so a table can also ask for a
  // source value that has no name.
  status.source = lp::AuxLocalizationSource(source);
  status.enableMapUpdate = mapUpdate;
  status.isSupported = supported;
  status.secondsSinceLastReport = seconds;
  return status;
}

// Builds a value in a single expression, for use inside a table row. T cannot be deduced from a
// lambda, so callers name it, as in with<T>([](T& v) { ... }). The value is default-initialised:
// members that T's own initialisation leaves unset have to be written by fill before they are
// compared. An empty fill throws std::bad_function_call.
template <class T>
inline T with(std::function<void(T&)> fill) {
  T value;
  fill(value);
  return value;
}

}}}  // namespace nubo::testing::decoded

#endif
