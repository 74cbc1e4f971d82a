#ifndef NUBO_ROBOT_PLATFORMS_AGENT_REST_PATH_H
#define NUBO_ROBOT_PLATFORMS_AGENT_REST_PATH_H

#include <string>

#include "features/artifact_provider/artifact_usage.h"

// The paths of the agent's REST resources, as they follow "/corvanta/" in the
// URL.
namespace nubo { namespace robot_platforms { namespace detail { namespace rest_path {

// "/corvanta/" followed by `path` unchanged.
std::string corvantaPath(const std::string& path);

// `prefix`, then "wall" for virtual walls or "track" for virtual tracks, then
// "s" when `plural` is set. Any other usage throws std::invalid_argument
// "usage".
std::string linesPath(const std::string& prefix,
                      nubo::features::artifact_provider::ArtifactUsage usage, bool plural);

// A text taken from an argument (a topic name, a command name) made safe as
// the end of a path: the pieces between its '/' separators are kept as path
// segments, each percent-escaped on its own (every byte but A-Z, a-z, 0-9,
// '-', '.' and '_'), and a piece that is "." or ".." has its dots escaped as
// well, so that no argument can leave the resource it names, add a query or
// a fragment, or be squashed away by the URL's dot-segment rules. An empty
// piece stays empty ("a//b", a trailing '/').
std::string argumentSegments(const std::string& text);

}}}}  // namespace nubo::robot_platforms::detail::rest_path

#endif
