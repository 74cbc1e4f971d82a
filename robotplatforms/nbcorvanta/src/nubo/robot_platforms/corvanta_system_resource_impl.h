#ifndef NUBO_ROBOT_PLATFORMS_CORVANTA_SYSTEM_RESOURCE_IMPL_H
#define NUBO_ROBOT_PLATFORMS_CORVANTA_SYSTEM_RESOURCE_IMPL_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <json/json.h>

#include "core/corvcore_shutdown_param.h"
#include "features/platform_objects.h"
#include "features/system_resource/system_resource_impl.h"
#include "nubo/robot_platforms/depth_camera_configuration.h"
#include "nubo/robot_platforms/tcp/corvanta_async_client.h"
#include "system/message/depth_camera_frame.h"

namespace nubo { namespace robot_platforms { namespace detail {

// The system resource feature of a platform over its transport client:
// power and battery, board temperature, versions, laser scan, device
// information and health, system parameters, network, heartbeat,
// configuration documents, firmware upgrade, internal events, audit logs,
// user-defined KBUS messages and the lidar auto-tweak procedure.
//
// Every operation is one request on the client (getPowerStatus two at most),
// awaited on the calling thread for the request time-out
// (ConnectionTimeOutException "connection timeout" when no answer comes).
// Arguments travel unchanged and answers come back unchanged; a bool result
// is the robot's answer. Request failures throw the error handler's
// exceptions; what the client throws while starting a request passes
// through before anything is sent.
//
// The battery, charging, DC and temperature figures come from the one
// system-resource request; the client's dedicated operations for them are
// not used.
//
// The agent platform derives from this class and replaces some operations.
// Two steps therefore call virtually: startFirmwareUpgrade with a path reads
// the file and hands it to the byte overload.
//
// Depth camera frames are published only while they keep coming (see
// publishDepthCamFrame); the cameras are read once from the robot
// configuration. That state is the only state besides the client, and a
// mutex of its own guards it, never held across a request. Operations may
// run on several threads at once, and nothing they send is written to a log
// line.
class CorvantaSystemResourceImpl : public nubo::features::detail::SystemResourceImpl {
public:
  // How long each request is awaited, in milliseconds.
  static constexpr int kRequestTimeoutMs = 30000;
  // Frames at most this far apart, in milliseconds, are published.
  static constexpr std::uint64_t kDepthFrameWindowMs = 1000;

  // The parameters of one depth camera of the robot configuration.
  typedef DepthCamParams depthCamParams;
  // The milliseconds of a monotonic clock.
  typedef boost::function<std::uint64_t()> Clock;

  // Keeps the client; sends nothing. An empty client pointer:
  // InvalidArgumentsException "no transport client".
  explicit CorvantaSystemResourceImpl(boost::shared_ptr<CorvantaAsyncClient> client,
                                      int timeoutMs = kRequestTimeoutMs);
  ~CorvantaSystemResourceImpl() override;

  // Do nothing; true.
  bool initialize() override;
  bool finalize() override;

