/*
 * Holds a byte-per-cell map and the handle through which callers use it. The handle keeps no map
 * data: its calls fetch the BitmapMapImpl through implAs_ and act on that object. Both setMapData
 * forms end in the moving one, the single place where position, dimension, resolution, area, cells
 * and time stamp are set together and kept consistent.
 */
#include "features/location_provider/bitmap_map.h"

#include <utility>

#include <boost/make_shared.hpp>

namespace nubo { namespace features { namespace location_provider {

namespace detail {

BitmapMapImpl::BitmapMapImpl()
    : position_(0.0f, 0.0f),
      dimension_(0, 0),
      resolution_(0.0f, 0.0f),
      area_(),
      timestamp_(0),
      data_() {}

BitmapMapImpl::~BitmapMapImpl() {}

// Only the area's width and height are written, so a map set at (1, 2) has the area (1, 2, 0, 0)
// afterwards.
void BitmapMapImpl::clear() {
  dimension_ = Vector2i(0, 0);
  area_.width() = 0.0f;
  area_.height() = 0.0f;
  timestamp_ = 0;
  data_.clear();
}

void BitmapMapImpl::setMapData(float x, float y, int width, int height, float resolution,
                               const std::vector<unsigned char>& cells,
                               unsigned long long timestamp) {
  // The explicit copy is a temporary, which selects the moving overload; passing cells itself
  // would call this function again without end.
  setMapData(x, y, width, height, resolution, std::vector<unsigned char>(cells), timestamp);
}

void BitmapMapImpl::setMapData(float x, float y, int width, int height, float resolution,
                               std::vector<unsigned char>&& cells, unsigned long long timestamp) {
  position_ = Vector2f(x, y);
  dimension_ = Vector2i(width, height);
  resolution_ = Vector2f(resolution, resolution);
  // 200 by 100 cells at resolution 0.05 cover an area of about 10 by 5. Neither the sign of the
  // sizes nor width * height against the number of cells is checked.
  const float areaWidth = static_cast<float>(width) * resolution;
  const float areaHeight = static_cast<float>(height) * resolution;
  area_ = Rectangle(x, y, areaWidth, areaHeight);
  // A named rvalue reference is an lvalue, so without std::move the cells would be copied.
  data_ = std::move(cells);
  timestamp_ = timestamp;
}

}  // namespace detail

BitmapMap::BitmapMap() {}

BitmapMap::BitmapMap(const boost::shared_ptr<detail::BitmapMapImpl>& impl)
    : Map(boost::shared_ptr<detail::MapImpl>(impl)) {}

// ISerializable is a virtual base, which the most derived class initializes itself, so it is named
// here beside Map.
BitmapMap::BitmapMap(const BitmapMap& other) : nubo::system::io::ISerializable(other), Map(other) {}

BitmapMap& BitmapMap::operator=(const BitmapMap& other) {
  Map::operator=(other);
  return *this;
}

BitmapMap::~BitmapMap() {}

BitmapMap BitmapMap::createMap() { return BitmapMap(boost::make_shared<detail::BitmapMapImpl>()); }

int BitmapMap::getMapFormat() const { return implAs_<detail::BitmapMapImpl>()->getMapFormat(); }

void BitmapMap::clear() { implAs_<detail::BitmapMapImpl>()->clear(); }

void BitmapMap::setMapData(float x, float y, int width, int height, float resolution,
                           const std::vector<unsigned char>& cells, unsigned long long timestamp) {
  implAs_<detail::BitmapMapImpl>()->setMapData(x, y, width, height, resolution, cells, timestamp);
}

void BitmapMap::setMapData(float x, float y, int width, int height, float resolution,
                           std::vector<unsigned char>&& cells, unsigned long long timestamp) {
  implAs_<detail::BitmapMapImpl>()->setMapData(x, y, width, height, resolution, std::move(cells),
                                               timestamp);
}

// Although the method is const, the reference is to the map's own cells: writing through it
// changes the map, and it must not outlive the implementation object.
std::vector<unsigned char>& BitmapMap::getMapData() const {
  return implAs_<detail::BitmapMapImpl>()->getMapData();
}

}}}  // namespace nubo::features::location_provider
