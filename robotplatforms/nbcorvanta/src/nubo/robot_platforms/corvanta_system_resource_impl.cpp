#include "nubo/robot_platforms/corvanta_system_resource_impl.h"

#include <utility>

#include "algorithm/depth_frame_projection.h"
#include "core/error_handler.h"
#include "core/exceptions.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "nubo/robot_platforms/depth_camera_scan_thinning.h"
#include "system/message/message_forms.h"
#include "system/util/async_synchronizer.h"
#include "system/util/clock.h"
#include "system/util/file_utils.h"
#include "system/util/string_utils.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace sr = nubo::features::system_resource;
namespace dc = nubo::message::depth_camera;
namespace json = nubo::system::serialization::json;
using nubo::system::util::awaitFor;
using nubo::system::util::Void;

namespace {

typedef boost::shared_ptr<CorvantaAsyncClient> ClientPtr;

template <class Exception>
[[noreturn]] void raise(const std::string& message, const char* function, int line) {
  Exception error(message);
  error.Init(__FILE__, function, line);
  throw error;
}

std::uint64_t monotonicMilliseconds() {
  return static_cast<std::uint64_t>(nubo::system::util::high_resolution_clock::get_time_in_ms());
}

const char kLegacyScanType[] = "nubo.message.deptch_camera.FlattenDepthCameraScan";
const char kLandmarkScanType[] = "nubo.message.deptch_camera.FlattenDepthCameraScanV2";

// Refuses a frame that is not a whole image before anything is sized from it.
void checkFrame(const dc::DepthCameraFrame& frame) {
  if (frame.rows <= 0 || frame.cols <= 0) {
    raise<InvalidArgumentsException>("depth camera frame: rows and columns must be positive",
                                     __func__, __LINE__);
  }
  if (static_cast<std::uint64_t>(frame.data.size()) <
      static_cast<std::uint64_t>(frame.rows) * static_cast<std::uint64_t>(frame.cols)) {
    raise<InvalidArgumentsException>("depth camera frame: fewer values than rows x columns",
                                     __func__, __LINE__);
  }
}

}  // namespace

CorvantaSystemResourceImpl::CorvantaSystemResourceImpl(ClientPtr client, int timeoutMs)
    : lastDepthFrameMs_(0),
      depthConfigRead_(false),
      landmarkMode_(false),
      clock_(&monotonicMilliseconds),
      client_(checkedClient(std::move(client))),
      timeoutMs_(timeoutMs) {}

CorvantaSystemResourceImpl::~CorvantaSystemResourceImpl() {}

bool CorvantaSystemResourceImpl::initialize() { return true; }

bool CorvantaSystemResourceImpl::finalize() { return true; }

objects::SystemResourceInfo CorvantaSystemResourceImpl::getSystemResource() {
  const ClientPtr client = client_;
  return awaitFor<objects::SystemResourceInfo, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<objects::SystemResourceInfo>::type callback) {
        client->asyncGetSystemResource(callback);
      });
}

int CorvantaSystemResourceImpl::getBatteryPercentage() {
  return getSystemResource().battery_percentage;
}

bool CorvantaSystemResourceImpl::getBatteryIsCharging() { return getSystemResource().is_charging; }

bool CorvantaSystemResourceImpl::getDCIsConnected() { return getSystemResource().dcin_connected; }

sr::PowerStatus CorvantaSystemResourceImpl::getPowerStatus() {
  const ClientPtr client = client_;
  try {
    return awaitFor<sr::PowerStatus, CorvantaErrorHandler>(
        timeoutMs_, [client](Callback<sr::PowerStatus>::type callback) {
          client->asyncGetPowerStatus(callback);
        });
  } catch (const UnsupportedCommandException&) {
    // A robot without the power-status command: the system-resource record
    // holds part of it.
  }
  const objects::SystemResourceInfo info = getSystemResource();
  sr::PowerStatus status;
  status.isDCConnected = info.dcin_connected;
  status.isCharging = info.is_charging;
  status.batteryPercentage = info.battery_percentage;
  return status;
}

void CorvantaSystemResourceImpl::wakeUp() {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<Void>::type callback) { client->asyncWakeUp(callback); });
}

int CorvantaSystemResourceImpl::getBoardTemperature() {
  return getSystemResource().board_temperature;
}

