/*
 * Checks the plain value types of the core: zero defaults, accessors that write in place, exact
 * equality, distances, enumeration numbers and the segment crossing test. Most expectations
 * compare floating-point results exactly, because their inputs and results are representable or
 * merely stored and read back. The crossing test is run over a table in both argument orders, and
 * once more with tiny coordinates where float and double arithmetic disagree.
 */
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <Eigen/Core>
#include <gtest/gtest.h>

#include "core/action_status.h"
#include "core/corvcore_shutdown_param.h"
#include "core/direction.h"
#include "core/laser_point.h"
#include "core/line.h"
#include "core/location.h"
#include "core/point.h"
#include "core/pose.h"
#include "core/rectangle.h"
#include "core/rotation.h"

using namespace nubo::core;

typedef detail::_Rectangle<Eigen::Matrix<float, 2, 1, 0, 2, 1> > Rect;

TEST(CoreValueTest, DefaultsAreZero) {
  // The const objects in this test go through the const accessors; the next test covers the
  // writable ones.
  const Pose pose;
  EXPECT_EQ(pose.x(), 0.0);
  EXPECT_EQ(pose.z(), 0.0);
  EXPECT_EQ(pose.yaw(), 0.0);
  EXPECT_EQ(pose.roll(), 0.0);

  const LaserPoint laser;
  EXPECT_EQ(laser.distance(), 0.0f);
  EXPECT_EQ(laser.angle(), 0.0f);
  EXPECT_FALSE(laser.valid());

  const Line line;
  EXPECT_EQ(line.startP().x(), 0.0f);
  EXPECT_EQ(line.startP().y(), 0.0f);
  EXPECT_EQ(line.endP().x(), 0.0f);
  EXPECT_EQ(line.endP().y(), 0.0f);
  EXPECT_EQ(line.id(), 0);
  EXPECT_EQ(Line(Point(1, 2), Point(3, 4)).id(), 0);

  EXPECT_EQ(CorvcoreShutdownParam().restartTimeIntervalMinute(), 0u);
  // The const accessor must return a plain value: a reference type would fail is_same, as would a
  // signed or wider integer.
  static_assert(
      std::is_same<
          decltype(std::declval<const CorvcoreShutdownParam&>().restartTimeIntervalMinute()),
          std::uint32_t>::value,
      "restart interval is unsigned 32-bit");

  const Rect rect;
  EXPECT_EQ(rect.x(), 0.0f);
  EXPECT_EQ(rect.y(), 0.0f);
  EXPECT_EQ(rect.width(), 0.0f);
  EXPECT_EQ(rect.height(), 0.0f);
}

// Non-const accessors return references into the object. A write through pose.yaw() must therefore
// show up in pose.rotation(), and one through pose.x() in pose.location(), as both views share the
// same storage.
TEST(CoreValueTest, AccessorsWriteInPlace) {
  Pose pose(Location(1, 2, 0));
  EXPECT_EQ(pose.rotation(), Rotation());
  pose.yaw() = 1.5;
  pose.x() = 7;
  pose.rotation().roll() = 0.25;
  EXPECT_EQ(pose.rotation(), Rotation(1.5, 0, 0.25));
  EXPECT_EQ(pose.location(), Location(7, 2, 0));

  const Pose fromRotation(Rotation(0.1, 0.2, 0.3));
  EXPECT_EQ(fromRotation.location(), Location());
  EXPECT_EQ(fromRotation.pitch(), 0.2);

  Line line(Point(1, 2), Point(3, 4), 9);
  line.endP().y() = 5;
  line.id() = -3;
  EXPECT_EQ(line.endP().y(), 5.0f);
  EXPECT_EQ(line.id(), -3);

  LaserPoint laser(2.5f, -1.0f, true);
  laser.valid() = false;
  laser.distance() = 3.0f;
  EXPECT_EQ(laser.distance(), 3.0f);
  EXPECT_EQ(laser.angle(), -1.0f);
  EXPECT_FALSE(laser.valid());

  Rect rect(1.5f, -2.0f, 3.0f, 4.0f);
  EXPECT_EQ(rect.x(), 1.5f);
  EXPECT_EQ(rect.y(), -2.0f);
  EXPECT_EQ(rect.width(), 3.0f);
  EXPECT_EQ(rect.height(), 4.0f);
  rect.height() = 8.0f;
  EXPECT_EQ(rect.height(), 8.0f);

  CorvcoreShutdownParam param;
  param.restartTimeIntervalMinute() = 4000000000u;
  EXPECT_EQ(param.restartTimeIntervalMinute(), 4000000000u);
}

