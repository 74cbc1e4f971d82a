#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "features/diagnosis_info_json.h"
#include "json_form_cases.h"

namespace nt = nubo::testing;
using nt::parseJson;
using nt::ReadError;
using nubo::core::DiagnosisInfoDepthCameraScan;
using nubo::core::DiagnosisInfoDepthCamScanData;
using nubo::core::DiagnosisInfoInternalSystemEvent;
using nubo::core::DiagnosisInfoLidarScan;
using nubo::core::DiagnosisInfoScanData;
using nubo::core::DiagnosisInfoSensor;
using nubo::core::Location;
using nubo::core::Pose;
using nubo::core::Rotation;

namespace nubo { namespace testing {

template <>
struct ValueEq<DiagnosisInfoScanData> {
  static bool equal(const DiagnosisInfoScanData& a, const DiagnosisInfoScanData& b) {
    return a.dist == b.dist && a.angle == b.angle;
  }
};
template <>
struct ValueEq<DiagnosisInfoDepthCamScanData> {
  static bool equal(const DiagnosisInfoDepthCamScanData& a,
                    const DiagnosisInfoDepthCamScanData& b) {
    return a.dist == b.dist && a.angle == b.angle && a.height == b.height &&
           a.safe_distance == b.safe_distance;
  }
};
template <class Scan>
bool sameScan(const Scan& a, const Scan& b) {
  typedef typename decltype(a.scan)::value_type Sample;
  if (!(a.pose == b.pose) || a.scan.size() != b.scan.size()) return false;
  for (size_t i = 0; i < a.scan.size(); ++i)
    if (!ValueEq<Sample>::equal(a.scan[i], b.scan[i])) return false;
  return true;
}
template <>
struct ValueEq<DiagnosisInfoLidarScan> {
  static bool equal(const DiagnosisInfoLidarScan& a, const DiagnosisInfoLidarScan& b) {
    return sameScan(a, b);
  }
};
template <>
struct ValueEq<DiagnosisInfoDepthCameraScan> {
  static bool equal(const DiagnosisInfoDepthCameraScan& a, const DiagnosisInfoDepthCameraScan& b) {
    return sameScan(a, b);
  }
};
template <>
struct ValueEq<DiagnosisInfoSensor> {
  static bool equal(const DiagnosisInfoSensor& a, const DiagnosisInfoSensor& b) {
    return a.sensor_id == b.sensor_id && a.sensor_type == b.sensor_type && a.pose == b.pose &&
           a.dist == b.dist && a.valid == b.valid;
  }
};
template <>
struct ValueEq<DiagnosisInfoInternalSystemEvent> {
  static bool equal(const DiagnosisInfoInternalSystemEvent& a,
                    const DiagnosisInfoInternalSystemEvent& b) {
    return a.internalSystemEvent == b.internalSystemEvent;
  }
};

}}  // namespace nubo::testing

namespace {

const Pose kPose(Location(1.5, -2, 0.25), Rotation(3, 0, -1));
const char* const kPoseJson =
    R"({"x": 1.5, "y": -2.0, "z": 0.25, "yaw": 3.0, "pitch": 0.0, "roll": -1.0})";
const char* const kZeroPoseJson =
    R"({"x": 0.0, "y": 0.0, "z": 0.0, "yaw": 0.0, "pitch": 0.0, "roll": 0.0})";

std::string withPose(const std::string& head, const char* pose) {
  return "{" + head + R"("pose": )" + pose + "}";
}

DiagnosisInfoLidarScan lidarScan(std::vector<DiagnosisInfoScanData> samples, const Pose& pose) {
  DiagnosisInfoLidarScan scan;
  scan.scan = std::move(samples);
  scan.pose = pose;
  return scan;
}

DiagnosisInfoDepthCameraScan depthScan(std::vector<DiagnosisInfoDepthCamScanData> samples,
                                       const Pose& pose) {
  DiagnosisInfoDepthCameraScan scan;
  scan.scan = std::move(samples);
  scan.pose = pose;
  return scan;
}

DiagnosisInfoSensor sensor(unsigned int id, const std::string& type, const Pose& pose, float dist,
                           bool valid) {
  DiagnosisInfoSensor s;
  s.sensor_id = id;
  s.sensor_type = type;
  s.pose = pose;
  s.dist = dist;
  s.valid = valid;
  return s;
}

// The id is written as an unsigned JSON integer, which a parsed small number is not.
Json::Value sensorJson(unsigned int id, const std::string& rest) {
  Json::Value v = parseJson(rest);
  v["sensor_id"] = id;
  return v;
}

}  // namespace

