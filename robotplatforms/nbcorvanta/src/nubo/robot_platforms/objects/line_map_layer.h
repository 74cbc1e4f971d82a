#ifndef NUBO_ROBOT_PLATFORMS_OBJECTS_LINE_MAP_LAYER_H
#define NUBO_ROBOT_PLATFORMS_OBJECTS_LINE_MAP_LAYER_H

#include <map>
#include <string>

#include "core/location.h"
#include "nubo/robot_platforms/objects/map_layer.h"
#include "nubo/robot_platforms/objects/metadata.h"

namespace nubo { namespace robot_platforms { namespace objects {

// One line of a line layer (a virtual wall, a virtual track). Its name need
// not equal the key it is stored under; the map file stores the name, and
// a file with two lines of the same name in one layer does not load.
struct Line {
  std::string name;
  nubo::core::Location start;
  nubo::core::Location end;
  Metadata metadata;
};

class LineMapLayer : public MapLayer {
public:
  static const char* const Type;

  LineMapLayer() {}
  ~LineMapLayer() override;

  const std::map<std::string, Line>& lines() const { return lines_; }
  std::map<std::string, Line>& lines() { return lines_; }

  void clear() override;

private:
  std::map<std::string, Line> lines_;
};

}}}  // namespace nubo::robot_platforms::objects

#endif
