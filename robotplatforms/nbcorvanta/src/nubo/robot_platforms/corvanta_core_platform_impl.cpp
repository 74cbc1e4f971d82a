/*
 * Builds the one TCP client of a platform and the features that share it, and runs the connection
 * and the platform's own requests over it. The constructor creates the client and hands it to each
 * feature implementation; connect then opens that same client, so handles taken earlier work on
 * the new connection. Requests start asynchronously and are awaited on the calling thread, with
 * connection errors reduced to two exception types. Helper objects such as the diagnosis provider
 * are created on demand over the same client.
 */
#include "nubo/robot_platforms/corvanta_core_platform_impl.h"

#include <exception>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include "core/error_handler.h"
#include "core/exceptions.h"
#include "nubo/robot_platforms/corvanta_artifact_provider_impl.h"
#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/corvanta_customer_log_provider.h"
#include "nubo/robot_platforms/corvanta_diagnosis_provider.h"
#include "nubo/robot_platforms/corvanta_impact_sensor_impl.h"
#include "nubo/robot_platforms/corvanta_location_provider_impl.h"
#include "nubo/robot_platforms/corvanta_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_movement_controller.h"
#include "nubo/robot_platforms/corvanta_statistics_provider_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_system_resource_impl.h"
#include "nubo/robot_platforms/customer_log_receiver.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"
#include "system/exception_base.h"
#include "system/util/async_synchronizer.h"
#include "system/util/log_scope.h"

