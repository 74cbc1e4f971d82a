#include "nubo/robot_platforms/agent/rest_path.h"

#include <stdexcept>

#include "system/http/url_query.h"

namespace nubo { namespace robot_platforms { namespace detail { namespace rest_path {

namespace {

std::string escapedSegment(const std::string& piece) {
  if (piece == "." || piece == "..") {
    std::string dots;
    for (std::string::size_type i = 0; i < piece.size(); ++i) dots += "%2E";
    return dots;
  }
  return nubo::system::http::escape(piece);
}

}  // namespace

std::string corvantaPath(const std::string& path) { return "/corvanta/" + path; }

std::string linesPath(const std::string& prefix,
                      nubo::features::artifact_provider::ArtifactUsage usage, bool plural) {
  std::string path = prefix;
  switch (usage) {
    case nubo::features::artifact_provider::ArtifactUsageVirtualWall:
      path += "wall";
      break;
    case nubo::features::artifact_provider::ArtifactUsageVirtualTrack:
      path += "track";
      break;
    default:
      throw std::invalid_argument("usage");
  }
  if (plural) path += 's';
  return path;
}

std::string argumentSegments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type slash = text.find('/', start);
    const std::string::size_type end = slash == std::string::npos ? text.size() : slash;
    out += escapedSegment(text.substr(start, end - start));
    if (slash == std::string::npos) break;
    out += '/';
    start = slash + 1;
  }
  return out;
}

}}}}  // namespace nubo::robot_platforms::detail::rest_path
