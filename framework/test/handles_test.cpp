/*
 * Checks the handle classes Feature, Action and RobotPlatform and their casters against small
 * implementations made up here. A handle holds a boost::shared_ptr to an implementation and passes
 * its operations on to that object's virtual methods. Handles and implementations form two
 * parallel hierarchies, and a derived handle reaches its own kind through implAs_ on each call.
 * The static counter PreciseMeterForTest::alive is shared by the tests, so each one must let go of
 * its instances before it ends.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include "core/action.h"
#include "core/exceptions.h"
#include "core/feature.h"
#include "core/robot_platform.h"

namespace {

using nubo::core::Action;
using nubo::core::ActionStatus;
using nubo::core::Feature;
using nubo::core::RobotPlatform;
using nubo::core::detail::action_caster;
using nubo::core::detail::feature_caster;
using nubo::robot_platforms::OperationFailException;

// Feature kinds made up for the test: a "meter" feature with a narrower
// "precise meter" kind below it, and an unrelated "lamp" feature.
class MeterImpl : public nubo::core::detail::FeatureImpl {
public:
  std::string featureId() override { return "test.features.meter"; }
  std::string description() override { return "Meter measures things"; }
  std::vector<std::string> dependencies() override { return {}; }
  virtual int measure(int scale, const std::string& unit) = 0;
};

// Overrides the id but inherits description and dependencies, so a precise meter still describes
// itself with the meter's text.
class PreciseMeterImpl : public MeterImpl {
public:
  std::string featureId() override { return "test.features.precise_meter"; }
  virtual double precision() = 0;
};

// Shares only FeatureImpl with the meters, which makes it the case where narrowing to a meter has
// to fail.
class LampImpl : public nubo::core::detail::FeatureImpl {
public:
  std::string featureId() override { return "test.features.lamp"; }
  std::string description() override { return "Lamp"; }
  std::vector<std::string> dependencies() override { return {}; }
  bool initialize() override { return true; }
  bool finalize() override { return true; }
};

class Meter : public Feature {
public:
  // Pairs the handle type with the implementation kind it is meant to hold. A derived handle hides
  // it with its own, narrower typedef.
  typedef MeterImpl interface_type;
  Meter() {}
  Meter(const boost::shared_ptr<MeterImpl>& impl) : Feature(impl) {}
  int measure(int scale, const std::string& unit) {
    // The kind is looked up on each call and not just at construction, because assigning through
    // the Feature base can put another kind into the handle later.
    return implAs_<MeterImpl>()->measure(scale, unit);
  }
};

class PreciseMeter : public Meter {
public:
  typedef PreciseMeterImpl interface_type;
  PreciseMeter() {}
  PreciseMeter(const boost::shared_ptr<PreciseMeterImpl>& impl) : Meter(impl) {}
  double precision() { return implAs_<PreciseMeterImpl>()->precision(); }
};

// Counts live instances so that tests can see when the last share went.
class PreciseMeterForTest : public PreciseMeterImpl {
public:
  static int alive;
  int finalizeCalls = 0;
  std::string lastUnit;

  PreciseMeterForTest() { ++alive; }
  ~PreciseMeterForTest() override { --alive; }

  bool initialize() override { return true; }
  // Returns false where initialize returns true, so the forwarding test can tell a passed-on
  // result from a fixed one.
  bool finalize() override {
    ++finalizeCalls;
    return false;
  }
  int measure(int scale, const std::string& unit) override {
    // Throws before lastUnit is set, so a rejected call leaves the recorded unit unchanged.
    if (scale < 0) {
      throw std::domain_error("negative scale");
    }
    lastUnit = unit;
    return scale * 10;
  }
  double precision() override { return 0.25; }
};
int PreciseMeterForTest::alive = 0;

// A meter that is not a precise one: casting to Meter must succeed and casting to PreciseMeter
// must not.
class MeterForTest : public MeterImpl {
public:
  bool initialize() override { return true; }
  bool finalize() override { return true; }
  int measure(int scale, const std::string&) override { return scale; }
};

// Action kinds: a "walk" and a "dance", which is a walk that can also bow.
class WalkImpl : public nubo::core::detail::ActionImpl {
public:
  virtual int steps() = 0;
};

class DanceImpl : public WalkImpl {
public:
  virtual void bow() = 0;
};

class Walk : public Action {
public:
  typedef WalkImpl interface_type;
  Walk() {}
  Walk(const boost::shared_ptr<WalkImpl>& impl) : Action(impl) {}
  int steps() { return implAs_<WalkImpl>()->steps(); }
};

class Dance : public Walk {
public:
  typedef DanceImpl interface_type;
  Dance() {}
  Dance(const boost::shared_ptr<DanceImpl>& impl) : Walk(impl) {}
  void bow() { implAs_<DanceImpl>()->bow(); }
};

// The base is a template parameter so that one set of overrides serves both walks and dances. The
// results are deliberately unlike defaults (-7, 0.5, 12), so a handle that answered by itself or
// called the wrong method would be noticed.
template <class Base>
class ActionForTest : public Base {
public:
  bool empty = false;
  int cancels = 0;
  int bows = 0;

  ActionStatus getStatus() override { return nubo::core::ActionStatusPaused; }
  std::string getStage() override { return "stage"; }
  double getProgress() override { return 0.5; }
  void cancel() override { ++cancels; }
  ActionStatus waitUntilDone() override { return nubo::core::ActionStatusStopped; }
  // Settable from the test, to show that a filled handle asks the implementation instead of just
  // testing its pointer.
  bool isEmpty() override { return empty; }
  std::int32_t getActionId() override { return -7; }
  std::string getActionName() override { return "walk"; }
  std::string getReason() override { return "why"; }
  int steps() override { return 12; }
};

class WalkForTest : public ActionForTest<WalkImpl> {};

// Adds only the bow; steps and the other operations come from the template, as does the counter
// bows.
class DanceForTest : public ActionForTest<DanceImpl> {
public:
  void bow() override { ++bows; }
};

class PlatformForTest : public nubo::core::detail::RobotPlatformImpl {
public:
  std::vector<Feature> features;
  // Returns a copy of the vector, but the copied handles still point to the same implementations.
  std::vector<Feature> getFeatures() override { return features; }
};

// Runs one call and expects the "empty handle" failure. A missing exception is recorded without
// stopping, so the remaining calls of the test are still checked; an exception of another type is
// not caught here and fails the test.
template <class F>
void expectEmptyHandleFailure(F call) {
  try {
    call();
    ADD_FAILURE() << "no exception";
  } catch (const OperationFailException& e) {
    EXPECT_EQ("empty handle", e.getMessage());
  }
}

TEST(HandlesTest, EmptyHandlesFailWithoutTouchingAnImplementation) {
  Feature feature;
  expectEmptyHandleFailure([&] { feature.featureId(); });
  expectEmptyHandleFailure([&] { feature.description(); });
  expectEmptyHandleFailure([&] { feature.dependencies(); });
  expectEmptyHandleFailure([&] { feature.initialize(); });
  expectEmptyHandleFailure([&] { feature.finalize(); });

  Action action;
  // isEmpty is the exception among the operations: on an empty handle it answers true instead of
  // throwing.
  EXPECT_TRUE(action.isEmpty());
  expectEmptyHandleFailure([&] { action.getStatus(); });
  expectEmptyHandleFailure([&] { action.getProgress(); });
  expectEmptyHandleFailure([&] { action.cancel(); });
  expectEmptyHandleFailure([&] { action.waitUntilDone(); });
  expectEmptyHandleFailure([&] { action.getActionId(); });
  expectEmptyHandleFailure([&] { action.getActionName(); });
  expectEmptyHandleFailure([&] { action.getReason(); });

  RobotPlatform platform;
  expectEmptyHandleFailure([&] { platform.getFeatures(); });

  Meter meter;
  // A derived handle without an implementation must report that it is empty, not that its
  // implementation is of another kind.
  expectEmptyHandleFailure([&] { meter.measure(1, "m"); });
  Dance dance;
  EXPECT_TRUE(dance.isEmpty());
  expectEmptyHandleFailure([&] { dance.bow(); });
}

TEST(HandlesTest, DerivedHandleOverAnotherKindFails) {
  // A generic handle assigned into a derived one can carry any kind.
  Meter meter;
  // The cast selects Feature's own assignment, which replaces the implementation without regard to
  // the Meter type around it. The meter now holds a lamp, which the next call has to detect.
  static_cast<Feature&>(meter) = Feature(boost::make_shared<LampImpl>());
  try {
    meter.measure(1, "m");
    FAIL() << "no exception";
  } catch (const OperationFailException& e) {
    EXPECT_EQ("implementation of another kind", e.getMessage());
  }
  EXPECT_EQ("test.features.lamp", meter.featureId());  // the base operations still work
}

TEST(HandlesTest, OperationsForwardArgumentsAndResults) {
  const boost::shared_ptr<PreciseMeterForTest> impl = boost::make_shared<PreciseMeterForTest>();
  PreciseMeter meter(impl);
  // Traces one call through the handle: scale 3 comes back as 3 * 10 = 30, and the unit is found
  // in the implementation afterwards.
  EXPECT_EQ(30, meter.measure(3, "cm"));
  EXPECT_EQ("cm", impl->lastUnit);
  EXPECT_EQ(0.25, meter.precision());
  EXPECT_EQ("test.features.precise_meter", meter.featureId());
  EXPECT_EQ("Meter measures things", meter.description());
  EXPECT_TRUE(meter.dependencies().empty());
  EXPECT_TRUE(meter.initialize());
  EXPECT_FALSE(meter.finalize());

  const boost::shared_ptr<DanceForTest> danceImpl = boost::make_shared<DanceForTest>();
  Dance dance(danceImpl);
  EXPECT_EQ(nubo::core::ActionStatusPaused, dance.getStatus());
  EXPECT_EQ(0.5, dance.getProgress());
  EXPECT_EQ(nubo::core::ActionStatusStopped, dance.waitUntilDone());
  EXPECT_EQ(-7, dance.getActionId());
  EXPECT_EQ("walk", dance.getActionName());
  EXPECT_EQ("why", dance.getReason());
  EXPECT_EQ(12, dance.steps());
  dance.cancel();
  dance.bow();
  EXPECT_EQ(1, danceImpl->cancels);
  EXPECT_EQ(1, danceImpl->bows);

  // isEmpty of a non-empty handle is the implementation's answer.
  EXPECT_FALSE(dance.isEmpty());
  danceImpl->empty = true;
  EXPECT_TRUE(dance.isEmpty());

  // The raw pointer lets the test fill the features after the handle has taken ownership. It is
  // valid only as long as platform lives.
  PlatformForTest* platformImpl = new PlatformForTest;
  RobotPlatform platform{boost::shared_ptr<nubo::core::detail::RobotPlatformImpl>(platformImpl)};
  // Storing meter as a Feature keeps only the base part of the handle, which is enough because the
  // shared implementation still knows its real kind.
  platformImpl->features = {Feature(boost::make_shared<LampImpl>()), meter};
  const std::vector<Feature> features = platform.getFeatures();
  ASSERT_EQ(2u, features.size());
  // The elements are const here, so the operation is called on a temporary copy of the handle,
  // which shares the implementation.
  EXPECT_EQ("test.features.lamp", Feature(features[0]).featureId());
  EXPECT_EQ(impl.get(), features[1].getImpl().get());
}

TEST(HandlesTest, CopiesShareOneImplementationUntilTheLastGoes) {
  // The counts below are absolute, so an instance left over from an earlier test would spoil them.
  ASSERT_EQ(0, PreciseMeterForTest::alive);
  PreciseMeterForTest* raw = new PreciseMeterForTest;
  {
    Feature first{boost::shared_ptr<nubo::core::detail::FeatureImpl>(raw)};
    // The count of 1 also requires that getImpl() adds no share of its own, as returning the
    // pointer by value would.
    EXPECT_EQ(1, first.getImpl().use_count());
    {
      Feature second(first);
      Feature third;
      third = second;
      // The three shares are those of first, second and third; third was empty before the
      // assignment.
      EXPECT_EQ(3, first.getImpl().use_count());
      third.finalize();  // seen through every copy
      EXPECT_EQ(1, raw->finalizeCalls);
      EXPECT_EQ(raw, second.getImpl().get());
    }
    EXPECT_EQ(1, first.getImpl().use_count());
    EXPECT_EQ(1, PreciseMeterForTest::alive);
  }
  // The last handle is gone, so the object is destroyed and raw must not be used from here on.
  EXPECT_EQ(0, PreciseMeterForTest::alive);
}

TEST(HandlesTest, ExceptionOfTheImplementationPassesAndReleasesTheShare) {
  const boost::shared_ptr<PreciseMeterForTest> impl = boost::make_shared<PreciseMeterForTest>();
  Meter meter(impl);
  // Taken while impl and meter both hold a share. Comparing with this value shows whether a share
  // taken during the call was given back while the exception unwound.
  const long before = impl.use_count();
  try {
    // The implementation's own exception type must reach the caller unchanged, not wrapped in
    // OperationFailException.
    meter.measure(-1, "m");
    FAIL() << "no exception";
  } catch (const std::domain_error& e) {
    EXPECT_STREQ("negative scale", e.what());
  }
  EXPECT_EQ(before, impl.use_count());
}

TEST(HandlesTest, FeatureCasterNarrowsOnlyToTheRightKind) {
  Feature empty;
  // A failed cast does not throw: it gives a handle without an implementation, which the caller
  // has to test before use.
  EXPECT_FALSE(feature_caster<PreciseMeter>::cast(empty).getImpl());

  Feature lamp(boost::make_shared<LampImpl>());
  EXPECT_FALSE(feature_caster<PreciseMeter>::cast(lamp).getImpl());

  Feature plainMeter(boost::make_shared<MeterForTest>());
  EXPECT_FALSE(feature_caster<PreciseMeter>::cast(plainMeter).getImpl());
  // Success is judged by pointer equality: the narrowed handle must share the original
  // implementation.
  EXPECT_EQ(plainMeter.getImpl(), feature_caster<Meter>::cast(plainMeter).getImpl());

  const boost::shared_ptr<PreciseMeterForTest> impl = boost::make_shared<PreciseMeterForTest>();
  Feature precise(impl);
  PreciseMeter narrowed = feature_caster<PreciseMeter>::cast(precise);
  EXPECT_EQ(impl.get(), narrowed.getImpl().get());
  EXPECT_EQ(0.25, narrowed.precision());
  narrowed.finalize();
  EXPECT_EQ(1, impl->finalizeCalls);  // the same object, not a copy
  EXPECT_EQ(1, PreciseMeterForTest::alive);
}

TEST(HandlesTest, ActionCasterNarrowsOnlyToTheRightKind) {
  Action empty;
  EXPECT_TRUE(action_caster<Dance>::cast(empty).isEmpty());

  Walk walk(boost::make_shared<WalkForTest>());
  Dance notADance = action_caster<Dance>::cast(walk);
  EXPECT_FALSE(notADance.getImpl());
  // The walk's own isEmpty would answer false, so true confirms that the failed cast did not keep
  // the walk.
  EXPECT_TRUE(notADance.isEmpty());

  const boost::shared_ptr<DanceForTest> impl = boost::make_shared<DanceForTest>();
  Dance dance(impl);
  Walk asWalk = action_caster<Walk>::cast(dance);
  EXPECT_EQ(impl.get(), asWalk.getImpl().get());
  asWalk.cancel();
  EXPECT_EQ(1, impl->cancels);

  // Narrowing back works although the source handle is only a Walk, since the object behind it
  // decides and not the static type of the handle.
  Dance back = action_caster<Dance>::cast(asWalk);
  back.bow();
  EXPECT_EQ(1, impl->bows);
}

}  // namespace
