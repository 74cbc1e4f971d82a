// The JSON form readers of every value that crosses a wire protocol. The
// first input byte chooses the form (its index in kForms, modulo the number
// of forms); the rest is JSON text, parsed as the controller connection
// parses replies.
//
// Properties:
// - the service envelope of the controller's services is accepted, refused
//   with its error's message or refused as parse invalid exactly as its
//   members say;
// - the depth cameras of a robot configuration read exactly when the
//   document has the configuration's frame, and a failed read changes
//   nothing;
// - a reader fails only in the documented ways: std::runtime_error (the
//   conversion layer, a form's own texts), std::invalid_argument "value" (or
//   the subscription quality's own text), boost::bad_lexical_cast (64-bit
//   numbers as text); nothing else escapes;
// - where the form also writes: decode then encode is stable, i.e. the value
//   read from the writer's output of a decoded value is written the same
//   again (a form may drop or normalise what it reads once, never twice).
//
// New forms are added at the end of kForms, so that the first byte of the
// corpus entries keeps naming the same form.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "core/core_json.h"
#include "core/exceptions.h"
#include "features/diagnosis_info_json.h"
#include "features/map_json.h"
#include "features/motion_json.h"
#include "features/platform_objects_json.h"
#include "features/system_resource_json.h"
#include "fuzz_support.h"
#include "json_support.h"
#include "nubo/robot_platforms/customer_log_message.h"
#include "nubo/robot_platforms/depth_camera_configuration.h"
#include "nubo/robot_platforms/service_envelope.h"
#include "system/diagnosis/diagnosis_log_data_json.h"
#include "system/diagnosis/diagnosis_message_json.h"
#include "system/message/message_forms.h"
#include "system/message/message_seq_num_range.h"
#include "system/message/subscription_options.h"
#include "system/serialization/json/eigen_forms.h"
#include "system/serialization/json/json_helpers.h"
#include "system/util/log_data.h"

