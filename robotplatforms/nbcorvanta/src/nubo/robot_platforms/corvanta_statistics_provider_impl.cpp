/*
 * Fetches single figures from the robot's statistics. A getter picks an option, statistics_ sends
 * it and blocks for the raw JSON reply, and convertFigure turns that reply into the getter's
 * number type. Failures of the request and of the conversion take separate ways out.
 */
#include "nubo/robot_platforms/corvanta_statistics_provider_impl.h"

#include <stdexcept>
#include <utility>

#include <json/json.h>

#include "core/error_handler.h"
#include "nubo/robot_platforms/corvanta_request_timing.h"
#include "system/serialization/json/json_convert.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace robot_platforms { namespace detail {

namespace sp = nubo::features::statistics_provider;
namespace json = nubo::system::serialization::json;
using nubo::system::util::awaitFor;

namespace {

// A figure that does not convert is a reply the library cannot read.
template <class Convert>
auto convertFigure(const Json::Value& figure, Convert convert) -> decltype(convert(figure)) {
  // Only the conversion is inside the try: the getters evaluate statistics_ as an argument, before
  // this function is entered, so a failed request keeps its own exception and does not become a
  // parse error.
  try {
    return convert(figure);
  } catch (const std::runtime_error&) {
    CorvantaErrorHandler::bad_response();
  }
}

}  // namespace

CorvantaStatisticsProviderImpl::CorvantaStatisticsProviderImpl(
    boost::shared_ptr<CorvantaAsyncClient> client, int timeoutMs)
    : client_(checkedClient(std::move(client))), timeoutMs_(timeoutMs) {}

CorvantaStatisticsProviderImpl::~CorvantaStatisticsProviderImpl() {}

bool CorvantaStatisticsProviderImpl::initialize() { return true; }

bool CorvantaStatisticsProviderImpl::finalize() { return true; }

Json::Value CorvantaStatisticsProviderImpl::statistics_(sp::StatisticsOption option) const {
  // Capturing the member by name would capture this; the local copy gives the lambda its own share
  // of the client.
  const boost::shared_ptr<CorvantaAsyncClient> client = client_;
  return awaitFor<Json::Value, CorvantaErrorHandler>(
      timeoutMs_, [client, option](Callback<Json::Value>::type callback) {
        client->asyncGetStatistics(option, callback);
      });
}

std::int32_t CorvantaStatisticsProviderImpl::getSweepTimeMs() {
  // By the rules of the header, a reply of 1500.9 gives 1500 and null gives 0.
  return convertFigure(statistics_(sp::StatisticsOptionSweepTime),
                       [](const Json::Value& v) { return json::toInt(v); });
}

double CorvantaStatisticsProviderImpl::getOdometry() {
  return convertFigure(statistics_(sp::StatisticsOptionOdometry),
                       [](const Json::Value& v) { return json::toDouble(v); });
}

double CorvantaStatisticsProviderImpl::getSystemRunningTime() {
  return convertFigure(statistics_(sp::StatisticsOptionSystemRunningTime),
                       [](const Json::Value& v) { return json::toDouble(v); });
}

}}}  // namespace nubo::robot_platforms::detail