  // Battery percentage, charging and DC flags of one system-resource request.
  int getBatteryPercentage() override;
  bool getBatteryIsCharging() override;
  bool getDCIsConnected() override;
  // The power-status request. A robot that does not know it (unsupported
  // command) gets one system-resource request instead, whose DC flag,
  // charging flag and battery percentage fill the record; docking status,
  // sleep mode and power stage are then 0. Any other failure throws.
  nubo::features::system_resource::PowerStatus getPowerStatus() override;
  void wakeUp() override;
  // Degrees Celsius of one system-resource request.
  int getBoardTemperature() override;
  // The TAV module's version text and time stamp.
  objects::CorvantaTavVersionInfo getTAVVersion() override;
  nubo::features::system_resource::LaserScan getLaserScan() override;
  bool restartModule(nubo::features::system_resource::RestartMode mode) override;
  bool setSystemParameter(const std::string& param, const std::string& value) override;
  std::string getSystemParameter(const std::string& param) override;
  bool shutdownCorvcore(const nubo::core::CorvcoreShutdownParam& param) override;
  nubo::features::system_resource::DeviceInfo getDeviceInfo() override;
  void startCalibration(nubo::features::system_resource::CalibrationType type) override;
  nubo::features::system_resource::BaseHealthInfo getRobotHealth() override;
  void clearRobotHealth(int errorId) override;
  // Mode and options go to the robot as they are.
  bool configurateNetwork(nubo::features::system_resource::NetworkMode mode,
                          const std::map<std::string, std::string>& options) override;
  nubo::features::system_resource::NetworkStatus getNetworkStatus() override;
  // The robot's token, unchanged; the class keeps none.
  unsigned int startHeartBeat(int timeout) override;
  void refreshHeartBeat(unsigned int token) override;
  void stopHeartBeat(unsigned int token) override;
  std::string getBinaryConfig() override;
  // The robot configuration document, as JSON text.
  std::string getRobotConfig() override;
  bool updateBinaryConfig(const Json::Value& config) override;
  bool updateRobotConfig(const Json::Value& config) override;
  void voiceRespond() override;
  // Reads the whole file, then calls the byte overload (virtually). A file
  // that is missing, cannot be read in full, or is empty throws
  // InvalidArgumentsException naming the path, and nothing is sent.
  void startFirmwareUpgrade(const std::string& path) override;
  // Sends the image as it is, without copying it.
  void startFirmwareUpgrade(const std::vector<unsigned char>& image) override;
  // Publishes one frame of the depth camera `sensorId` as a flattened,
  // thinned scan on "sensors/<id>/flatten_depth_camera_scan":
  //   1. A frame that is not a whole image (rows or columns not positive, or
  //      fewer than rows * columns values) throws InvalidArgumentsException
  //      before any request, and changes nothing.
  //   2. The robot configuration is read (getRobotConfig, virtually) until
  //      one reading succeeds; a document without the expected shape
  //      returns quietly and is fetched again with the next frame. A member
  //      that does not convert (see readDepthCamConfiguration) throws the
  //      conversion error; so does every failure of the request.
  //   3. A camera the configuration does not list returns without a request.
  //   4. Timing, shared by all cameras: the first frame, and a frame more
  //      than kDepthFrameWindowMs after the previous one, only restarts the
  //      stream; a frame within the window is published. Either renews the
  //      time of the last frame.
  //   5. The frame is projected (with the camera's mounting when its filter
  //      is enabled), thinned to about one point per degree, and published
  //      with one sensor-data request: 8-byte points of the type
  //      "nubo.message.deptch_camera.FlattenDepthCameraScan", or in landmark
  //      mode 16-byte points of "...FlattenDepthCameraScanV2".
  void publishDepthCamFrame(int sensorId,
                            const nubo::message::depth_camera::DepthCameraFrame& frame) override;
  void sendInternalEvent(const nubo::features::InternalEventMessage& event) override;
  std::vector<nubo::features::system_resource::OperationAuditLog> getOperationAuditLogs() override;
  // Sends `size` bytes at `data` and puts the answer's payload into
  // `received`; returns the answer's result code. A null `data` throws
  // InvalidArgumentsException "payload: null pointer", a size of 0
  // "payloadsize: wrong size"; both before anything is sent and with
  // `received` untouched. Otherwise `received` is emptied first; an answer
  // without payload throws OperationFailException "wrong size".
  int sendAndRecvUserDefinedKBUSMessage(const void* data, unsigned int size,
                                        std::vector<unsigned char>& received) override;
  nubo::features::system_resource::LidarAutoTweakRequestResult beginLidarAutoTweak() override;
  nubo::features::system_resource::LidarAutoTweakStatus getLidarAutoTweakStatus() override;
  bool acceptLidarTweakResult() override;
  void resetLidarTweakResult() override;
  void cancelLidarAutoTweak() override;

  // The robot's system-resource record: one request.
  objects::SystemResourceInfo getSystemResource();

  // The clock of the depth frame timing; the monotonic clock by default and
  // for an empty function.
  void setClock(const Clock& clock);

protected:
  const boost::shared_ptr<CorvantaAsyncClient>& client() const { return client_; }
  int timeoutMs() const { return timeoutMs_; }

private:
  // Reads the depth cameras once a reading succeeds; false while none has.
  bool readDepthCamConfigurationOnce_();

  // Depth camera publishing state, guarded by depthMutex_.
  std::mutex depthMutex_;
  std::uint64_t lastDepthFrameMs_;  // 0: no frame yet
  std::map<int, depthCamParams> depthCams_;
  bool depthConfigRead_;
  bool landmarkMode_;
  Clock clock_;

  const boost::shared_ptr<CorvantaAsyncClient> client_;
  const int timeoutMs_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
