#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CLIENT_BODIES_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_CLIENT_BODIES_H

#include <json/json.h>

#include "nubo/robot_platforms/agent/rest_serializer.h"
#include "system/serialization/json/json_builders.h"

// Builders of the REST request bodies, shared by the files that implement
// CorvantaHttpsClient's operations. The values' common JSON forms and the
// small builders that both transports use are those of the JSON layer
// (json_builders.h); this adds the agent's own forms.
namespace nubo { namespace robot_platforms { namespace detail { namespace rest_body {

// The agent's REST form of a value (rest_serializer.h).
template <class T>
inline Json::Value restForm(const T& value) {
  return Serializer<T>::serialize(value);
}

}}}}  // namespace nubo::robot_platforms::detail::rest_body

#endif
