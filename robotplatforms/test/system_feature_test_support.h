#ifndef NUBO_ROBOTPLATFORMS_TEST_SYSTEM_FEATURE_TEST_SUPPORT_H
#define NUBO_ROBOTPLATFORMS_TEST_SYSTEM_FEATURE_TEST_SUPPORT_H

// The case tables of the feature tests over RecordingTransport: each case
// scripts the transport, calls one operation and checks what it returned,
// and names the exception it must throw and the transport calls it must
// make.

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "recording_transport.h"
#include "system/exception_base.h"
#include "tcp_client_test_support.h"

namespace nubo { namespace testing {

// What a call threw: the class name (platform exceptions by their own
// name, standard ones as "std::runtime_error" and the like) and the message;
// both empty when it returned.
struct Thrown {
  std::string type;
  std::string message;
};

inline Thrown thrownBy(const std::function<void()>& act) {
  try {
    act();
  } catch (const nubo::system::detail::ExceptionBase& e) {
    return Thrown{e.getClassName(), e.getMessage()};
  } catch (const std::invalid_argument& e) {
    return Thrown{"std::invalid_argument", e.what()};
  } catch (const std::runtime_error& e) {
    return Thrown{"std::runtime_error", e.what()};
  } catch (const std::exception& e) {
    return Thrown{typeid(e).name(), e.what()};
  }
  return Thrown();
}

// Runs `act`, then `check` whether `act` threw or not (an exception passes
// on afterwards): for checking output arguments after a failure.
inline void thenCheck(const std::function<void()>& act, const std::function<void()>& check) {
  try {
    act();
  } catch (...) {
    check();
    throw;
  }
  check();
}

// JSON values that are the same, numbers compared by value whatever their
// JsonCpp kind (the recording keeps unsigned arguments unsigned, parsed
// text gives signed numbers).
inline bool sameJson(const Json::Value& a, const Json::Value& b) {
  if (a.isNumeric() && b.isNumeric() && !a.isBool() && !b.isBool()) {
    if (a.type() == Json::realValue || b.type() == Json::realValue) {
      return a.asDouble() == b.asDouble();
    }
    if (a.isUInt64() && b.isUInt64()) return a.asUInt64() == b.asUInt64();
    if (a.isInt64() && b.isInt64()) return a.asInt64() == b.asInt64();
    return false;
  }
  if (a.type() != b.type()) return false;
  if (a.isArray()) {
    if (a.size() != b.size()) return false;
    for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
      if (!sameJson(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.isObject()) {
    if (a.getMemberNames() != b.getMemberNames()) return false;
    for (const std::string& key : a.getMemberNames()) {
      if (!sameJson(a[key], b[key])) return false;
    }
    return true;
  }
  return a == b;
}

// A transport call a case expects: the operation and its arguments as the
// recording transport shows them (a JSON array).
struct ExpectedCall {
  std::string operation;
  Json::Value arguments;
};

inline ExpectedCall call(const std::string& operation, const std::string& arguments = "[]") {
  return ExpectedCall{operation, parseJson(arguments)};
}

inline ExpectedCall callWith(const std::string& operation, const Json::Value& arguments) {
  return ExpectedCall{operation, arguments};
}

inline void expectCalls(const RecordingTransport& transport,
                        const std::vector<ExpectedCall>& expected) {
  const std::vector<RecordedCall> calls = transport.calls();
  ASSERT_EQ(expected.size(), calls.size()) << "number of transport calls";
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(expected[i].operation, calls[i].operation) << "call " << i;
    Json::Value arguments(Json::arrayValue);
    for (const Json::Value& argument : calls[i].arguments) arguments.append(argument);
    EXPECT_TRUE(sameJson(expected[i].arguments, arguments))
        << "call " << i << " (" << calls[i].operation << ") arguments "
        << Json::FastWriter().write(arguments) << " expected "
        << Json::FastWriter().write(expected[i].arguments);
  }
}

// One row of a feature table. `act` calls the operation on the subject and
// checks what it returned (or, through thenCheck, what an output argument
// holds afterwards).
template <class Subject>
struct FeatureCase {
  std::string name;
  std::function<void(RecordingTransport&)> script;
  std::function<void(Subject&)> act;
  std::vector<ExpectedCall> calls;
  Thrown thrown;
};

template <class Subject>
void PrintTo(const FeatureCase<Subject>& row, std::ostream* os) {
  *os << row.name;
}

template <class Subject>
std::string caseName(const ::testing::TestParamInfo<FeatureCase<Subject> >& info) {
  return info.param.name;
}

// Runs a row against a subject made by `make` over a fresh transport.
template <class Subject, class Make>
void runFeatureCase(const FeatureCase<Subject>& row, Make make) {
  const boost::shared_ptr<RecordingTransport> transport = boost::make_shared<RecordingTransport>();
  if (row.script) row.script(*transport);
  const boost::shared_ptr<Subject> subject = make(transport);
  const Thrown thrown = thrownBy([&] { row.act(*subject); });
  EXPECT_EQ(row.thrown.type, thrown.type);
  EXPECT_EQ(row.thrown.message, thrown.message);
  expectCalls(*transport, row.calls);
}

// Common outcomes.
inline Thrown throws(const std::string& type, const std::string& message) {
  return Thrown{type, message};
}

}}  // namespace nubo::testing

#endif
