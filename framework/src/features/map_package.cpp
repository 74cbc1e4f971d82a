/*
 * Builds, copies and streams a map together with its type, kind and flags. The constructors set
 * the flags that tell a request from a package with a map, and the stream functions put a fixed
 * header in front of the map's own bytes. Writer and reader must keep the same field order and
 * widths, since nothing in the header marks where a field starts.
 */
#include "features/map_package.h"

#include <cstdint>
#include <exception>

#include "system/io/stream_operators.h"

namespace nubo { namespace robot_platforms { namespace detail { namespace objects {

namespace lp = nubo::features::location_provider;
namespace io = nubo::system::io;

MapPackage::MapPackage()
    : map_(),
      type_(lp::MapTypeBitmap8Bit),
      kind_(lp::MapKindExploreMap),
      area_(),
      hasMap_(false),
      partially_(false) {}

MapPackage::MapPackage(const MapType& type, const Rectangle& area, const MapKind& kind)
    : map_(), type_(type), kind_(kind), area_(area), hasMap_(false), partially_(false) {}

MapPackage::MapPackage(const MapType& type, const MapKind& kind)
    : map_(), type_(type), kind_(kind), area_(), hasMap_(false), partially_(false) {}

// The flag is set because a map argument was given; the handle itself is not examined.
MapPackage::MapPackage(const Map& map, const MapType& type, const MapKind& kind, bool partially)
    : map_(map), type_(type), kind_(kind), area_(), hasMap_(true), partially_(partially) {}

// ISerializable is a virtual base, so it is named here; otherwise a copy would default-construct
// it.
MapPackage::MapPackage(const MapPackage& other)
    : nubo::system::io::ISerializable(other),
      map_(other.map_),
      type_(other.type_),
      kind_(other.kind_),
      area_(other.area_),
      hasMap_(other.hasMap_),
      partially_(other.partially_) {}

MapPackage& MapPackage::operator=(const MapPackage& other) {
  map_ = other.map_;
  type_ = other.type_;
  kind_ = other.kind_;
  area_ = other.area_;
  hasMap_ = other.hasMap_;
  partially_ = other.partially_;
  return *this;
}

MapPackage::~MapPackage() {}

bool MapPackage::writeToStream(io::IStream& stream) const {
  stream << hasMap_ << partially_ << static_cast<std::int32_t>(type_)
         << static_cast<std::int32_t>(kind_);
  // Whatever the map's kind, it goes in the bitmap form: a points map as its
  // grid. An empty map writes nothing and gives false.
  return map_.Map::writeToStream(stream);
}

bool MapPackage::readFromStream(io::IStream& stream) {
  try {
    stream >> hasMap_ >> partially_;
    std::int32_t type = 0;
    stream >> type;
    // The raw number is checked before the cast, so type_ takes only an accepted value; kind_ is
    // handled likewise below. The two flags are already overwritten by then, so a false result
    // does not mean an unchanged package.
    if (type != lp::MapTypeBitmap8Bit) {
      return false;
    }
    type_ = static_cast<MapType>(type);
    std::int32_t kind = 0;
    stream >> kind;
    if (kind != lp::MapKindExploreMap && kind != lp::MapKindSweepMap) {
      return false;
    }
    kind_ = static_cast<MapKind>(kind);
  } catch (const std::exception&) {
    return false;
  }
  // The map is read whatever hasMap_ says, and area_ keeps its former value.
  return map_.Map::readFromStream(stream);
}

}}}}  // namespace nubo::robot_platforms::detail::objects
