/*
 * Keeps a list of located points and turns it into a byte grid only when a grid getter asks for
 * it. The changeable index operator marks the grid stale; the position, dimension and data getters
 * then rebuild area, dimension and cells together from the points and the resolution. The stored
 * area is brought up to date only on that path, so a caller who needs the current area calls one
 * of those getters first. The handle checks the kind of its implementation and streams the points,
 * not the cells.
 */
#include "features/location_provider/points_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include <boost/make_shared.hpp>

#include "system/io/bounded_read.h"
#include "system/io/stream_operators.h"
#include "system/util/log_scope.h"

namespace nubo { namespace features { namespace location_provider {

namespace io = nubo::system::io;

namespace {

// The fewest bytes a point takes in the points form: id, x, y, circular
// error probability and the tag count.
const std::int64_t kMinPointBytes = 4 + 4 + 4 + 4 + 2;
const std::size_t kMaxTags = 255;
// The largest length that the 16-bit length field can carry; 65536 would wrap to 0 in the cast
// when a tag is written.
const std::size_t kMaxTagBytes = 65535;

// Truncation toward zero that stays defined for every double: values beyond
// the int range saturate, NaN gives 0.
int truncToInt(double v) {
  // Only NaN differs from itself. It must be caught here, because it would pass both range tests
  // below and reach the cast, which is undefined for it.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

bool isPositiveFinite(float v) { return std::isfinite(v) && v > 0.0f; }

nubo::system::util::LogScope s_log("nubo.features.location_provider.PointsMap");

}  // namespace

namespace detail {

PointsMapImpl::PointsMapImpl(unsigned long long timestamp)
    : points_(),
      gridUpToDate_(false),
      dimension_(0, 0),
      resolution_(0.05f, 0.05f),
      area_(),
      timestamp_(timestamp),
      data_(),
      position_(0.0f, 0.0f),
      warnedColumns_(-1.0),
      warnedRows_(-1.0) {}

PointsMapImpl::~PointsMapImpl() {}

MapImpl::Vector2f& PointsMapImpl::getMapPosition() {
  // The rebuild comes first because it sets the corner in area_. position_ is copied from there on
  // each call, so a value written through the returned reference lasts only until the next call.
  updateGridIfStale_();
  position_ = Vector2f(area_.x(), area_.y());
  return position_;
}

MapImpl::Vector2i& PointsMapImpl::getMapDimension() {
  updateGridIfStale_();
  return dimension_;
}

std::vector<unsigned char>& PointsMapImpl::getMapData() {
  // A rebuild reassigns the cells, so pointers and iterators into them must not be kept across a
  // later grid getter.
  updateGridIfStale_();
  return data_;
}

void PointsMapImpl::clear() {
  points_.clear();
  gridUpToDate_ = false;
  dimension_ = Vector2i(0, 0);
  area_.width() = 0.0f;
  area_.height() = 0.0f;
  timestamp_ = 0;
  data_.clear();
}

PointPDF& PointsMapImpl::operator[](unsigned int i) {
  if (i >= points_.size()) throw std::out_of_range("point index out of range");
  // The mark is made when the reference is handed out, not when the point is written. To change a
  // point after a grid getter has run, fetch it again through this operator.
  gridUpToDate_ = false;
  return points_[i];
}

const PointPDF& PointsMapImpl::operator[](unsigned int i) const {
  if (i >= points_.size()) throw std::out_of_range("point index out of range");
  return points_[i];
}

void PointsMapImpl::warnOversizeGrid_(double columns, double rows, double extentW, double extentH) {
  // Once per extent: every grid getter rebuilds a stale grid.
  if (columns == warnedColumns_ && rows == warnedRows_) return;
  // Only the latest extent is remembered, and clear() keeps it: the same oversize points loaded
  // again give no second warning unless a grid has been built or another extent reported in
  // between.
  warnedColumns_ = columns;
  warnedRows_ = rows;
  s_log.warn_out(
      "points map grid of %.0f x %.0f cells (%.3f m x %.3f m) exceeds %llu cells; "
      "the grid is left empty",
      columns, rows, extentW, extentH, static_cast<unsigned long long>(kMaxGridCells));
}

// A grid that cannot be built (unusable resolution or points, or a size
// beyond the bound) has no cells. It stays stale, so that a
// later change of the resolution or the points is picked up.
void PointsMapImpl::setEmptyGrid_() {
  // The corner in area_ is kept, so the position getter goes on returning the last one.
  dimension_ = Vector2i(0, 0);
  area_.width() = 0.0f;
  area_.height() = 0.0f;
  data_.clear();
}

void PointsMapImpl::updateGrid_() {
  if (points_.empty()) {
    return;
  }
  const float rxf = resolution_[0];
  const float ryf = resolution_[1];
  if (!isPositiveFinite(rxf) || !isPositiveFinite(ryf)) {
    setEmptyGrid_();
    return;
  }
  const double rx = rxf;
  const double ry = ryf;
  const double halfX = static_cast<float>(rxf / 2.0f);
  const double halfY = static_cast<float>(ryf / 2.0f);

  // Bounds of all discs.
  double minX = std::numeric_limits<double>::infinity();
  // The inverted infinities let the first point set all four bounds; the list is known not to be
  // empty here.
  double maxX = -std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxY = maxX;
  for (std::vector<PointPDF>::const_iterator it = points_.begin(); it != points_.end(); ++it) {
    const double x = it->location.x();
    const double y = it->location.y();
    const double r = it->circularErrorProbability;
    // One point with a non-finite coordinate or radius empties the whole grid, since it would
    // spoil the bounds shared by all points.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r)) {
      setEmptyGrid_();
      return;
    }
    minX = std::min(minX, x - r);
    maxX = std::max(maxX, x + r);
    minY = std::min(minY, y - r);
    maxY = std::max(maxY, y + r);
  }