namespace {

namespace json = nubo::system::serialization::json;
namespace core = nubo::core;
namespace lp = nubo::features::location_provider;
namespace mp = nubo::features::motion_planner;
namespace sr = nubo::features::system_resource;
namespace is = nubo::features::impact_sensor;
namespace po = nubo::robot_platforms::detail::objects;
namespace ro = nubo::robot_platforms::objects;
namespace dm = nubo::system::util::diagnosis_message;
namespace msg = nubo::message;
namespace clm = nubo::robot_platforms::customer_log_message;

typedef core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

// Whether the exception being handled is one that the forms document.
bool documentedFailure(std::string& description) {
  description = nbfuzz::describeCurrentException();
  try {
    throw;
  } catch (const boost::bad_lexical_cast&) {
    return true;
  } catch (const std::invalid_argument& e) {
    const std::string text = e.what();
    return text == "value" || text == "Invalid argument for qos";
  } catch (const std::runtime_error&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Reads `input` with the form of T: false after a documented failure.
template <class T>
bool readDocumented(const char* name, const Json::Value& input, boost::optional<T>& value) {
  try {
    value = json::Serializer<T>::deserialize(input);
    return true;
  } catch (...) {
    std::string description;
    if (!documentedFailure(description)) {
      nbfuzz::fail(__FILE__, __LINE__,
                   std::string(name) + ": reading failed with " + description + " for " +
                       nbfuzz::compactText(input));
    }
    return false;
  }
}

template <class T>
Json::Value writeChecked(const char* name, const T& value, const char* what) {
  try {
    return json::Serializer<T>::serialize(value);
  } catch (...) {
    nbfuzz::fail(
        __FILE__, __LINE__,
        std::string(name) + ": writing " + what + " threw " + nbfuzz::describeCurrentException());
  }
}

template <class T>
void readOnly(const char* name, const Json::Value& input) {
  boost::optional<T> value;
  readDocumented<T>(name, input, value);
}

template <class T>
void roundTrip(const char* name, const Json::Value& input) {
  boost::optional<T> first;
  if (!readDocumented<T>(name, input, first)) return;
  const Json::Value written = writeChecked<T>(name, *first, "a decoded value");
  boost::optional<T> second;
  try {
    second = json::Serializer<T>::deserialize(written);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 std::string(name) + ": the writer's output " + nbfuzz::compactText(written) +
                     " does not read: " + nbfuzz::describeCurrentException());
  }
  const Json::Value again = writeChecked<T>(name, *second, "a value read back");
  FUZZ_CHECK(nbfuzz::sameJson(written, again),
             std::string(name) + ": decoded " + nbfuzz::compactText(input) + " wrote " +
                 nbfuzz::compactText(written) + ", which reads back and writes " +
                 nbfuzz::compactText(again));
}

// The 64-bit numbers as decimal text.
void uint64Text(const char*, const Json::Value& input) {
  unsigned long long value = 0;
  try {
    value = json::jsonStringValueToUInt64(input);
  } catch (...) {
    std::string description;
    FUZZ_CHECK(documentedFailure(description), "64-bit text: " + description);
    return;
  }
  FUZZ_CHECK(json::jsonStringValueToUInt64(json::uint64ToJsonStringValue(value)) == value,
             "64-bit unsigned text does not read back");
}

void int64Text(const char*, const Json::Value& input) {
  long long value = 0;
  try {
    value = json::jsonStringValueToInt64(input);
  } catch (...) {
    std::string description;
    FUZZ_CHECK(documentedFailure(description), "64-bit text: " + description);
    return;
  }
  FUZZ_CHECK(json::jsonStringValueToInt64(json::int64ToJsonStringValue(value)) == value,
             "64-bit signed text does not read back");
}

// The envelope of the controller's diagnosis and customer-log services:
// success returns, an error envelope throws std::runtime_error with its
// message (what() ends at its first NUL), anything else
// ParseInvalidException.
void serviceEnvelope(const char*, const Json::Value& input) {
  enum Kind { Success, ErrorEnvelope, Bad } kind = Bad;
  std::string message;
  const Json::Value* result = nbfuzz::findMember(input, "result");
  if (result != nullptr && result->isString()) {
    if (result->asString() == "success") {
      kind = Success;
    } else if (result->asString() == "error") {
      const Json::Value* error = nbfuzz::findMember(input, "error");
      const Json::Value* code = error ? nbfuzz::findMember(*error, "code") : nullptr;
      const Json::Value* text = error ? nbfuzz::findMember(*error, "message") : nullptr;
      if (code != nullptr && text != nullptr && code->isString() && text->isString()) {
        kind = ErrorEnvelope;
        message = text->asString();
      }
    }
  }
  try {
    nubo::robot_platforms::detail::checkServiceEnvelope(input);
    FUZZ_CHECK(kind == Success, "service envelope: accepted " + nbfuzz::compactText(input));
  } catch (const nubo::robot_platforms::ParseInvalidException&) {
    FUZZ_CHECK(kind == Bad, "service envelope: parse invalid for " + nbfuzz::compactText(input));
  } catch (const std::runtime_error& e) {
    FUZZ_CHECK(kind == ErrorEnvelope && e.what() == message.substr(0, message.find('\0')),
               "service envelope: an error \"" + std::string(e.what()) + "\" for " +
                   nbfuzz::compactText(input));
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__,
                 "service envelope: threw " + nbfuzz::describeCurrentException());
  }
}

// The depth cameras of the robot configuration document (here the compact
// text of the input): the document's frame decides whether it reads; a
// failure, by result or by a documented exception, leaves the configuration
// untouched; every camera read is a "sensors" entry with its id.
void depthCameraConfiguration(const char*, const Json::Value& input) {
  namespace rp = nubo::robot_platforms::detail;
  const Json::Value* lidar = nbfuzz::findMember(input, "lidar");
  const Json::Value* base = nbfuzz::findMember(input, "base");
  const Json::Value* sensors = base ? nbfuzz::findMember(*base, "sensors") : nullptr;
  const Json::Value* lidarPose = lidar ? nbfuzz::findMember(*lidar, "installation_pose") : nullptr;
  const bool framed = input.isObject() && lidar != nullptr && lidar->isObject() &&
                      base != nullptr && base->isObject() && sensors != nullptr &&
                      sensors->isArray() && (lidarPose == nullptr || lidarPose->isObject());

  rp::DepthCamConfiguration configuration;
  configuration.cameras[-7].inversion = true;  // a value that reading must replace or keep
  configuration.landmarkMode = true;
  bool read = false;
  try {
    read = rp::readDepthCamConfiguration(nbfuzz::compactText(input), configuration);
  } catch (const std::runtime_error&) {
    FUZZ_CHECK(framed, "depth cameras: an unframed document threw");
    FUZZ_CHECK(configuration.cameras.size() == 1 && configuration.cameras.count(-7) == 1 &&
                   configuration.landmarkMode,
               "depth cameras: a failed read changed the configuration");
    return;
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__, "depth cameras: threw " + nbfuzz::describeCurrentException());
  }
  FUZZ_CHECK(read == framed, std::string("depth cameras: the document ") +
                                 (read ? "read without" : "did not read with") +
                                 " its frame: " + nbfuzz::compactText(input));
  if (!read) {
    FUZZ_CHECK(configuration.cameras.size() == 1 && configuration.cameras.count(-7) == 1 &&
                   configuration.landmarkMode,
               "depth cameras: a refused document changed the configuration");
    return;
  }
  std::set<int> ids;
  for (const Json::Value& sensor : *sensors) {
    const Json::Value* id = nbfuzz::findMember(sensor, "id");
    if (id != nullptr && id->isIntegral() && id->isInt()) ids.insert(id->asInt());
    if (id != nullptr && id->isDouble() && id->asDouble() > -2147483649.0 &&
        id->asDouble() < 2147483648.0) {
      ids.insert(static_cast<int>(id->asDouble()));
    }
    if (id != nullptr && id->isBool()) ids.insert(id->asBool() ? 1 : 0);
    if (id != nullptr && id->isNull()) ids.insert(0);
  }
  for (const auto& camera : configuration.cameras) {
    FUZZ_CHECK(ids.count(camera.first) == 1,
               "depth cameras: camera " + std::to_string(camera.first) + " is no sensor entry");
  }
}

