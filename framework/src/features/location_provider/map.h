#ifndef NUBO_FEATURES_LOCATION_PROVIDER_MAP_H
#define NUBO_FEATURES_LOCATION_PROVIDER_MAP_H

#include <vector>

#include <Eigen/Core>
#include <boost/enable_shared_from_this.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "core/object_handle.h"
#include "core/rectangle.h"
#include "features/location_provider/map_types.h"
#include "system/io/i_serializable.h"

namespace nubo { namespace features { namespace location_provider {

namespace detail {

// The implementation behind a map handle. Always owned by boost::shared_ptr.
// The getters return references into the map, through which a caller may
// also change it while building a map.
class MapImpl : public boost::enable_shared_from_this<MapImpl>, private boost::noncopyable {
public:
  typedef Eigen::Matrix<float, 2, 1, 0, 2, 1> Vector2f;
  typedef Eigen::Matrix<int, 2, 1, 0, 2, 1> Vector2i;
  typedef nubo::core::detail::_Rectangle<Vector2f> Rectangle;

  virtual ~MapImpl();

  // x, y, width and height of the covered area, metres.
  virtual Rectangle& getMapArea() = 0;
  // x, y of the grid's corner, metres.
  virtual Vector2f& getMapPosition() = 0;
  // Width and height, in cells.
  virtual Vector2i& getMapDimension() = 0;
  // Metres per cell along x and y.
  virtual Vector2f& getMapResolution() = 0;
  virtual unsigned long long getMapTimestamp() = 0;
  // The cells, row after row: cell (x, y) at index y * width + x.
  virtual std::vector<unsigned char>& getMapData() = 0;
  virtual void clear() = 0;
  virtual MapType getMapType() = 0;
};

}  // namespace detail

// A map of the location feature: a handle over a shared implementation
// (copies share the map). The stream operations put the map on a byte stream
// in the bitmap form:
//   x, y (float), width, height (int), resolution (float),
//   cells (unsigned 32-bit count, then the bytes)
// little-endian, no padding. Time stamp, type and area are not part of it.
class Map : public nubo::system::ObjectHandle<Map, detail::MapImpl>,
            public virtual nubo::system::io::ISerializable {
public:
  typedef detail::MapImpl::Vector2f Vector2f;
  typedef detail::MapImpl::Vector2i Vector2i;
  typedef detail::MapImpl::Rectangle Rectangle;

  // An empty handle.
  Map();
  Map(const boost::shared_ptr<detail::MapImpl>& impl);
  Map(const Map& other);
  Map& operator=(const Map& other);
  ~Map() override;

  // Reads the bitmap form. An empty handle first receives a new bitmap map.
  // A form with a negative width or height, or with a cell count other than
  // width * height, is refused. On failure the map keeps its values.
  bool readFromStream(nubo::system::io::IStream& stream) override;
  // Writes the bitmap form (for a points map, its grid); false for an empty
  // handle or a failing stream.
  bool writeToStream(nubo::system::io::IStream& stream) const override;

  // Calls on an empty handle throw nubo::robot_platforms::OperationFailException.
  Rectangle& getMapArea() const;
  Vector2f& getMapPosition() const;
  Vector2i& getMapDimension() const;
  Vector2f& getMapResolution() const;
  unsigned long long getMapTimestamp() const;
  std::vector<unsigned char>& getMapData() const;
  MapType getMapType() const;
};

namespace detail {

// A handle of kind T (BitmapMap or PointsMap) over the same implementation as
// `map` when that implementation is of T's kind; otherwise an empty T.
template <class T>
struct map_caster {
  static T cast(const Map& map) { return nubo::system::detail::narrowHandle<T>(map); }
};

}  // namespace detail

}}}  // namespace nubo::features::location_provider

#endif