objects::CorvantaTavVersionInfo CorvantaSystemResourceImpl::getTAVVersion() {
  const ClientPtr client = client_;
  return awaitFor<objects::CorvantaTavVersionInfo, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<objects::CorvantaTavVersionInfo>::type callback) {
        client->asyncGetTAVVersion(callback);
      });
}

sr::LaserScan CorvantaSystemResourceImpl::getLaserScan() {
  const ClientPtr client = client_;
  return awaitFor<sr::LaserScan, CorvantaErrorHandler>(
      timeoutMs_,
      [client](Callback<sr::LaserScan>::type callback) { client->asyncGetLaserScan(callback); });
}

bool CorvantaSystemResourceImpl::restartModule(sr::RestartMode mode) {
  const ClientPtr client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, mode](Callback<bool>::type callback) {
                                                client->asyncRestartModule(mode, callback);
                                              });
}

bool CorvantaSystemResourceImpl::setSystemParameter(const std::string& param,
                                                    const std::string& value) {
  const ClientPtr client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(
      timeoutMs_, [client, param, value](Callback<bool>::type callback) {
        client->asyncSetSystemParameter(param, value, callback);
      });
}

std::string CorvantaSystemResourceImpl::getSystemParameter(const std::string& param) {
  const ClientPtr client = client_;
  return awaitFor<std::string, CorvantaErrorHandler>(
      timeoutMs_, [client, param](Callback<std::string>::type callback) {
        client->asyncGetSystemParameterVal(param, callback);
      });
}

bool CorvantaSystemResourceImpl::shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param) {
  const ClientPtr client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, param](Callback<bool>::type callback) {
                                                client->asyncShutdownCorvcore(param, callback);
                                              });
}

sr::DeviceInfo CorvantaSystemResourceImpl::getDeviceInfo() {
  const ClientPtr client = client_;
  return awaitFor<sr::DeviceInfo, CorvantaErrorHandler>(
      timeoutMs_,
      [client](Callback<sr::DeviceInfo>::type callback) { client->asyncGetDeviceInfo(callback); });
}

void CorvantaSystemResourceImpl::startCalibration(sr::CalibrationType type) {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_, [client, type](Callback<Void>::type callback) {
    client->asyncStartCalibration(type, callback);
  });
}

sr::BaseHealthInfo CorvantaSystemResourceImpl::getRobotHealth() {
  const ClientPtr client = client_;
  return awaitFor<sr::BaseHealthInfo, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<sr::BaseHealthInfo>::type callback) {
        client->asyncGetRobotHealth(callback);
      });
}

void CorvantaSystemResourceImpl::clearRobotHealth(int errorId) {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_,
                                       [client, errorId](Callback<Void>::type callback) {
                                         client->asyncClearRobotHealth(errorId, callback);
                                       });
}

bool CorvantaSystemResourceImpl::configurateNetwork(
    sr::NetworkMode mode, const std::map<std::string, std::string>& options) {
  const ClientPtr client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(
      timeoutMs_, [client, mode, options](Callback<bool>::type callback) {
        client->asyncConfigurateNetwork(mode, options, callback);
      });
}

sr::NetworkStatus CorvantaSystemResourceImpl::getNetworkStatus() {
  const ClientPtr client = client_;
  return awaitFor<sr::NetworkStatus, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<sr::NetworkStatus>::type callback) {
        client->asyncGetNetworkStatus(callback);
      });
}

unsigned int CorvantaSystemResourceImpl::startHeartBeat(int timeout) {
  const ClientPtr client = client_;
  return awaitFor<unsigned int, CorvantaErrorHandler>(
      timeoutMs_, [client, timeout](Callback<unsigned int>::type callback) {
        client->asyncStartHeartBeat(timeout, callback);
      });
}

void CorvantaSystemResourceImpl::refreshHeartBeat(unsigned int token) {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_, [client, token](Callback<Void>::type callback) {
    client->asyncRefreshHeartBeat(token, callback);
  });
}

void CorvantaSystemResourceImpl::stopHeartBeat(unsigned int token) {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_, [client, token](Callback<Void>::type callback) {
    client->asyncStopHeartBeat(token, callback);
  });
}