TEST(DiagnosisInfoJsonTest, Writers) {
  nt::runWriteCases({
      nt::writes("lidar sample", DiagnosisInfoScanData(2.5f, -0.75f),
                 parseJson(R"({"dist": 2.5, "angle": -0.75})")),
      nt::writes("depth sample", DiagnosisInfoDepthCamScanData(1, 0.5f, -2, 0.375f),
                 parseJson(R"({"dist": 1.0, "angle": 0.5, "height": -2.0,
                               "safe_distance": 0.375})")),
      nt::writes("lidar scan without samples", lidarScan({}, kPose),
                 parseJson(withPose(R"("scan": [], )", kPoseJson))),
      nt::writes("lidar scan in order",
                 lidarScan({DiagnosisInfoScanData(1, 2), DiagnosisInfoScanData(3, 4)}, Pose()),
                 parseJson(withPose(R"("scan": [{"dist": 1.0, "angle": 2.0},
                                                {"dist": 3.0, "angle": 4.0}], )",
                                    kZeroPoseJson))),
      nt::writes("depth scan without samples", depthScan({}, Pose()),
                 parseJson(withPose(R"("scan": [], )", kZeroPoseJson))),
      nt::writes("depth scan", depthScan({DiagnosisInfoDepthCamScanData(1, 2, 3, 4)}, kPose),
                 parseJson(withPose(R"("scan": [{"dist": 1.0, "angle": 2.0, "height": 3.0,
                                                 "safe_distance": 4.0}], )",
                                    kPoseJson))),
      nt::writes("sensor", sensor(3000000000u, "tof", kPose, 0.5f, true),
                 sensorJson(3000000000u, withPose(R"("sensor_type": "tof", "dist": 0.5,
                                                     "valid": true, )",
                                                  kPoseJson))),
      nt::writes("small sensor id is still unsigned", sensor(4, "", Pose(), 0, false),
                 sensorJson(4, withPose(R"("sensor_type": "", "dist": 0.0, "valid": false, )",
                                        kZeroPoseJson))),
      nt::writes("internal system event", DiagnosisInfoInternalSystemEvent(-17),
                 parseJson(R"({"internalSystemEvent": -17})")),
  });
}

TEST(DiagnosisInfoJsonTest, Readers) {
  nt::runReadCases({
      nt::reads("lidar sample", parseJson(R"({"dist": 2.5, "angle": -0.75})"),
                DiagnosisInfoScanData(2.5f, -0.75f)),
      nt::reads("lidar sample from nothing", parseJson("{}"), DiagnosisInfoScanData()),
      nt::reads("depth sample narrowed to float",
                parseJson(R"({"dist": 0.1, "angle": 1, "height": true, "safe_distance": 0.1})"),
                DiagnosisInfoDepthCamScanData(0.1f, 1, 1, 0.1f)),
      nt::readFails<DiagnosisInfoDepthCamScanData>(
          "depth sample height a string", parseJson(R"({"height": "1"})"), ReadError::Library),
      nt::reads("lidar scan without \"scan\"", parseJson(withPose("", kPoseJson)),
                lidarScan({}, kPose)),
      nt::reads("lidar scan without pose", parseJson(R"({"scan": [{"dist": 1}, {"angle": 2}]})"),
                lidarScan({DiagnosisInfoScanData(1, 0), DiagnosisInfoScanData(0, 2)}, Pose())),
      nt::readFails<DiagnosisInfoLidarScan>("lidar scan samples in an object",
                                            parseJson(R"({"scan": {"a": {"dist": 1}}})"),
                                            ReadError::Library),
      nt::readFails<DiagnosisInfoLidarScan>("lidar sample a number", parseJson(R"({"scan": [1]})"),
                                            ReadError::Library),
      nt::reads("depth scan",
                parseJson(withPose(R"("scan": [{"dist": 1, "angle": 2, "height": 3,
                                                "safe_distance": 4}], )",
                                   kPoseJson)),
                depthScan({DiagnosisInfoDepthCamScanData(1, 2, 3, 4)}, kPose)),
      nt::reads("depth scan from nothing", parseJson("{}"), depthScan({}, Pose())),
      nt::reads("sensor",
                parseJson(withPose(R"("sensor_id": 3000000000, "sensor_type": "tof",
                                                "dist": 0.5, "valid": true, )",
                                   kPoseJson)),
                sensor(3000000000u, "tof", kPose, 0.5f, true)),
      nt::reads("sensor from nothing", parseJson("{}"), DiagnosisInfoSensor()),
      nt::reads("sensor valid from a string", parseJson(R"({"valid": "no"})"),
                sensor(0, "", Pose(), 0, true)),
      nt::readFails<DiagnosisInfoSensor>("sensor negative id", parseJson(R"({"sensor_id": -1})"),
                                         ReadError::Library),
      nt::readFails<DiagnosisInfoSensor>("sensor type a number", parseJson(R"({"sensor_type": 5})"),
                                         ReadError::Library),
      nt::reads("internal system event", parseJson(R"({"internalSystemEvent": -17})"),
                DiagnosisInfoInternalSystemEvent(-17)),
      nt::reads("internal system event from nothing", parseJson("{}"),
                DiagnosisInfoInternalSystemEvent(0)),
  });
}

TEST(DiagnosisInfoJsonTest, RoundTrips) {
  nt::runRoundTrips({
      nt::roundTrip("lidar sample", DiagnosisInfoScanData(0.1f, -3.1415927f)),
      nt::roundTrip("depth sample", DiagnosisInfoDepthCamScanData(0.1f, 0.2f, 1e-30f, 0.1f)),
      nt::roundTrip(
          "lidar scan",
          lidarScan({DiagnosisInfoScanData(0.3f, 1), DiagnosisInfoScanData(7, 0.7f)}, kPose)),
      nt::roundTrip("empty lidar scan", lidarScan({}, Pose())),
      nt::roundTrip("depth scan", depthScan({DiagnosisInfoDepthCamScanData(1, 2, 3, 0.1f)}, kPose)),
      nt::roundTrip("sensor", sensor(12, "ultrasonic \"front\"", kPose, 0.33f, true)),
      nt::roundTrip("internal system event", DiagnosisInfoInternalSystemEvent(2147483647)),
  });
}
