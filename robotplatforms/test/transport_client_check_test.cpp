// Every object that makes requests over a transport client refuses to be
// built without one, instead of failing on its first request.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "features/platform_objects.h"
#include "motion_feature_test_support.h"
#include "nubo/robot_platforms/agent/corvanta_agent_system_resource_impl.h"
#include "nubo/robot_platforms/corvanta_action_factory.h"
#include "nubo/robot_platforms/corvanta_artifact_provider_impl.h"
#include "nubo/robot_platforms/corvanta_customer_log_provider.h"
#include "nubo/robot_platforms/corvanta_diagnosis_provider.h"
#include "nubo/robot_platforms/corvanta_impact_sensor_impl.h"
#include "nubo/robot_platforms/corvanta_location_provider_impl.h"
#include "nubo/robot_platforms/corvanta_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_move_action_impl.h"
#include "nubo/robot_platforms/corvanta_movement_controller.h"
#include "nubo/robot_platforms/corvanta_statistics_provider_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_action_impl.h"
#include "nubo/robot_platforms/corvanta_sweep_motion_planner_impl.h"
#include "nubo/robot_platforms/corvanta_system_resource_impl.h"
#include "nubo/robot_platforms/message_log_fetcher.h"

namespace {

namespace rp = nubo::robot_platforms;
namespace rpd = nubo::robot_platforms::detail;
// Runs one parameterised test over a table of named build functions, which construct their object
// from whatever client pointer they are given. buildCases() makes the table, through over<T>()
// where the client is the sole argument and through written-out lambdas elsewhere. The test body
// passes an empty pointer to a row and expects the build itself to throw. A further type is
// covered by adding a row.
typedef boost::shared_ptr<rpd::CorvantaAsyncClient> ClientPtr;

// One object built over an empty client pointer.
struct BuildCase {
  std::string name;
  // The client is a parameter and not a capture, so the table holds no client and the test body
  // chooses the pointer.
  std::function<void(const ClientPtr&)> build;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const BuildCase& row, std::ostream* os) { *os << row.name; }

template <class T>
BuildCase over(const std::string& name) {
  // T has to be constructible from the client alone. The object is a local, so one that does get
  // built is destroyed before the call returns.
  return BuildCase{name, [](const ClientPtr& client) { T built(client); }};
}

std::vector<BuildCase> buildCases() {
  return {
      over<rpd::CorvantaArtifactProviderImpl>("artifact_provider"),
      over<rpd::CorvantaImpactSensorImpl>("impact_sensor"),
      over<rpd::CorvantaLocationProviderImpl>("location_provider"),
      over<rpd::CorvantaMotionPlannerImpl>("motion_planner"),
      over<rpd::CorvantaSweepMotionPlannerImpl>("sweep_motion_planner"),
      over<rpd::CorvantaStatisticsProviderImpl>("statistics_provider"),
      over<rpd::CorvantaSystemResourceImpl>("system_resource"),
      over<rpd::CorvantaAgentSystemResourceImpl>("agent_system_resource"),
      over<rp::CorvantaDiagnosisProvider>("diagnosis_provider"),
      over<rp::CorvantaCustomerLogProvider>("customer_log_provider"),
      over<rp::CorvantaMovementController>("movement_controller"),
      {"move_action",
       [](const ClientPtr& client) { rpd::CorvantaMoveActionImpl action(client, 1, "MoveAction"); }},
      {"sweep_action",
       [](const ClientPtr& client) {
         rpd::CorvantaSweepActionImpl action(client, 1, "SweepAction");
       }},
      {"action_from_the_factory",
       [](const ClientPtr& client) {
         // The returned action is dropped, since the exception has to come out of the call itself.
         rpd::CorvantaActionFactory::constructAction(client,
                                                     rpd::objects::MoveActionInfo(0, 1, "", 1));
       }},
      // The fetcher is only ever built over a provider, which has to have a
      // client of its own.
      {"message_log_fetcher_over_a_diagnosis_provider",
       [](const ClientPtr& client) {
         // The provider is an argument, so it is built first; when it refuses the client, the
         // fetcher's constructor is not reached.
         rp::diagnosis::MessageLogFetcher fetcher(
             boost::make_shared<rp::CorvantaDiagnosisProvider>(client));
       }},
  };
}

class TransportClientCheck : public ::testing::TestWithParam<BuildCase> {};

TEST_P(TransportClientCheck, AnEmptyClientIsRefusedWhenBuilt) {
  const BuildCase& row = GetParam();
  nubo::testing::expectPlatformException([&] { row.build(ClientPtr()); },
                                         "InvalidArgumentsException", "no transport client");
}

// The table is built while tests are being registered; that is harmless because rows store
// functions and construct nothing until a test calls them.
INSTANTIATE_TEST_SUITE_P(Objects, TransportClientCheck, ::testing::ValuesIn(buildCases()),
                         nubo::testing::RowName());

}  // namespace
