#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/optional.hpp>
#include <gtest/gtest.h>

#include "core/location.h"
#include "features/location_provider/aux_localization.h"
#include "features/motion_planner/move_options.h"
#include "features/motion_planner/path.h"
#include "features/motion_planner/recover_localization_options.h"
#include "features/motion_planner/region.h"
#include "features/motion_planner/remote_path_finder.h"

namespace {

using nubo::core::Location;
using nubo::features::motion_planner::MoveOptions;
using nubo::features::motion_planner::Path;
using nubo::features::motion_planner::RecoverLocalizationOptions;
using nubo::features::motion_planner::detail::PathImpl;

std::vector<Location> fourLocations() {
  return {Location(1, 2, 0), Location(3, 4, 0), Location(5, 6, 0.5), Location(7, 8, 0)};
}

std::vector<Location> firstOf(const std::vector<Location>& all, size_t n) {
  return std::vector<Location>(all.begin(), all.begin() + n);
}

TEST(MotionValuesTest, TruncateShortensTheSharedPointsOnly) {
  struct Case {
    unsigned int count;
    size_t kept;
  };
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {10, 4}, {0xFFFFFFFFu, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Path path(fourLocations());
    const Path copyMadeBefore = path;

    const Path result = path.truncate(c.count);

    EXPECT_EQ(path.getPoints(), firstOf(fourLocations(), c.kept));
    EXPECT_EQ(copyMadeBefore.getPoints(), firstOf(fourLocations(), c.kept));
    // The result is a handle over the same points, not a copy.
    EXPECT_EQ(result.getImpl(), path.getImpl());
    EXPECT_EQ(&result.getPoints(), &path.getPoints());
  }
}

TEST(MotionValuesTest, PathsFromAVectorCopyItAndCopiesShare) {
  std::vector<Location> given = fourLocations();
  const Path fromLvalue(given);
  const Path fromRvalue(std::move(given));
  EXPECT_EQ(given, fourLocations());  // also the rvalue source is left as it was
  EXPECT_EQ(fromLvalue.getPoints(), fourLocations());
  EXPECT_EQ(fromRvalue.getPoints(), fourLocations());
  EXPECT_NE(fromLvalue.getImpl(), fromRvalue.getImpl());

  Path assigned;
  assigned = fromLvalue;
  EXPECT_EQ(assigned.getImpl(), fromLvalue.getImpl());
  EXPECT_EQ(&assigned.getPoints(), &fromLvalue.getPoints());

  const boost::shared_ptr<PathImpl> impl = boost::make_shared<PathImpl>(firstOf(given, 1));
  const Path overImpl(impl);
  impl->getPoints().push_back(Location(9, 9, 9));
  EXPECT_EQ(overImpl.getPoints().size(), 2u);
}

TEST(MotionValuesTest, EmptyPathHasNoPointsAndStaysEmpty) {
  Path empty;
  EXPECT_FALSE(empty.getImpl());
  EXPECT_TRUE(empty.getPoints().empty());
  const Path truncated = empty.truncate(3);
  EXPECT_FALSE(truncated.getImpl());
  EXPECT_TRUE(truncated.getPoints().empty());
  EXPECT_TRUE(Path(std::vector<Location>()).getPoints().empty());
}

TEST(MotionValuesTest, PathImplCopiesAndMoves) {
  PathImpl original(fourLocations());
  PathImpl copy(original);
  EXPECT_EQ(copy.getPoints(), fourLocations());
  copy.truncate(1);
  EXPECT_EQ(original.getPoints().size(), 4u);

  PathImpl assigned;
  assigned = original;
  EXPECT_EQ(assigned.getPoints(), fourLocations());
  EXPECT_EQ(original.getPoints(), fourLocations());

  // Move construction leaves the source empty.
  PathImpl moved(std::move(assigned));
  EXPECT_EQ(moved.getPoints(), fourLocations());
  EXPECT_TRUE(assigned.getPoints().empty());

  // Move assignment swaps the points.
  PathImpl target(firstOf(fourLocations(), 1));
  target = std::move(moved);
  EXPECT_EQ(target.getPoints(), fourLocations());
  EXPECT_EQ(moved.getPoints(), firstOf(fourLocations(), 1));

  // Truncating an implementation directly follows the same rule.
  target.truncate(5);
  EXPECT_EQ(target.getPoints().size(), 4u);
  target.truncate(2);
  EXPECT_EQ(target.getPoints(), firstOf(fourLocations(), 2));
}

TEST(MotionValuesTest, OptionDefaults) {
  const MoveOptions move;
  EXPECT_EQ(move.flags, 0u);
  EXPECT_FALSE(move.speed_ratio);

  const RecoverLocalizationOptions absent(boost::none);
  EXPECT_FALSE(absent.max_recover_time);
  EXPECT_FALSE(absent.recover_movement_type);

  const RecoverLocalizationOptions defaulted;
  EXPECT_FALSE(defaulted.max_recover_time);
  EXPECT_FALSE(defaulted.recover_movement_type);

  const RecoverLocalizationOptions timed(5000);
  ASSERT_TRUE(timed.max_recover_time);
  EXPECT_EQ(*timed.max_recover_time, 5000);
  EXPECT_FALSE(timed.recover_movement_type);
}

TEST(MotionValuesTest, PlainRecordsStartAtZero) {
  const nubo::features::motion_planner::RemotePathFinderResult result;
  EXPECT_TRUE(result.path.getPoints().empty());
  EXPECT_EQ(result.result_type, 0);

  const nubo::features::motion_planner::RemotePathFinderResource resource;
  EXPECT_FALSE(resource.eyeshot_map.getImpl());
  EXPECT_FALSE(resource.map_is_update);

  const nubo::features::Region region;
  EXPECT_EQ(region.id, 0u);
  EXPECT_TRUE(region.label.empty());
  for (const nubo::features::Region::Vector2f& corner : region.points) {
    EXPECT_EQ(corner, nubo::features::Region::Vector2f::Zero());
  }
  EXPECT_EQ(region.rad, 0.0f);
  EXPECT_EQ(region.type, 0);
  EXPECT_EQ(region.number, 0u);

  const nubo::features::location_provider::AuxLocalizationStatus status;
  EXPECT_EQ(status.source, 0);
  EXPECT_FALSE(status.enableMapUpdate);
  EXPECT_FALSE(status.isSupported);
  EXPECT_EQ(status.secondsSinceLastReport, 0);
}

}  // namespace
