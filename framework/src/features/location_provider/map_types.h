#ifndef NUBO_FEATURES_LOCATION_PROVIDER_MAP_TYPES_H
#define NUBO_FEATURES_LOCATION_PROVIDER_MAP_TYPES_H

namespace nubo { namespace features { namespace location_provider {

// The cell layout of a map.
enum MapType {
  MapTypeBitmap8Bit = 0,  // a grid of one byte per cell
  MapTypePoints = 1       // a list of located points
};

// Which of the robot's maps a map is.
enum MapKind {
  MapKindExploreMap = 0,  // the exploration map
  MapKindSweepMap = 10,   // the sweep map
  MapKindUwbMap = 20,     // the map of the ultra-wideband beacons (points)
  MapKindSlamMap = 30     // the SLAM map
};

}}}  // namespace nubo::features::location_provider

#endif
