#include "features/location_provider/map.h"

#include <cstdint>
#include <exception>

#include <boost/make_shared.hpp>

#include "features/location_provider/bitmap_map.h"
#include "system/io/bounded_read.h"
#include "system/io/stream_operators.h"

namespace nubo { namespace features { namespace location_provider {

namespace io = nubo::system::io;

namespace detail {

MapImpl::~MapImpl() {}

}  // namespace detail

namespace {

// Reads `count` cell bytes into `cells`. The count came from the stream, so a
// long block is sized only once the stream shows that the bytes are there
// (or, on a stream that cannot tell, grows with the bytes that arrive).
bool readCells(io::IStream& stream, std::uint32_t count, std::vector<unsigned char>& cells) {
  if (count > io::detail::kDirectReadLimit) {
    const std::int64_t remaining = io::detail::remainingBytes(stream);
    if (remaining >= 0 && remaining < static_cast<std::int64_t>(count)) {
      return false;
    }
    if (remaining < 0) {
      cells.clear();
      return io::detail::appendChunked(stream, cells, count) == count;
    }
  }
  cells.resize(count);
  stream.exactRead(cells.data(), count);
  return true;
}

}  // namespace

Map::Map() {}

Map::Map(const boost::shared_ptr<detail::MapImpl>& impl)
    : nubo::system::ObjectHandle<Map, detail::MapImpl>(impl) {}

Map::Map(const Map& other)
    : nubo::system::io::ISerializable(other),
      nubo::system::ObjectHandle<Map, detail::MapImpl>(other) {}

Map& Map::operator=(const Map& other) {
  impl_ = other.impl_;
  return *this;
}

Map::~Map() {}

bool Map::readFromStream(io::IStream& stream) {
  try {
    if (!impl_) {
      impl_ = boost::make_shared<detail::BitmapMapImpl>();
    }
    float x = 0.0f;
    float y = 0.0f;
    int width = 0;
    int height = 0;
    float resolution = 0.0f;
    std::uint32_t count = 0;
    stream >> x >> y >> width >> height >> resolution >> count;
    // A map whose cells do not fill its grid exactly would be indexed
    // past its end by every reader of the cells.
    if (width < 0 || height < 0 ||
        static_cast<std::uint64_t>(count) !=
            static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height)) {
      return false;
    }
    std::vector<unsigned char> cells;
    if (!readCells(stream, count, cells)) {
      return false;
    }
    detail::MapImpl& impl = *impl_;
    impl.getMapData().swap(cells);
    impl.getMapPosition() = Vector2f(x, y);
    impl.getMapDimension() = Vector2i(width, height);
    impl.getMapResolution() = Vector2f(resolution, resolution);
    const float areaWidth = static_cast<float>(width) * resolution;
    const float areaHeight = static_cast<float>(height) * resolution;
    impl.getMapArea() = Rectangle(x, y, areaWidth, areaHeight);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Map::writeToStream(io::IStream& stream) const {
  if (!impl_) {
    return false;
  }
  try {
    detail::MapImpl& impl = *impl_;
    // A points map rebuilds its grid here when it is stale.
    const Vector2f position = impl.getMapPosition();
    const Vector2i dimension = impl.getMapDimension();
    const Vector2f resolution = impl.getMapResolution();
    stream << position[0] << position[1] << dimension[0] << dimension[1] << resolution[0]
           << impl.getMapData();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Map::Rectangle& Map::getMapArea() const { return checkedImpl_().getMapArea(); }

Map::Vector2f& Map::getMapPosition() const { return checkedImpl_().getMapPosition(); }

Map::Vector2i& Map::getMapDimension() const { return checkedImpl_().getMapDimension(); }

Map::Vector2f& Map::getMapResolution() const { return checkedImpl_().getMapResolution(); }

unsigned long long Map::getMapTimestamp() const { return checkedImpl_().getMapTimestamp(); }

std::vector<unsigned char>& Map::getMapData() const { return checkedImpl_().getMapData(); }

MapType Map::getMapType() const { return checkedImpl_().getMapType(); }

}}}  // namespace nubo::features::location_provider
