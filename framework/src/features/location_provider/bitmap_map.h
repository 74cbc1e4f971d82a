#ifndef NUBO_FEATURES_LOCATION_PROVIDER_BITMAP_MAP_H
#define NUBO_FEATURES_LOCATION_PROVIDER_BITMAP_MAP_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/location_provider/map.h"

namespace nubo { namespace features { namespace location_provider {

namespace detail {

// A grid of one byte per cell, with the corner of the grid (position) and the
// size of a cell (resolution). A new one has every number 0 and no cells.
class BitmapMapImpl : public MapImpl {
public:
  BitmapMapImpl();
  ~BitmapMapImpl() override;

  Rectangle& getMapArea() override { return area_; }
  Vector2f& getMapPosition() override { return position_; }
  Vector2i& getMapDimension() override { return dimension_; }
  Vector2f& getMapResolution() override { return resolution_; }
  unsigned long long getMapTimestamp() override { return timestamp_; }
  std::vector<unsigned char>& getMapData() override { return data_; }
  MapType getMapType() override { return MapTypeBitmap8Bit; }

  // The one cell format: a byte per cell.
  int getMapFormat() const { return 0; }

  // Dimension (0, 0), area width and height 0, time stamp 0, no cells; the
  // position, the resolution and the area's corner stay.
  void clear() override;

  // Sets every value at once. The area is (x, y, width * resolution,
  // height * resolution). The cell count is taken as given. The second form
  // takes the cells over instead of copying them.
  void setMapData(float x, float y, int width, int height, float resolution,
                  const std::vector<unsigned char>& cells, unsigned long long timestamp);
  void setMapData(float x, float y, int width, int height, float resolution,
                  std::vector<unsigned char>&& cells, unsigned long long timestamp);

private:
  Vector2f position_;
  Vector2i dimension_;
  Vector2f resolution_;
  Rectangle area_;
  unsigned long long timestamp_;
  std::vector<unsigned char> data_;
};

}  // namespace detail

// The handle of a bitmap map. Its stream form is the bitmap form of Map.
class BitmapMap : public Map {
public:
  typedef detail::BitmapMapImpl interface_type;

  // An empty handle.
  BitmapMap();
  BitmapMap(const boost::shared_ptr<detail::BitmapMapImpl>& impl);
  BitmapMap(const BitmapMap& other);
  BitmapMap& operator=(const BitmapMap& other);
  ~BitmapMap() override;

  // A handle over a new, empty bitmap map.
  static BitmapMap createMap();

  // The calls below throw nubo::robot_platforms::OperationFailException on an
  // empty handle or one over another kind of map.
  int getMapFormat() const;
  void clear();
  void setMapData(float x, float y, int width, int height, float resolution,
                  const std::vector<unsigned char>& cells, unsigned long long timestamp);
  void setMapData(float x, float y, int width, int height, float resolution,
                  std::vector<unsigned char>&& cells, unsigned long long timestamp);
  std::vector<unsigned char>& getMapData() const;
};

}}}  // namespace nubo::features::location_provider

#endif