std::string CorvantaSystemResourceImpl::getBinaryConfig() {
  const ClientPtr client = client_;
  return awaitFor<std::string, CorvantaErrorHandler>(
      timeoutMs_,
      [client](Callback<std::string>::type callback) { client->asyncGetBinaryConfig(callback); });
}

std::string CorvantaSystemResourceImpl::getRobotConfig() {
  const ClientPtr client = client_;
  return awaitFor<std::string, CorvantaErrorHandler>(
      timeoutMs_,
      [client](Callback<std::string>::type callback) { client->asyncGetRobotConfig(callback); });
}

bool CorvantaSystemResourceImpl::updateBinaryConfig(const Json::Value& config) {
  const ClientPtr client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, config](Callback<bool>::type callback) {
                                                client->asyncUpdateBinaryConfig(config, callback);
                                              });
}

bool CorvantaSystemResourceImpl::updateRobotConfig(const Json::Value& config) {
  const ClientPtr client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_,
                                              [client, config](Callback<bool>::type callback) {
                                                client->asyncUpdateRobotConfig(config, callback);
                                              });
}

void CorvantaSystemResourceImpl::voiceRespond() {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<Void>::type callback) { client->asyncVoiceRespond(callback); });
}

void CorvantaSystemResourceImpl::startFirmwareUpgrade(const std::string& path) {
  std::vector<unsigned char> image;
  if (!nubo::system::util::try_read_all_bytes(path, image)) {
    raise<InvalidArgumentsException>("cannot read the firmware image file " + path, __func__,
                                     __LINE__);
  }
  if (image.empty()) {
    raise<InvalidArgumentsException>("the firmware image file " + path + " is empty", __func__,
                                     __LINE__);
  }
  startFirmwareUpgrade(image);
}

void CorvantaSystemResourceImpl::startFirmwareUpgrade(const std::vector<unsigned char>& image) {
  const ClientPtr client = client_;
  // The image may be large: the binding refers to it instead of copying it.
  // awaitFor starts the request before it returns, and the caller's image
  // outlives this call.
  const std::vector<unsigned char>* const bytes = &image;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_, [client, bytes](Callback<Void>::type callback) {
    client->asyncStartFirmwareUpgrade(*bytes, callback);
  });
}

void CorvantaSystemResourceImpl::setClock(const Clock& clock) {
  std::lock_guard<std::mutex> lock(depthMutex_);
  clock_ = clock ? clock : Clock(&monotonicMilliseconds);
}

bool CorvantaSystemResourceImpl::readDepthCamConfigurationOnce_() {
  {
    std::lock_guard<std::mutex> lock(depthMutex_);
    if (depthConfigRead_) return true;
  }
  // The request and the parsing run without the lock; two threads may both
  // read, and the first successful reading stays.
  const std::string document = getRobotConfig();
  DepthCamConfiguration configuration;
  if (!readDepthCamConfiguration(document, configuration)) return false;
  std::lock_guard<std::mutex> lock(depthMutex_);
  if (!depthConfigRead_) {
    depthCams_.swap(configuration.cameras);
    landmarkMode_ = landmarkMode_ || configuration.landmarkMode;
    depthConfigRead_ = true;
  }
  return true;
}

void CorvantaSystemResourceImpl::publishDepthCamFrame(int sensorId,
                                                      const dc::DepthCameraFrame& frame) {
  checkFrame(frame);
  if (!readDepthCamConfigurationOnce_()) return;

  depthCamParams camera;
  bool landmark = false;
  {
    std::lock_guard<std::mutex> lock(depthMutex_);
    const std::map<int, depthCamParams>::const_iterator found = depthCams_.find(sensorId);
    if (found == depthCams_.end()) return;
    camera = found->second;
    landmark = landmarkMode_;
    // One time of the last frame for all cameras: a frame restarts the
    // stream unless it follows the previous one within the window.
    const std::uint64_t now = clock_();
    const std::uint64_t last = lastDepthFrameMs_;
    lastDepthFrameMs_ = now;
    if (last == 0 || now - last > kDepthFrameWindowMs) return;
  }

  std::vector<dc::FlattenDepthCameraScanPoint> points;
  if (camera.filterEnabled) {
    nubo::algorithm::project(frame, transformParametersOf(camera), points);
  } else {
    nubo::algorithm::project(frame, points);
  }
  const unsigned int step = scanStep(points);

  const std::string topic =
      "sensors/" + nubo::system::util::to_string(sensorId) + "/flatten_depth_camera_scan";
  std::string dataType;
  Json::Value data;
  if (landmark) {
    dataType = kLandmarkScanType;
    data = json::Serializer<std::vector<dc::FlattenDepthCameraScanPoint> >::serialize(
        thinLandmark(points, step, frame.minValidDistance));
  } else {
    dataType = kLegacyScanType;
    data = json::Serializer<std::vector<dc::LegacyFlattenDepthCameraScanPoint> >::serialize(
        thinLegacy(points, step));
  }
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(
      timeoutMs_, [client, topic, dataType, data](Callback<Void>::type callback) {
        client->asyncPublishSensorData(topic, dataType, data, callback);
      });
}

