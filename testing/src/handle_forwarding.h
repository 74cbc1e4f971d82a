#ifndef NUBO_TESTING_HANDLE_FORWARDING_H
#define NUBO_TESTING_HANDLE_FORWARDING_H

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/feature.h"
#include "core/feature_impl.h"

// Checks that a handle forwards each of its operations to its implementation
// and refuses them without a fitting one. Two styles of implementation are
// supported: recording fakes, which keep the text of every call that reached
// them and of their last answer, and strict gmock mocks driven by a table of
// cases.
namespace nubo { namespace testing {

// ---- Recording fakes -------------------------------------------------------

// The exception a recording fake throws when told to fail its next call; its
// text is the text of that call.
struct InjectedFailure : std::runtime_error {
  explicit InjectedFailure(const std::string& what) : std::runtime_error(what) {}
};

// What the recording fakes share: the calls that reached them, the text of
// the last answer, and a serial number that makes each answer differ from the
// one before (a bool answer alternates between true and false). The text form
// of calls and answers belongs to each test, which records through
// recordCall() and sets `answer` itself.
class RecordingFake {
public:
  std::vector<std::string> calls;
  std::string answer;
  int serial = 0;
  bool failNext = false;

protected:
  void recordCall(const std::string& call) {
    calls.push_back(call);
    ++serial;
    if (failNext) {
      failNext = false;
      throw InjectedFailure(calls.back());
    }
  }
  void giveNothing() { answer.clear(); }

  bool aBool() const { return serial % 2 == 1; }
  std::int32_t anInt() const { return serial * 10 + 3; }
};

// One operation of a handle: the call it must make on the implementation and
// a run of it that gives the text of the handle's result.
template <class Handle>
struct Row {
  std::string expectedCall;
  std::function<std::string(Handle&)> run;
};

// Each row reaches the implementation exactly once with the expected call and
// gives the implementation's answer (twice, so every answer is seen with two
// values); an exception of the implementation reaches the caller unchanged
// and the call's share of the implementation is released.
template <class Handle, class Fake>
void expectForwarding(const std::vector<Row<Handle>>& rows, Handle handle,
                      const boost::shared_ptr<Fake>& fake) {
  for (const Row<Handle>& row : rows) {
    SCOPED_TRACE(row.expectedCall);
    for (int round = 0; round < 2; ++round) {
      fake->calls.clear();
      const std::string result = row.run(handle);
      EXPECT_EQ(fake->calls, std::vector<std::string>{row.expectedCall});
      EXPECT_EQ(result, fake->answer);
    }
    const long shares = fake.use_count();
    fake->calls.clear();
    fake->failNext = true;
    try {
      row.run(handle);
      ADD_FAILURE() << "the implementation's exception did not arrive";
    } catch (const InjectedFailure& e) {
      EXPECT_EQ(std::string(e.what()), row.expectedCall);
    }
    EXPECT_EQ(fake.use_count(), shares);
  }
}

// Every row fails with OperationFailException on the handle, and no call
// reaches `bystander`, the implementation of another kind that it may hold.
template <class Handle>
void expectRefused(const std::vector<Row<Handle>>& rows, Handle handle,
                   const RecordingFake* bystander = nullptr) {
  for (const Row<Handle>& row : rows) {
    SCOPED_TRACE(row.expectedCall);
    EXPECT_THROW(row.run(handle), nubo::robot_platforms::OperationFailException);
  }
  if (bystander) {
    EXPECT_TRUE(bystander->calls.empty());
  }
}

// ---- Strict mocks ----------------------------------------------------------

// A feature of an unrelated kind.
class OtherFeature : public nubo::core::detail::FeatureImpl {
public:
  std::string featureId() override { return "test.features.other"; }
  std::string description() override { return "Other"; }
  std::vector<std::string> dependencies() override { return {}; }
  bool initialize() override { return true; }
  bool finalize() override { return true; }
};

// One row per handle operation: what the mock is told to expect and answer,
// and the call through the handle with the checks of its result.
template <class Mock, class Handle>
struct ForwardCase {
  const char* operation;
  std::function<void(Mock&)> expect;
  std::function<void(Handle&)> call;
};

// Runs each case on a fresh handle over a fresh strict mock, so reaching any
// other operation or overload fails, and checks that the call's temporary
// share of the implementation is gone afterwards.
template <class Mock, class Handle>
void expectEachCaseForwards(const std::vector<ForwardCase<Mock, Handle>>& cases) {
  for (const ForwardCase<Mock, Handle>& c : cases) {
    SCOPED_TRACE(c.operation);
    const auto impl = boost::make_shared<::testing::StrictMock<Mock>>();
    Handle handle(impl);
    c.expect(*impl);
    c.call(handle);
    EXPECT_EQ(2, impl.use_count());  // the call's temporary share is gone
  }
}

// Each case fails with OperationFailException and its message on an empty
// handle and on a handle over an implementation of another kind.
template <class Mock, class Handle>
void expectEachCaseRefusedWithReason(const std::vector<ForwardCase<Mock, Handle>>& cases) {
  Handle otherKind;
  static_cast<nubo::core::Feature&>(otherKind) =
      nubo::core::Feature(boost::make_shared<OtherFeature>());
  Handle empty;
  for (const ForwardCase<Mock, Handle>& c : cases) {
    SCOPED_TRACE(c.operation);
    try {
      c.call(empty);
      ADD_FAILURE() << "no exception from an empty handle";
    } catch (const nubo::robot_platforms::OperationFailException& e) {
      EXPECT_EQ("empty handle", e.getMessage());
    }
    try {
      c.call(otherKind);
      ADD_FAILURE() << "no exception from an implementation of another kind";
    } catch (const nubo::robot_platforms::OperationFailException& e) {
      EXPECT_EQ("implementation of another kind", e.getMessage());
    }
  }
}

}}  // namespace nubo::testing

#endif  // NUBO_TESTING_HANDLE_FORWARDING_H