struct Form {
  const char* name;
  void (*check)(const char* name, const Json::Value& input);
};

#define NBFUZZ_ROUND_TRIP(...) \
  { #__VA_ARGS__, &roundTrip < __VA_ARGS__> }
#define NBFUZZ_READ_ONLY(...) \
  { #__VA_ARGS__, &readOnly < __VA_ARGS__> }

const Form kForms[] = {
    // Core values.
    NBFUZZ_ROUND_TRIP(core::Pose),
    NBFUZZ_ROUND_TRIP(core::Location),
    NBFUZZ_ROUND_TRIP(std::vector<core::Location>),
    NBFUZZ_ROUND_TRIP(Rectangle),
    NBFUZZ_ROUND_TRIP(core::Line),
    // Written as a bare byte array, read from {"lines": ...}: no round trip.
    NBFUZZ_READ_ONLY(std::vector<core::Line>),
    NBFUZZ_ROUND_TRIP(core::ActionStatus),
    NBFUZZ_ROUND_TRIP(nubo::features::artifact_provider::ArtifactUsage),
    NBFUZZ_ROUND_TRIP(core::CorvcoreShutdownParam),
    NBFUZZ_ROUND_TRIP(core::HomeDesc),
    NBFUZZ_ROUND_TRIP(core::DoorDesc),
    // System resource and sensors.
    NBFUZZ_ROUND_TRIP(sr::SleepMode),
    NBFUZZ_ROUND_TRIP(sr::PowerStage),
    NBFUZZ_ROUND_TRIP(sr::DockingStatus),
    NBFUZZ_ROUND_TRIP(sr::PowerStatus),
    NBFUZZ_ROUND_TRIP(sr::LaserScan),
    NBFUZZ_ROUND_TRIP(sr::DeviceInfo),
    NBFUZZ_ROUND_TRIP(sr::BaseError),
    NBFUZZ_ROUND_TRIP(sr::BaseHealthInfo),
    NBFUZZ_ROUND_TRIP(sr::OperationAuditLog),
    NBFUZZ_ROUND_TRIP(sr::RestartMode),
    NBFUZZ_ROUND_TRIP(sr::CalibrationType),
    NBFUZZ_ROUND_TRIP(sr::NetworkStatus),
    NBFUZZ_ROUND_TRIP(is::ImpactSensorInfo),
    NBFUZZ_ROUND_TRIP(is::ImpactSensorValue),
    NBFUZZ_ROUND_TRIP(std::map<int, is::ImpactSensorValue>),
    NBFUZZ_READ_ONLY(std::vector<is::ImpactSensorValue>),
    NBFUZZ_ROUND_TRIP(core::SensorType),
    NBFUZZ_ROUND_TRIP(core::SensorMaskDataPermanencyType),
    NBFUZZ_ROUND_TRIP(core::DisabledSensorMaskData),
    NBFUZZ_READ_ONLY(std::vector<core::DisabledSensorMaskData>),
    NBFUZZ_ROUND_TRIP(core::SensorMaskCtrlData),
    NBFUZZ_ROUND_TRIP(core::SensorBriefInfo),
    // Motion and location.
    NBFUZZ_ROUND_TRIP(mp::Path),
    NBFUZZ_ROUND_TRIP(mp::RemotePathFinderResult),
    NBFUZZ_ROUND_TRIP(mp::MoveOptions),
    NBFUZZ_ROUND_TRIP(mp::RecoverLocalizationMovement),
    NBFUZZ_ROUND_TRIP(mp::RecoverLocalizationOptions),
    NBFUZZ_ROUND_TRIP(nubo::features::Region),
    NBFUZZ_ROUND_TRIP(lp::AuxLocalizationStatus),
    // Platform objects.
    NBFUZZ_ROUND_TRIP(po::MoveActionInfo),
    NBFUZZ_ROUND_TRIP(po::SystemResourceInfo),
    NBFUZZ_ROUND_TRIP(po::CorvantaTavVersionInfo),
    NBFUZZ_ROUND_TRIP(po::UpdateInfo),
    NBFUZZ_ROUND_TRIP(po::UpdateProgress),
    NBFUZZ_ROUND_TRIP(po::MapPackage),
    NBFUZZ_ROUND_TRIP(nubo::features::InternalEventMessage),
    NBFUZZ_ROUND_TRIP(ro::RequestUserDefinedObject),
    NBFUZZ_ROUND_TRIP(ro::ResponseUserDefinedObject),
    // Maps.
    NBFUZZ_ROUND_TRIP(lp::PointPDF),
    NBFUZZ_ROUND_TRIP(lp::PointsMap),
    NBFUZZ_ROUND_TRIP(lp::BitmapMap),
    NBFUZZ_ROUND_TRIP(lp::Map),
    NBFUZZ_ROUND_TRIP(ro::SparseGridMap2D<unsigned char, 32>),
    NBFUZZ_ROUND_TRIP(ro::EyeshotMapDesc),
    // Diagnosis information records.
    NBFUZZ_ROUND_TRIP(core::DiagnosisInfoScanData),
    NBFUZZ_ROUND_TRIP(core::DiagnosisInfoDepthCamScanData),
    NBFUZZ_ROUND_TRIP(core::DiagnosisInfoLidarScan),
    NBFUZZ_ROUND_TRIP(core::DiagnosisInfoDepthCameraScan),
    NBFUZZ_ROUND_TRIP(core::DiagnosisInfoSensor),
    NBFUZZ_ROUND_TRIP(core::DiagnosisInfoInternalSystemEvent),
    // Framework forms: log records, topic messages, subscriptions.
    NBFUZZ_ROUND_TRIP(nubo::system::util::LogLevel),
    NBFUZZ_ROUND_TRIP(nubo::system::util::LogData),
    NBFUZZ_ROUND_TRIP(boost::shared_ptr<nubo::system::util::LogData>),
    NBFUZZ_ROUND_TRIP(nubo::system::util::diagnosis::LogData),
    NBFUZZ_ROUND_TRIP(msg::base::MotionRequest),
    NBFUZZ_ROUND_TRIP(msg::base::MovementEstimation),
    NBFUZZ_ROUND_TRIP(msg::imu::ImuAllSensorData),
    NBFUZZ_ROUND_TRIP(std::vector<msg::lidar::LidarScanPoint>),
    NBFUZZ_ROUND_TRIP(std::vector<msg::depth_camera::LegacyFlattenDepthCameraScanPoint>),
    NBFUZZ_ROUND_TRIP(std::vector<msg::depth_camera::FlattenDepthCameraScanPoint>),
    NBFUZZ_ROUND_TRIP(msg::depth_camera::FlattenDepthCameraScanPoint),
    NBFUZZ_ROUND_TRIP(msg::SubscriptionQos),
    NBFUZZ_ROUND_TRIP(msg::SubscriptionOptions),
    NBFUZZ_ROUND_TRIP(msg::message_seq_num_range_t),
    NBFUZZ_ROUND_TRIP(Eigen::Vector2i),
    NBFUZZ_ROUND_TRIP(Eigen::Vector3i),
    NBFUZZ_ROUND_TRIP(Eigen::Vector4i),
    NBFUZZ_ROUND_TRIP(Eigen::Vector2f),
    NBFUZZ_ROUND_TRIP(Eigen::Vector3f),
    NBFUZZ_ROUND_TRIP(Eigen::Vector4f),
    NBFUZZ_ROUND_TRIP(std::vector<unsigned char>),
    {"uint64 text", &uint64Text},
    {"int64 text", &int64Text},
    // Diagnosis service records.
    NBFUZZ_ROUND_TRIP(dm::SubscribeRequest),
    NBFUZZ_ROUND_TRIP(dm::SubscribeResponse),
    NBFUZZ_ROUND_TRIP(dm::UnsubscribeReqest),
    NBFUZZ_ROUND_TRIP(dm::ReadRequest),
    NBFUZZ_ROUND_TRIP(dm::ResumableSubscribeRequest),
    NBFUZZ_ROUND_TRIP(dm::ResumableSubscribeResponse),
    NBFUZZ_ROUND_TRIP(dm::ResumableReadRequest),
    NBFUZZ_ROUND_TRIP(dm::ResumableReadResponseInfo),
    NBFUZZ_ROUND_TRIP(dm::ResumableAckRequest),
    NBFUZZ_ROUND_TRIP(dm::ResumableAckResponse),
    NBFUZZ_ROUND_TRIP(dm::UpdateSnapshotResponse),
    NBFUZZ_ROUND_TRIP(dm::GetSnapshotSizeRequest),
    NBFUZZ_ROUND_TRIP(dm::GetSnapshotSizeResponse),
    NBFUZZ_ROUND_TRIP(dm::ReadSnapshotRequest),
    NBFUZZ_ROUND_TRIP(dm::ReadSnapshotResponse),
    NBFUZZ_ROUND_TRIP(dm::ReleaseSnapshotRequest),
    NBFUZZ_ROUND_TRIP(dm::CreateStashResponse),
    NBFUZZ_ROUND_TRIP(dm::GetStashSizeResponse),
    NBFUZZ_ROUND_TRIP(dm::ReadStashRequest),
    NBFUZZ_ROUND_TRIP(dm::ReadStashResponse),
    NBFUZZ_ROUND_TRIP(dm::TriangleLidarModel),
    // The customer-log service and the service envelope.
    NBFUZZ_ROUND_TRIP(clm::ResultCode),
    NBFUZZ_ROUND_TRIP(clm::ReadRequest),
    NBFUZZ_ROUND_TRIP(clm::ServerStatus),
    NBFUZZ_ROUND_TRIP(clm::ReadResultBase),
    NBFUZZ_ROUND_TRIP(clm::ReadResult),
    NBFUZZ_ROUND_TRIP(clm::ImmutableReadResult),
    {"service envelope", &serviceEnvelope},
    {"depth camera configuration", &depthCameraConfiguration},
};

#undef NBFUZZ_ROUND_TRIP
#undef NBFUZZ_READ_ONLY

const std::size_t kFormCount = sizeof kForms / sizeof kForms[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nbfuzz::AllocationLimit allocations(size);
  nbfuzz::Input input(data, size);
  const Form& form = kForms[input.byte() % kFormCount];
  const std::string text = input.restAsString();
  Json::Value value;
  if (!nbfuzz::parseWireJson(text.data(), text.data() + text.size(), value)) return 0;
  form.check(form.name, value);
  return 0;
}
