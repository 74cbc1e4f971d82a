#ifndef NUBO_FEATURES_LOCATION_PROVIDER_POINTS_MAP_H
#define NUBO_FEATURES_LOCATION_PROVIDER_POINTS_MAP_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "features/location_provider/map.h"
#include "features/location_provider/point_pdf.h"

namespace nubo { namespace features { namespace location_provider {

namespace detail {

// A list of located points that rasterises itself into a grid on demand:
// every cell whose centre lies within a point's circular error probability of
// the point is 255, every other cell 0. The grid is rebuilt by the position,
// dimension and data getters whenever a change of the points may have made it
// stale.
//
// The grid holds at most kMaxGridCells cells (64 Mi, one byte each). Points
// spread wider than that (one stray point a few hundred metres away at the
// default resolution) give the empty grid that an unusable resolution gives,
// with a warning under "nubo.features.location_provider.PointsMap" that names
// the extent, once per extent.
class PointsMapImpl : public MapImpl {
public:
  static constexpr unsigned long long kMaxGridCells = 1ull << 26;

  explicit PointsMapImpl(unsigned long long timestamp);
  ~PointsMapImpl() override;

  // The stored area and resolution, as they are.
  Rectangle& getMapArea() override { return area_; }
  Vector2f& getMapResolution() override { return resolution_; }
  unsigned long long getMapTimestamp() override { return timestamp_; }
  // These three rebuild a stale grid first. The position is the area's corner.
  Vector2f& getMapPosition() override;
  Vector2i& getMapDimension() override;
  std::vector<unsigned char>& getMapData() override;
  MapType getMapType() override { return MapTypePoints; }

  void setMapTimestamp(unsigned long long timestamp) { timestamp_ = timestamp; }

  // No points, stale grid, dimension (0, 0), area width and height 0, time
  // stamp 0, no cells; the resolution and the area's corner stay.
  void clear() override;

  unsigned int size() const { return static_cast<unsigned int>(points_.size()); }
  // Removes points from the end or appends default points; the grid is left
  // as it is.
  void resize(unsigned int n) { points_.resize(n); }
  // Point i (std::out_of_range beyond the last one). The changeable form
  // marks the grid stale, since the caller may move the point.
  PointPDF& operator[](unsigned int i);
  const PointPDF& operator[](unsigned int i) const;

private:
  void updateGrid_();
  void setEmptyGrid_();
  void warnOversizeGrid_(double columns, double rows, double extentW, double extentH);
  void updateGridIfStale_() {
    if (!gridUpToDate_) updateGrid_();
  }

  std::vector<PointPDF> points_;
  bool gridUpToDate_;
  Vector2i dimension_;
  Vector2f resolution_;
  Rectangle area_;
  unsigned long long timestamp_;
  std::vector<unsigned char> data_;
  Vector2f position_;
  // The dimension last warned about as too large; -1 when none.
  double warnedColumns_;
  double warnedRows_;
};

}  // namespace detail

// The handle of a points map. Its stream form, in place of the bitmap form:
//   time stamp (unsigned 64-bit), resolution (float), count (unsigned 32-bit),
//   then per point: id (unsigned 32-bit), x, y, circular error probability
//   (float), tag count (unsigned 16-bit, at most 255), and per tag its byte
//   length (unsigned 16-bit) and bytes.
class PointsMap : public Map {
public:
  typedef detail::PointsMapImpl interface_type;

  // An empty handle.
  PointsMap();
  PointsMap(const boost::shared_ptr<detail::PointsMapImpl>& impl);
  PointsMap(const PointsMap& other);
  PointsMap& operator=(const PointsMap& other);
  ~PointsMap() override;

  // A handle over a new points map with no points.
  static PointsMap createMap(unsigned long long timestamp);

  // Reads the points form; an empty handle first receives a new points map,
  // a handle over another kind of map gives false without reading. The map
  // is cleared first; on failure it keeps the points read completely.
  bool readFromStream(nubo::system::io::IStream& stream) override;
  // Writes the points form; false for an empty handle, another kind of map,
  // a point with more than 255 tags, a tag of 65536 bytes or more, or a
  // failing stream.
  bool writeToStream(nubo::system::io::IStream& stream) const override;

  // The calls below throw nubo::robot_platforms::OperationFailException on an
  // empty handle or one over another kind of map.
  void clear();
  unsigned int size() const;
  void resize(unsigned int n);
  // Both forms mark the grid stale.
  PointPDF& operator[](unsigned int i);
  const PointPDF& operator[](unsigned int i) const;
};

}}}  // namespace nubo::features::location_provider

#endif