TEST(CoreValueTest, EqualityIsExact) {
  EXPECT_TRUE(Location(1, 2, 3) == Location(1, 2, 3));
  // The difference of 1e-7 is far above double precision at 3, so it is kept and makes the
  // locations unequal. Held as floats, the two values would be the same.
  EXPECT_FALSE(Location(1, 2, 3) == Location(1, 2, 3.0000001));
  EXPECT_FALSE(Location(1, 2, 3) == Location(0, 2, 3));
  EXPECT_FALSE(Rotation(1, 2, 3) == Rotation(1, 2, 4));
  EXPECT_FALSE(Rotation(1, 2, 3) == Rotation(3, 2, 1));  // order is yaw, pitch, roll
  const Pose a(Location(1, 2, 3), Rotation(4, 5, 6));
  EXPECT_TRUE(a == Pose(Location(1, 2, 3), Rotation(4, 5, 6)));
  EXPECT_FALSE(a == Pose(Location(1, 2, 3), Rotation(4, 5, 6.5)));
  EXPECT_FALSE(a == Pose(Location(1, 2, 3.5), Rotation(4, 5, 6)));
}

TEST(CoreValueTest, DistanceIncludesZ) {
  EXPECT_EQ(Location(0, 0, 0).distanceTo(Location(0, 0, 2)), 2.0);
  // The differences are 3, 4 and 0, giving the square root of 9 + 16, which is exactly 5. The last
  // check swaps the two points and expects the same distance.
  EXPECT_EQ(Location(1, 2, 3).distanceTo(Location(4, 6, 3)), 5.0);
  EXPECT_DOUBLE_EQ(Location(1, 1, 1).distanceTo(Location(2, 2, 2)), std::sqrt(3.0));
  EXPECT_EQ(Location(4, 6, 3).distanceTo(Location(1, 2, 3)), 5.0);
}

// A Direction accepts any number and converts to true only for the four named values 0 to 3. The
// negative cases matter because a check of the upper bound alone would let -1 and INT32_MIN pass.
TEST(CoreValueTest, DirectionValidity) {
  EXPECT_TRUE(static_cast<bool>(Direction(FORWARD)));
  EXPECT_TRUE(static_cast<bool>(Direction(TURN_LEFT)));
  EXPECT_FALSE(static_cast<bool>(Direction(static_cast<ACTION_DIRECTION>(4))));
  EXPECT_FALSE(static_cast<bool>(Direction(static_cast<ACTION_DIRECTION>(-1))));
  EXPECT_FALSE(static_cast<bool>(Direction(static_cast<ACTION_DIRECTION>(INT32_MIN))));

  Direction d(BACKWARD);
  EXPECT_EQ(d.direction(), BACKWARD);
  d.direction() = TURN_RIGHT;
  EXPECT_EQ(d.direction(), 2);
  d = Direction(static_cast<ACTION_DIRECTION>(7));
  EXPECT_FALSE(static_cast<bool>(d));
  static_assert(sizeof(Direction) == 4, "direction is held as a 32-bit value");
}

// The status numbers also appear as "code" in the JSON form, where 3 means paused, so renumbering
// them changes what is written and read.
TEST(CoreValueTest, EnumerationValues) {
  EXPECT_EQ(FORWARD, 0);
  EXPECT_EQ(BACKWARD, 1);
  EXPECT_EQ(TURN_RIGHT, 2);
  EXPECT_EQ(TURN_LEFT, 3);
  EXPECT_EQ(ActionStatusWaitingForStart, 0);
  EXPECT_EQ(ActionStatusRunning, 1);
  EXPECT_EQ(ActionStatusFinished, 2);
  EXPECT_EQ(ActionStatusPaused, 3);
  EXPECT_EQ(ActionStatusStopped, 4);
  EXPECT_EQ(ActionStatusError, 5);
}