  // Origin and extent, one cell wider on each side.
  const double ox = rx * ((minX - rx) / rx);
  const double oy = ry * ((minY - ry) / ry);
  const double extentW = rx * ((maxX + rx) / rx) - ox;
  const double extentH = ry * ((maxY + ry) / ry) - oy;
  // The added half cell makes the later truncation round to the nearest count, so a rounding error
  // just below a whole number loses no column. With resolution 0.5 and one point at (0, 0) of
  // radius 1, the origin is -1.5, the extent 3.0 and columns 6.5, which gives a width of 6.
  const double columns = (extentW + halfX) / rx;
  const double rows = (extentH + halfY) / ry;
  // Written as a negation so that NaN is refused too. A negative radius can turn the bounds around
  // and make a count negative.
  if (!(columns >= 0.0 && rows >= 0.0)) {
    setEmptyGrid_();
    return;
  }
  // A stray point far away must not make the getters build a grid of
  // hundreds of megabytes (or fail to allocate one): beyond the bound the
  // grid is empty, as for an unusable resolution.
  if (columns >= 2147483648.0 || rows >= 2147483648.0 ||
      std::floor(columns) * std::floor(rows) > static_cast<double>(kMaxGridCells)) {
    // At a resolution of 0.05 a square grid reaches the bound at 8192 x 8192 cells, about 410 m a
    // side.
    warnOversizeGrid_(std::floor(columns), std::floor(rows), extentW, extentH);
    setEmptyGrid_();
    return;
  }
  const int width = static_cast<int>(columns);
  const int height = static_cast<int>(rows);
  const std::uint64_t cellCount =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  // A grid within the bound re-arms the warning; -1 never equals a real count, as those are at
  // least 0 when compared.
  warnedColumns_ = -1.0;
  warnedRows_ = -1.0;

  dimension_ = Vector2i(width, height);
  area_ = Rectangle(static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(extentW),
                    static_cast<float>(extentH));
  // Wipes the marks of the previous grid. The loop below only ever sets 255, so overlapping discs
  // merge whatever the order of the points.
  data_.assign(static_cast<std::size_t>(cellCount), 0);

