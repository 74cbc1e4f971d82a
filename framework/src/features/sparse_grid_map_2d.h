#ifndef NUBO_FEATURES_SPARSE_GRID_MAP_2D_H
#define NUBO_FEATURES_SPARSE_GRID_MAP_2D_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <Eigen/Core>

namespace nubo { namespace robot_platforms { namespace objects {

// A sparse grid of cells kept in square tiles of TileEdge x TileEdge cells.
// Only tiles that hold data are stored; each is keyed by its integer tile
// coordinates (x, y) and holds TileEdge * TileEdge cells. Cells that no data
// has set have the unset value (a value-initialised cell, 0 for bytes). A new
// grid has no tiles.
template <class CellT, int TileEdge>
class SparseGridMap2D {
public:
  static_assert(TileEdge > 0, "a tile holds at least one cell");

  typedef CellT cell_type;
  typedef Eigen::Matrix<int, 2, 1, 0, 2, 1> TileIndex;
  typedef std::vector<CellT> Tile;

  struct TileIndexHash {
    std::size_t operator()(const TileIndex& index) const {
      const std::uint32_t x = static_cast<std::uint32_t>(index[0]);
      const std::uint32_t y = static_cast<std::uint32_t>(index[1]);
      return static_cast<std::size_t>((x * 0x9E3779B1u) ^ (y * 0x85EBCA77u));
    }
  };
  typedef std::unordered_map<TileIndex, Tile, TileIndexHash> Tiles;

  // Cells in one tile.
  static const std::size_t kTileCells =
      static_cast<std::size_t>(TileEdge) * static_cast<std::size_t>(TileEdge);

  explicit SparseGridMap2D(float resolution = 0.0f)
      : resolution_(resolution), tiles_(), unsetValue_() {}

  // Metres per cell.
  float resolution() const { return resolution_; }
  float& resolution() { return resolution_; }
  const Tiles& tiles() const { return tiles_; }
  Tiles& tiles() { return tiles_; }
  CellT unsetValue() const { return unsetValue_; }
  CellT& unsetValue() { return unsetValue_; }

private:
  float resolution_;
  Tiles tiles_;
  CellT unsetValue_;
};

template <class CellT, int TileEdge>
const std::size_t SparseGridMap2D<CellT, TileEdge>::kTileCells;

}}}  // namespace nubo::robot_platforms::objects

#endif
