#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CLIENT_BODIES_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CLIENT_BODIES_H

#include <json/json.h>

#include "nubo/robot_platforms/agent/rest_serializer.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client_args.h"

// Builders of the REST request bodies, shared by the files that implement
// CorvantaHttpsClient's operations. The values' common JSON forms and the
// small argument builders are those of the controller's commands
// (tcp_args); this adds the agent's own forms.
namespace nubo { namespace robot_platforms { namespace detail { namespace rest_body {

using tcp_args::form;

// The agent's REST form of a value (rest_serializer.h).
template <class T>
inline Json::Value restForm(const T& value) {
  return Serializer<T>::serialize(value);
}

}}}}  // namespace nubo::robot_platforms::detail::rest_body

#endif