  for (std::vector<PointPDF>::const_iterator it = points_.begin(); it != points_.end(); ++it) {
    const double x = it->location.x();
    const double y = it->location.y();
    const double z = it->location.z();
    const double r = it->circularErrorProbability;
    // Clamping keeps the cell index inside data_. For the point of radius 1 above, x0 is 1 and x1
    // is 5, so columns 1 to 4 are tested, with centres at -0.75, -0.25, 0.25 and 0.75.
    const int x0 = std::max(0, truncToInt((x - r - ox) / rx));
    const int x1 = std::min(width - 1, truncToInt((x + r - ox) / rx));
    const int y0 = std::max(0, truncToInt((y - r - oy) / ry));
    const int y1 = std::min(height - 1, truncToInt((y + r - oy) / ry));
    // The upper bounds are excluded.
    for (int cy = y0; cy < y1; ++cy) {
      const double centreY = oy + static_cast<double>(static_cast<float>(cy) * ryf) + halfY;
      const std::size_t row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(width);
      for (int cx = x0; cx < x1; ++cx) {
        const double centreX = ox + static_cast<double>(static_cast<float>(cx) * rxf) + halfX;
        const double dx = centreX - x;
        const double dy = centreY - y;
        const double dz = 0.0 - z;
        // The height z counts towards the distance, so a raised point marks a smaller disc, and
        // none once |z| exceeds r. In the example, cell (1, 1) lies 1.06 away and stays 0, while
        // cell (2, 1) at 0.79 becomes 255.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= r) {
          data_[row + static_cast<std::size_t>(cx)] = 255;
        }
      }
    }
  }
  // Reached only after a complete build; the early returns leave the flag false, so the next grid
  // getter tries again.
  gridUpToDate_ = true;
}

}  // namespace detail

PointsMap::PointsMap() {}

PointsMap::PointsMap(const boost::shared_ptr<detail::PointsMapImpl>& impl)
    : Map(boost::shared_ptr<detail::MapImpl>(impl)) {}

// ISerializable is a virtual base, so the most derived class constructs it; Map's own initialiser
// for it is not used when a PointsMap is copied.
PointsMap::PointsMap(const PointsMap& other) : nubo::system::io::ISerializable(other), Map(other) {}

PointsMap& PointsMap::operator=(const PointsMap& other) {
  Map::operator=(other);
  return *this;
}

PointsMap::~PointsMap() {}

PointsMap PointsMap::createMap(unsigned long long timestamp) {
  return PointsMap(boost::make_shared<detail::PointsMapImpl>(timestamp));
}

bool PointsMap::readFromStream(io::IStream& stream) {
  try {
    if (!impl_) {
      impl_ = boost::make_shared<detail::PointsMapImpl>(0ULL);
    }
    boost::shared_ptr<detail::PointsMapImpl> impl =
        boost::dynamic_pointer_cast<detail::PointsMapImpl>(impl_);
    // Tested before anything is read or cleared, so a map of another kind and the stream both stay
    // untouched.
    if (!impl) {
      return false;
    }
    impl->clear();
    unsigned long long timestamp = 0;
    stream >> timestamp;
    impl->setMapTimestamp(timestamp);
    float resolution = 0.0f;
    stream >> resolution;
    impl->getMapResolution() = Vector2f(resolution, resolution);
    unsigned int count = 0;
    stream >> count;
    // The count came from the stream: it must not size anything beyond
    // the points that the remaining bytes can hold.
    const std::int64_t remaining = io::detail::remainingBytes(stream);
    // With 40 bytes left, 40 / 18 gives room for 2 points, so a count of 3 is refused. A negative
    // value means that the stream cannot tell; the loop then reads until it is done or a read
    // fails.
    if (remaining >= 0 && remaining / kMinPointBytes < static_cast<std::int64_t>(count)) {
      return false;
    }
    for (unsigned int i = 0; i < count; ++i) {
      PointPDF point;
      float x = 0.0f;
      float y = 0.0f;
      unsigned short tagCount = 0;
      stream >> point.id >> x >> y >> point.circularErrorProbability >> tagCount;
      // The points form carries no height, so a point written with a nonzero z comes back with z
      // 0.
      point.location = nubo::core::Location(x, y, 0.0);
      for (unsigned short t = 0; t < tagCount; ++t) {
        unsigned short length = 0;
        stream >> length;
        // The 16-bit length limits this allocation to 65535 bytes even before the bytes are known
        // to be there.
        std::string tag(length, '\0');
        if (length > 0) stream.exactRead(&tag[0], length);
        point.tags.push_back(std::move(tag));
      }
      // The list grows only after a point has been read whole, so a failure midway leaves no
      // half-filled entry. The index operator then marks the grid stale, which resize() does not
      // do.
      impl->resize(i + 1);
      (*impl)[i] = std::move(point);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool PointsMap::writeToStream(io::IStream& stream) const {
  boost::shared_ptr<detail::PointsMapImpl> impl =
      boost::dynamic_pointer_cast<detail::PointsMapImpl>(impl_);
  if (!impl) {
    return false;
  }
  try {
    // Points are read through the constant form, which leaves the grid
    // as it is.
    const detail::PointsMapImpl& points = *impl;
    const unsigned int count = points.size();
    // Only the x resolution is written; the reader applies it to both axes.
    stream << impl->getMapTimestamp() << impl->getMapResolution()[0] << count;
    for (unsigned int i = 0; i < count; ++i) {
      const PointPDF& point = points[i];
      stream << point.id << static_cast<float>(point.location.x())
             << static_cast<float>(point.location.y()) << point.circularErrorProbability;
      // The limits are checked while writing, so a refusal here or at a tag leaves the output cut
      // short after the header and the earlier points.
      if (point.tags.size() > kMaxTags) {
        return false;
      }
      stream << static_cast<unsigned short>(point.tags.size());
      for (std::vector<std::string>::const_iterator tag = point.tags.begin();
           tag != point.tags.end(); ++tag) {
        if (tag->size() > kMaxTagBytes) {
          return false;
        }
        stream << static_cast<unsigned short>(tag->size());
        stream.exactWrite(tag->data(), static_cast<unsigned int>(tag->size()));
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void PointsMap::clear() { implAs_<detail::PointsMapImpl>()->clear(); }

unsigned int PointsMap::size() const { return implAs_<detail::PointsMapImpl>()->size(); }

void PointsMap::resize(unsigned int n) { implAs_<detail::PointsMapImpl>()->resize(n); }

PointPDF& PointsMap::operator[](unsigned int i) { return (*implAs_<detail::PointsMapImpl>())[i]; }

const PointPDF& PointsMap::operator[](unsigned int i) const {
  // The implementation is reached in its changeable form even through a constant handle, so the
  // overload that marks the grid stale is chosen, and mere reading costs a rebuild at the next
  // grid getter.
  return (*implAs_<detail::PointsMapImpl>())[i];
}

}}}  // namespace nubo::features::location_provider