void CorvantaSystemResourceImpl::sendInternalEvent(
    const nubo::features::InternalEventMessage& event) {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_, [client, event](Callback<Void>::type callback) {
    client->asyncSendInternalEvent(event, callback);
  });
}

std::vector<sr::OperationAuditLog> CorvantaSystemResourceImpl::getOperationAuditLogs() {
  const ClientPtr client = client_;
  return awaitFor<std::vector<sr::OperationAuditLog>, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<std::vector<sr::OperationAuditLog> >::type callback) {
        client->asyncGetOperationAuditLogs(callback);
      });
}

int CorvantaSystemResourceImpl::sendAndRecvUserDefinedKBUSMessage(
    const void* data, unsigned int size, std::vector<unsigned char>& received) {
  if (data == nullptr) {
    raise<InvalidArgumentsException>("payload: null pointer", __func__, __LINE__);
  }
  if (size == 0) {
    raise<InvalidArgumentsException>("payloadsize: wrong size", __func__, __LINE__);
  }
  received.clear();

  const unsigned char* const begin = static_cast<const unsigned char*>(data);
  nubo::robot_platforms::objects::RequestUserDefinedObject request;
  request.payload.assign(begin, begin + size);
  const ClientPtr client = client_;
  nubo::robot_platforms::objects::ResponseUserDefinedObject response =
      awaitFor<nubo::robot_platforms::objects::ResponseUserDefinedObject, CorvantaErrorHandler>(
          timeoutMs_,
          [client, request](
              Callback<nubo::robot_platforms::objects::ResponseUserDefinedObject>::type callback) {
            client->asyncSendAndRecvUserDefinedKBUSMessage(request, callback);
          });
  if (response.payload.empty()) {
    raise<OperationFailException>("wrong size", __func__, __LINE__);
  }
  received.swap(response.payload);
  return response.result;
}

sr::LidarAutoTweakRequestResult CorvantaSystemResourceImpl::beginLidarAutoTweak() {
  const ClientPtr client = client_;
  return awaitFor<sr::LidarAutoTweakRequestResult, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<sr::LidarAutoTweakRequestResult>::type callback) {
        client->asyncBeginLidarAutoTweak(callback);
      });
}

sr::LidarAutoTweakStatus CorvantaSystemResourceImpl::getLidarAutoTweakStatus() {
  const ClientPtr client = client_;
  return awaitFor<sr::LidarAutoTweakStatus, CorvantaErrorHandler>(
      timeoutMs_, [client](Callback<sr::LidarAutoTweakStatus>::type callback) {
        client->asyncGetLidarAutoTweakStatus(callback);
      });
}

bool CorvantaSystemResourceImpl::acceptLidarTweakResult() {
  const ClientPtr client = client_;
  return awaitFor<bool, CorvantaErrorHandler>(timeoutMs_, [client](Callback<bool>::type callback) {
    client->asyncAcceptLidarTweakResult(callback);
  });
}

void CorvantaSystemResourceImpl::resetLidarTweakResult() {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_, [client](Callback<Void>::type callback) {
    client->asyncResetLidarTweakResult(callback);
  });
}

void CorvantaSystemResourceImpl::cancelLidarAutoTweak() {
  const ClientPtr client = client_;
  awaitFor<Void, CorvantaErrorHandler>(timeoutMs_, [client](Callback<Void>::type callback) {
    client->asyncCancelLidarTweak(callback);
  });
}

}}}  // namespace nubo::robot_platforms::detail