TEST(CoreValueTest, SegmentCrossing) {
  // Coordinates are listed as start and end of the first segment, then start and end of the
  // second. Touching counts as crossing.
  struct Case {
    float a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y;
    bool cross;
    const char* what;
  };
  const Case cases[] = {
      {0, 0, 2, 2, 0, 2, 2, 0, true, "diagonals of a square"},
      {0, 0, 1, 1, 1, 1, 2, 0, true, "touch at an end point"},
      {0, 0, 2, 0, 1, 0, 3, 0, true, "collinear overlapping"},
      {0, 0, 1, 0, 2, 0, 3, 0, false, "collinear apart (x boxes)"},
      {0, 0, 0, 1, 0, 2, 0, 3, false, "collinear apart (y boxes)"},
      {2, 0, 3, 0, 0, 0, 1, 0, false, "collinear apart, other side"},
      {0, 0, 2, 2, 0, 1, 2, 3, false, "parallel, boxes overlap"},
      {0, 0, 4, 0, 1, 1, 2, 3, false, "other segment wholly above"},
      {0, 0, 4, 4, 3, 0, 4, 1, false, "boxes overlap, a strictly on one side of b"},
      {0, 0, 4, 0, 2, -1, 2, 1, true, "T through the middle"},
      {0, 0, 4, 0, 2, 0, 2, 3, true, "end point on the segment"},
      {1, 1, 1, 1, 1, 1, 1, 1, true, "identical single points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Line a(Point(c.a1x, c.a1y), Point(c.a2x, c.a2y));
    const Line b(Point(c.b1x, c.b1y), Point(c.b2x, c.b2y));
    // The result must not depend on which segment is asked, so both orders are checked.
    EXPECT_EQ(a.isLineSegmentCross(b), c.cross);
    EXPECT_EQ(b.isLineSegmentCross(a), c.cross);
    // Ids play no part.
    const Line aId(a.startP(), a.endP(), 17);
    const Line bId(b.startP(), b.endP(), -4);
    EXPECT_EQ(aId.isLineSegmentCross(bId), c.cross);
    EXPECT_TRUE(a.isLineSegmentCross(a));
  }
}

namespace {

// The same test carried out in double, to show that the case below depends
// on the float rounding.
bool crossInDouble(const Line& a, const Line& b) {
  const double a1x = a.startP().x(), a1y = a.startP().y();
  const double a2x = a.endP().x(), a2y = a.endP().y();
  const double b1x = b.startP().x(), b1y = b.startP().y();
  const double b2x = b.endP().x(), b2y = b.endP().y();
  const double d1 = (b1x - a1x) * (a2y - a1y) - (a2x - a1x) * (b1y - a1y);
  const double d2 = (a2x - a1x) * (b2y - a1y) - (b2x - a1x) * (a2y - a1y);
  if (d1 * d2 < 0) return false;
  const double d3 = (a1x - b1x) * (b2y - b1y) - (b2x - b1x) * (a1y - b1y);
  const double d4 = (b2x - b1x) * (a2y - b1y) - (a2x - b1x) * (b2y - b1y);
  return d3 * d4 >= 0;
}

}  // namespace

TEST(CoreValueTest, SegmentCrossingRoundsInFloat) {
  // Tiny coordinates: both ends of b lie strictly above the diagonal a, but
  // the float products of step 5 underflow to zero, and a zero product
  // does not reject. Computed in double the same segments do not cross.
  const Line a(Point(0.0f, 0.0f), Point(2e-20f, 2e-20f));
  // Here d1 is about -2e-40 and d2 about 1.8e-40. Their product, about -3.6e-80, is negative in
  // double but too small for a float, where it becomes a zero that is not below 0.
  const Line b(Point(0.5e-20f, 1.5e-20f), Point(1e-20f, 1.9e-20f));
  // Confirms the premise first: if double arithmetic also reported a crossing, the next check
  // would say nothing about float rounding.
  ASSERT_FALSE(crossInDouble(a, b));
  EXPECT_TRUE(a.isLineSegmentCross(b));
}
