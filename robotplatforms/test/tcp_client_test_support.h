#ifndef NUBO_ROBOTPLATFORMS_TEST_TCP_CLIENT_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_TCP_CLIENT_TEST_SUPPORT_H

// Helpers shared by the controller client's tests: a record of one
// completion (a completion box holding any value), callbacks that fill it,
// and a client connected to a fake controller on loopback.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "core/error_code.h"
#include "fake_controller.h"
#include "json_text.h"
#include "nubo/robot_platforms/tcp/callback.h"
#include "nubo/robot_platforms/tcp/corvanta_tcp_client.h"
#include "sync_helpers.h"
#include "system/util/async_synchronizer.h"

namespace nubo { namespace testing {

// What one operation delivered to its callback: how often it was called, on
// which thread, the error and the value (empty for operations without one).
class Completion : public CompletionBox<boost::any> {
public:
  // The delivered value as a T; std::logic_error when it is not one.
  template <class T>
  T value() const {
    const boost::any held = CompletionBox<boost::any>::value();
    const T* typed = boost::any_cast<T>(&held);
    if (typed == nullptr) throw std::logic_error("no value of the expected type");
    return *typed;
  }
  bool hasValue() const { return !CompletionBox<boost::any>::value().empty(); }
};

// A callback of an operation with a result of type T that records into
// `completion` (shared, so a late completion finds it alive).
template <class T>
struct Recorder {
  static typename nubo::robot_platforms::detail::Callback<T>::type make(
      const std::shared_ptr<Completion>& completion) {
    return [completion](const boost::system::error_code& error, T value) {
      completion->record(error, boost::any(std::move(value)));
    };
  }
};

template <>
struct Recorder<nubo::system::util::Void> {
  static nubo::robot_platforms::detail::Callback<nubo::system::util::Void>::type make(
      const std::shared_ptr<Completion>& completion) {
    return [completion](const boost::system::error_code& error) {
      completion->record(error, boost::any());
    };
  }
};

template <class T>
typename nubo::robot_platforms::detail::Callback<T>::type recorder(
    const std::shared_ptr<Completion>& completion) {
  return Recorder<T>::make(completion);
}

// The checks of a completion that the operation tables of both clients use.

// Success: error 0 and a value of T that `expect` examines.
template <class T>
std::function<void(const Completion&)> delivers(std::function<void(const T&)> expect) {
  return [expect](const Completion& completion) {
    EXPECT_FALSE(completion.error()) << completion.error().message();
    expect(completion.value<T>());
  };
}

inline std::function<void(const Completion&)> deliversNothing() {
  return [](const Completion& completion) {
    EXPECT_FALSE(completion.error()) << completion.error().message();
    EXPECT_FALSE(completion.hasValue());
  };
}

inline std::function<void(const Completion&)> deliversFlag(bool expected) {
  return delivers<bool>([expected](const bool& flag) { EXPECT_EQ(expected, flag); });
}

// Failure with the protocol error `value` and a value of T (the operation's
// default) that `expectDefault` examines.
template <class T>
std::function<void(const Completion&)> fails(nubo::robot_platforms::corvanta::Error value,
                                             std::function<void(const T&)> expectDefault) {
  return [value, expectDefault](const Completion& completion) {
    EXPECT_EQ(make_error_code(value), completion.error());
    expectDefault(completion.value<T>());
  };
}

// A client connected to a fake controller on 127.0.0.1.
class ConnectedClientTest : public ::testing::Test {
protected:
  typedef nubo::robot_platforms::detail::CorvantaTcpClient Client;

  ConnectedClientTest() : client(boost::make_shared<Client>()) {}

  void SetUp() override {
    const std::shared_ptr<Completion> connected = std::make_shared<Completion>();
    client->asyncConnect(fake.host(), fake.port(),
                         [connected](const boost::system::error_code& error) {
                           connected->record(error, boost::any());
                         });
    ASSERT_TRUE(connected->wait());
    ASSERT_FALSE(connected->error()) << connected->error().message();
  }

  FakeController fake;
  boost::shared_ptr<Client> client;
};

}}  // namespace nubo::testing

#endif
