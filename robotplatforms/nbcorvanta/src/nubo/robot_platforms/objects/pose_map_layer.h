#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_POSE_MAP_LAYER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_POSE_MAP_LAYER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/pose.h"
#include "nubo/robot_platforms/objects/map_layer.h"
#include "nubo/robot_platforms/objects/metadata.h"

namespace nubo { namespace robot_platforms { namespace objects {

// One named pose of a pose layer, such as the home dock. Tags and flags are
// carried as data and mean nothing inside this library.
struct PoseEntry {
  PoseEntry() : flags(0) {}

  std::string name;
  std::vector<std::string> tags;
  nubo::core::Pose pose;
  std::uint8_t flags;
  Metadata metadata;
};

class PoseMapLayer : public MapLayer {
public:
  static const char* const Type;

  PoseMapLayer() {}
  ~PoseMapLayer() override;

  const std::map<std::string, PoseEntry>& poses() const { return poses_; }
  std::map<std::string, PoseEntry>& poses() { return poses_; }

  void clear() override;

private:
  std::map<std::string, PoseEntry> poses_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
