#ifndef NUBO_FEATURES_MAP_PACKAGE_H
#define NUBO_FEATURES_MAP_PACKAGE_H

#include <Eigen/Core>

#include "core/rectangle.h"
#include "features/location_provider/map.h"
#include "features/location_provider/map_types.h"
#include "system/io/i_serializable.h"

namespace nubo { namespace robot_platforms { namespace detail { namespace objects {

// One map on its way to or from the robot: either a request for a map (type,
// kind and, optionally, an area) or a map with its type, kind and a flag
// telling that it replaces only part of the robot's map.
//
// Binary form (little-endian):
//   hasMap (1 byte), partially (1 byte), type (signed 32-bit),
//   kind (signed 32-bit), then the map in the bitmap form of Map.
// The area is not part of it.
class MapPackage : public virtual nubo::system::io::ISerializable {
public:
  typedef nubo::features::location_provider::Map Map;
  typedef nubo::features::location_provider::MapType MapType;
  typedef nubo::features::location_provider::MapKind MapKind;
  typedef nubo::core::detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rectangle;

  // An empty package: no map, zero area, bitmap type, exploration kind,
  // both flags false.
  MapPackage();
  // A request for the map of that type and kind within the area.
  MapPackage(const MapType& type, const Rectangle& area, const MapKind& kind);
  // A request without an area.
  MapPackage(const MapType& type, const MapKind& kind);
  // A package that carries `map` (shared, not copied).
  MapPackage(const Map& map, const MapType& type, const MapKind& kind, bool partially);
  MapPackage(const MapPackage& other);
  MapPackage& operator=(const MapPackage& other);
  ~MapPackage() override;

  // Writes the header and then the map. A stream failure within the header
  // throws the stream's exception; the result is that of writing the map,
  // so a request package (no map) gives false after its ten header bytes.
  bool writeToStream(nubo::system::io::IStream& stream) const override;
  // Reads the header and the map. Only the bitmap type and the exploration
  // and sweep kinds are accepted; anything else, a malformed map or a
  // failing stream gives false.
  bool readFromStream(nubo::system::io::IStream& stream) override;

  const Map& map() const { return map_; }
  Map& map() { return map_; }
  MapType type() const { return type_; }
  MapType& type() { return type_; }
  MapKind kind() const { return kind_; }
  MapKind& kind() { return kind_; }
  const Rectangle& area() const { return area_; }
  Rectangle& area() { return area_; }
  bool hasMap() const { return hasMap_; }
  bool& hasMap() { return hasMap_; }
  bool partially() const { return partially_; }
  bool& partially() { return partially_; }

private:
  Map map_;
  MapType type_;
  MapKind kind_;
  Rectangle area_;
  bool hasMap_;
  bool partially_;
};

}}}}  // namespace nubo::robot_platforms::detail::objects

#endif