namespace nubo { namespace robot_platforms {

namespace detail {

namespace {

using nubo::system::util::Void;

// The platform's logger. Nothing is written to it yet.
nubo::system::util::LogScope s_logger("nubo.robot_platforms.CorvantaCorePlatform");

// Compared with featureId() in getSweepMotionPlanner; it must equal the id that the sweep planner
// reports, or that method returns an empty handle even when sweeping is available.
const char* const kSweepMotionPlannerId = "nubo.features.sweep_motion_planner";

// A feature handle over a new implementation sharing `client`.
template <class Handle, class Impl>
Handle makeFeature(const boost::shared_ptr<CorvantaAsyncClient>& client) {
  // Passes only the client, so an implementation's other constructor parameters keep their
  // defaults; the artifact provider, for example, gets its 30000 ms time-out this way.
  return Handle(boost::make_shared<Impl>(client));
}

// Both branches return the same handle type, and only the implementation behind it differs. That
// lets the platform keep one motionPlanner_ member and find out later whether it can sweep.
nubo::features::MotionPlanner makeMotionPlanner(
    const boost::shared_ptr<CorvantaAsyncClient>& client, bool sweep) {
  if (sweep) {
    return makeFeature<nubo::features::MotionPlanner, CorvantaSweepMotionPlannerImpl>(client);
  }
  return makeFeature<nubo::features::MotionPlanner, CorvantaMotionPlannerImpl>(client);
}

// One request of the platform's own on `client`, awaited for 30 s.
template <class T, class Start>
T awaitPlatformRequest(const boost::shared_ptr<CorvantaTcpClient>& tcpClient, Start start) {
  // Converts to the interface type that `start` expects. The lambda below holds this copy, so the
  // client lives at least as long as the starter.
  const boost::shared_ptr<CorvantaAsyncClient> client = tcpClient;
  return nubo::system::util::awaitFor<T, CorvantaErrorHandler>(
      CorvantaCorePlatformImpl::kRequestTimeoutMs,
      [client, start](typename Callback<T>::type done) { start(*client, done); });
}

}  // namespace

void awaitConnection(int timeoutMs, const boost::function<void(Callback<Void>::type)>& start) {
  // The order of the handlers matters. The two connection exceptions must be caught before the
  // general ones, or a ConnectionTimeOutException could be rewrapped as a ConnectionFailException.
  // Anything thrown from outside the listed types passes through unchanged.
  try {
    nubo::system::util::awaitFor<Void, CorvantaErrorHandler>(timeoutMs, start);
  } catch (const ConnectionTimeOutException&) {
    // A bare throw keeps the original object, with its type and text.
    throw;
  } catch (const ConnectionFailException&) {
    throw;
  } catch (const RequestTimeOutException&) {
    // The wait reports an elapsed time-out as a request time-out; callers of connect are promised
    // the connection variant, so with timeoutMs 5000 and no answer they see "connection timeout"
    // after about five seconds.
    throw ConnectionTimeOutException("connection timeout");
  } catch (const nubo::system::detail::ExceptionBase& e) {
    throw ConnectionFailException(e.getMessage());
  } catch (const std::exception& e) {
    throw ConnectionFailException(e.what());
  }
}

// Sweep planning is the default, and the facade's connect relies on it.
CorvantaCorePlatformImpl::CorvantaCorePlatformImpl()
    : CorvantaCorePlatformImpl(SweepMotionPlanning) {}

// client_ must stay declared before the feature members: members are built in declaration order,
// and each feature initialiser reads client_. Any planning value other than SweepMotionPlanning
// gives the plain planner. Nothing is connected yet.
CorvantaCorePlatformImpl::CorvantaCorePlatformImpl(MotionPlanning planning)
    : client_(boost::make_shared<CorvantaTcpClient>()),
      artifactProvider_(
          makeFeature<nubo::features::ArtifactProvider, CorvantaArtifactProviderImpl>(client_)),
      locationProvider_(
          makeFeature<nubo::features::LocationProvider, CorvantaLocationProviderImpl>(client_)),
      motionPlanner_(makeMotionPlanner(client_, planning == SweepMotionPlanning)),
      systemResource_(
          makeFeature<nubo::features::SystemResource, CorvantaSystemResourceImpl>(client_)),
      impactSensor_(makeFeature<nubo::features::ImpactSensor, CorvantaImpactSensorImpl>(client_)),
      statisticsProvider_(
          makeFeature<nubo::features::StatisticsProvider, CorvantaStatisticsProviderImpl>(
              client_)) {}

CorvantaCorePlatformImpl::~CorvantaCorePlatformImpl() {}

void CorvantaCorePlatformImpl::connect(const std::string& host, int port, int timeoutMs) {
  const boost::shared_ptr<CorvantaTcpClient> client = client_;
  // Host and port are captured by value, so the starter does not refer to the caller's strings.
  // The time-out given here bounds the connection attempt alone; later requests use their own.
  awaitConnection(timeoutMs, [client, host, port](Callback<Void>::type done) {
    client->asyncConnect(host, port, done);
  });
}

// Closes the client but keeps the pointer, so the features still have an object to call and never
// meet a null client.
void CorvantaCorePlatformImpl::disconnect() { client_->close(); }

// Each handle is copied into its Feature base, which still refers to the same implementation. The
// motion planner appears once, sweeping or not, so look at its id to tell which it is.
std::vector<nubo::core::Feature> CorvantaCorePlatformImpl::getFeatures() {
  return {artifactProvider_, locationProvider_, motionPlanner_,
          systemResource_,   impactSensor_,     statisticsProvider_};
}

nubo::features::ArtifactProvider CorvantaCorePlatformImpl::getArtifactProvider() const {
  return artifactProvider_;
}

nubo::features::LocationProvider CorvantaCorePlatformImpl::getLocationProvider() const {
  return locationProvider_;
}

nubo::features::MotionPlanner CorvantaCorePlatformImpl::getMotionPlanner() const {
  return motionPlanner_;
}

nubo::features::SweepMotionPlanner CorvantaCorePlatformImpl::getSweepMotionPlanner() const {
  nubo::core::Feature planner = motionPlanner_;
  // The id decides before the cast is tried. A plain planner reports another id, so the caller
  // gets an empty handle and no exception; the facade's sweep operations turn that case into
  // "Unauthorized request".
  if (planner.featureId() != kSweepMotionPlannerId) {
    return nubo::features::SweepMotionPlanner();
  }
  return nubo::core::detail::feature_caster<nubo::features::SweepMotionPlanner>::cast(planner);
}

nubo::features::SystemResource CorvantaCorePlatformImpl::getSystemResource() const {
  return systemResource_;
}

nubo::features::ImpactSensor CorvantaCorePlatformImpl::getImpactSensor() const {
  return impactSensor_;
}

nubo::features::StatisticsProvider CorvantaCorePlatformImpl::getStatisticsProvider() const {
  return statisticsProvider_;
}

boost::shared_ptr<CorvantaTcpClient> CorvantaCorePlatformImpl::getTcpClient() const {
  return client_;
}

// Makes a new provider on each call and keeps no reference to it. The caller owns it, and its
// share of the client lets it outlive the platform; the movement controller and log receiver below
// work the same way.
boost::shared_ptr<CorvantaDiagnosisProvider> CorvantaCorePlatformImpl::createDiagnosisProvider()
    const {
  return boost::make_shared<CorvantaDiagnosisProvider>(client_);
}

boost::shared_ptr<CorvantaMovementController> CorvantaCorePlatformImpl::createMovementController()
    const {
  return boost::make_shared<CorvantaMovementController>(client_);
}

boost::shared_ptr<CustomerLogReceiver> CorvantaCorePlatformImpl::createCustomerLogReceiver() const {
  // Two layers: the log provider talks to the client, and the receiver owns the provider.
  return boost::make_shared<CustomerLogReceiver>(
      boost::make_shared<CorvantaCustomerLogProvider>(client_));
}

// The configuration and internal event calls below are made on the concrete class, not through the
// SystemResource handle, so the shared implementation is cast back here. The check turns a
// mismatch into an exception where those callers would otherwise dereference null.
boost::shared_ptr<CorvantaSystemResourceImpl> CorvantaCorePlatformImpl::systemResourceImpl_()
    const {
  const boost::shared_ptr<CorvantaSystemResourceImpl> impl =
      boost::dynamic_pointer_cast<CorvantaSystemResourceImpl>(systemResource_.getImpl());
  if (!impl) {
    throw OperationFailException("implementation of another kind");
  }
  return impl;
}

std::string CorvantaCorePlatformImpl::getBinaryConfig() const {
  return systemResourceImpl_()->getBinaryConfig();
}

std::string CorvantaCorePlatformImpl::getRobotConfig() const {
  return systemResourceImpl_()->getRobotConfig();
}

bool CorvantaCorePlatformImpl::updateBinaryConfig(const Json::Value& config) const {
  return systemResourceImpl_()->updateBinaryConfig(config);
}

bool CorvantaCorePlatformImpl::updateRobotConfig(const Json::Value& config) const {
  return systemResourceImpl_()->updateRobotConfig(config);
}

void CorvantaCorePlatformImpl::sendInternalEvent(
    const nubo::features::InternalEventMessage& event) const {
  systemResourceImpl_()->sendInternalEvent(event);
}

// The wait covers only the answer to the start request. Progress is a separate request, so a
// caller follows the update by calling getFirmwareUpdateProgress repeatedly.
bool CorvantaCorePlatformImpl::startFirmwareUpdate() const {
  return awaitPlatformRequest<bool>(client_, [](CorvantaAsyncClient& c, Callback<bool>::type done) {
    c.asyncStartFirmwareUpdate(done);
  });
}

objects::UpdateProgress CorvantaCorePlatformImpl::getFirmwareUpdateProgress() const {
  return awaitPlatformRequest<objects::UpdateProgress>(
      client_, [](CorvantaAsyncClient& c, Callback<objects::UpdateProgress>::type done) {
        c.asyncGetFirmwareUpdateProgress(done);
      });
}

objects::UpdateInfo CorvantaCorePlatformImpl::getUpdateInfo() const {
  return awaitPlatformRequest<objects::UpdateInfo>(
      client_, [](CorvantaAsyncClient& c, Callback<objects::UpdateInfo>::type done) {
        c.asyncGetUpdateInfo(done);
      });
}

// Hands back the robot's text as received; nothing is parsed or checked here.
std::string CorvantaCorePlatformImpl::getRobotFeaturesInfo() const {
  return awaitPlatformRequest<std::string>(
      client_, [](CorvantaAsyncClient& c, Callback<std::string>::type done) {
        c.asyncGetRobotFeaturesInfo(done);
      });
}

}  // namespace detail

boost::shared_ptr<CustomerLogReceiver> CustomerLogReceiver::createCustomerLogReceiver(
    CorvantaCorePlatform& platform) {
  const boost::shared_ptr<detail::CorvantaCorePlatformImpl> impl =
      boost::dynamic_pointer_cast<detail::CorvantaCorePlatformImpl>(platform.getImpl());
  // Null covers both a missing implementation and one of another class, since the dynamic cast
  // gives null for each. The caller gets an empty pointer and must test it, unlike
  // systemResourceImpl_, which throws.
  if (!impl) {
    return boost::shared_ptr<CustomerLogReceiver>();
  }
  return impl->createCustomerLogReceiver();
}

}}  // namespace nubo::robot_platforms
