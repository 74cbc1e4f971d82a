/*
 * Checks how CorvantaErrorHandler turns Boost error codes into platform exceptions, and what the
 * protocol's own error category says. The main test walks a table of codes, each with the expected
 * exception type, message and logging, and runs every row through handle(). Small extra categories
 * show that a category is recognised by its name, and that a matching number alone is not enough.
 * Log records are captured during the calls and filtered by source, so that only the handler's own
 * records are counted.
 */
#include "core/error_handler.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/system/error_code.hpp>
#include <gtest/gtest.h>

#include "core/error_code.h"
#include "core/exceptions.h"
#include "log_capture.h"
#include "system/exception_base.h"

namespace {

using namespace nubo::robot_platforms;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::detail::CorvantaErrorHandler;
using nubo::system::detail::ExceptionBase;

// A second category object named like the protocol's, as another copy of the
// library would build it.
class OtherCopyOfCorvantaCategory : public boost::system::error_category {
public:
  // Error categories compare equal by identity, not by name, so this object is not equal to the
  // library's. It can be taken for the protocol only by comparing the text of the name.
  const char* name() const BOOST_NOEXCEPT override { return "corvanta"; }
  // Differs from the protocol's texts, so an expected message such as "unauthorized request"
  // cannot have come from this category.
  std::string message(int) const override { return "other copy"; }
};

// A category of another name, and one without a name at all.
class ElsewhereCategory : public boost::system::error_category {
public:
  const char* name() const BOOST_NOEXCEPT override { return "elsewhere"; }
  std::string message(int value) const override {
    // The number is part of the text, so code 4 is expected as "elsewhere error 4".
    return "elsewhere error " + std::to_string(value);
  }
};

class NamelessCategory : public boost::system::error_category {
public:
  // A null name must not reach a string comparison unchecked; the last row of the table covers
  // this.
  const char* name() const BOOST_NOEXCEPT override { return nullptr; }
  std::string message(int) const override { return "nameless"; }
};

// An error_code refers to its category without owning it, so these objects live at namespace scope
// and outlast every code made from them.
const OtherCopyOfCorvantaCategory otherCopyOfCorvanta;
const ElsewhereCategory elsewhere;
const NamelessCategory nameless;

const boost::system::error_category& corvanta() {
  return nubo::robot_platforms::corvanta::error_category();
}

// The source under which the handler logs; records from other sources are left out of the counts.
const char* const kHandlerSource = "nubo.robot_platforms.detail.CorvantaErrorHandler";

// Returns copies of the handler's records in the order in which they were captured.
std::vector<nubo::testing::CapturedLog> handlerRecords(const nubo::testing::LogCapture& capture) {
  std::vector<nubo::testing::CapturedLog> records;
  for (const nubo::testing::CapturedLog& record : capture.records()) {
    if (record.source == kHandlerSource) {
      records.push_back(record);
    }
  }
  return records;
}

struct HandleCase {
  boost::system::error_code code;
  // Holds the exact type to expect. A type_info cannot be copied into a table, but a type_index
  // can.
  std::type_index exception;
  // The bare message, without the class name that what() puts in front.
  std::string message;
  bool logsUnknownError;  // one warn record "Unknown error: <message>"
};

TEST(CorvantaErrorHandlerTest, MapsEveryCodeToItsExceptionAndMessage) {
  typedef std::type_index T;
  // The rows fall into groups: named protocol values, protocol numbers without a meaning of their
  // own, the same category name from another object, system errors, and foreign codes. Only the
  // foreign codes that do not stand for a lost connection are logged.
  const std::vector<HandleCase> cases = {
      // The protocol's own values.
      {make_error_code(Error::ConnectionTimeout), T(typeid(ConnectionTimeOutException)),
       "connection timeout", false},
      {make_error_code(Error::AlreadyConnected), T(typeid(AlreadyConnectedException)),
       "already connected", false},
      {make_error_code(Error::ConnectionLost), T(typeid(ConnectionLostException)),
       "connection lost", false},
      {make_error_code(Error::UnauthorizedRequest), T(typeid(UnauthorizedRequestException)),
       "unauthorized request", false},
      {make_error_code(Error::RequestTimeout), T(typeid(RequestTimeOutException)),
       "request timeout", false},
      {make_error_code(Error::PathFindFail), T(typeid(PathFindFailException)), "path find fail",
       false},
      {make_error_code(Error::UnsupportedCommand), T(typeid(UnsupportedCommandException)),
       "unsupported command", false},
      {make_error_code(Error::ConnectionFail), T(typeid(ConnectionFailException)),
       "connection fail", false},
      {make_error_code(Error::ParseInvalid), T(typeid(ParseInvalidException)), "parse invalid",
       false},
      {make_error_code(Error::InvalidArguments), T(typeid(InvalidArgumentsException)),
       "invalid arguments", false},
      {make_error_code(Error::OutOfResource), T(typeid(OutOfResourceException)), "out of resource",
       false},
      {make_error_code(Error::OperationFail), T(typeid(OperationFailException)), "operation fail",
       false},
      // HTTP statuses travel in the same category.
      {make_error_code(Error::HttpBadRequest), T(typeid(HttpBadRequestException)), "bad request",
       false},
      {make_error_code(Error::HttpUnauthorized), T(typeid(HttpUnauthorizedException)),
       "unauthorized", false},
      {make_error_code(Error::HttpForbidden), T(typeid(HttpForbiddenException)), "forbidden",
       false},
      {make_error_code(Error::HttpNotFound), T(typeid(HttpNotFoundException)), "not found", false},
      {make_error_code(Error::HttpInternalServerError), T(typeid(HttpInternalServerErrorException)),
       "internal server error", false},
      {make_error_code(Error::HttpGatewayTimeout), T(typeid(HttpGatewayTimeoutException)),
       "gateway timeout", false},
      // Anything else of the protocol.
      {{13, corvanta()}, T(typeid(ConnectionFailException)), "connection failure", false},
      {{-1, corvanta()}, T(typeid(ConnectionFailException)), "connection failure", false},
      {{402, corvanta()}, T(typeid(ConnectionFailException)), "connection failure", false},
      {{502, corvanta()}, T(typeid(ConnectionFailException)), "connection failure", false},
      {{503, corvanta()}, T(typeid(ConnectionFailException)), "connection failure", false},
      // Another category object of the same name counts as the protocol.
      {{4, otherCopyOfCorvanta},
       T(typeid(UnauthorizedRequestException)),
       "unauthorized request",
       false},
      {{402, otherCopyOfCorvanta}, T(typeid(ConnectionFailException)), "connection failure", false},
      // System errors: a reset or aborted connection is a lost connection.
      {{ECONNRESET, boost::system::system_category()},
       T(typeid(ConnectionLostException)),
       "connection lost",
       false},
      {{ECONNABORTED, boost::system::system_category()},
       T(typeid(ConnectionLostException)),
       "connection lost",
       false},
      {{ECONNRESET, boost::system::generic_category()},
       T(typeid(ConnectionLostException)),
       "connection lost",
       false},
      {boost::asio::error::connection_reset, T(typeid(ConnectionLostException)), "connection lost",
       false},
      // Every other foreign code fails the connection with its own text.
      {{ECONNREFUSED, boost::system::system_category()},
       T(typeid(ConnectionFailException)),
       "Connection refused",
       true},
      {{ETIMEDOUT, boost::system::system_category()},
       T(typeid(ConnectionFailException)),
       "Connection timed out",
       true},
      {boost::asio::error::eof, T(typeid(ConnectionFailException)), "End of file", true},
      // The value alone does not make a code a protocol code or a reset.
      {{4, elsewhere}, T(typeid(ConnectionFailException)), "elsewhere error 4", true},
      {{ECONNRESET, elsewhere},
       T(typeid(ConnectionFailException)),
       "elsewhere error " + std::to_string(ECONNRESET),
       true},
      {{4, nameless}, T(typeid(ConnectionFailException)), "nameless", true},
  };

  for (const HandleCase& c : cases) {
    // Category and value name the row in a failure report. The fallback is for the category whose
    // name is null.
    SCOPED_TRACE(c.code.category().name() ? c.code.category().name() : "(null)");
    SCOPED_TRACE(c.code.value());
    // A new capture for each row, so records of earlier rows are not counted.
    nubo::testing::ScopedLogCapture capture;
    try {
      CorvantaErrorHandler::handle(c.code);
      // Does not end the test: the remaining rows still run, and only the log checks of this row
      // are skipped.
      ADD_FAILURE() << "nothing thrown";
      continue;
    } catch (const ExceptionBase& e) {
      // typeid on the reference gives the type of the object actually thrown, so a base or sibling
      // of the expected exception does not pass.
      EXPECT_EQ(c.exception, std::type_index(typeid(e)));
      EXPECT_EQ(c.message, e.getMessage());
      // No source location: the text is ": <class>: <message>".
      EXPECT_EQ(": " + e.getClassName() + ": " + c.message, e.what());
    }
    const std::vector<nubo::testing::CapturedLog> records = handlerRecords(*capture);
    if (c.logsUnknownError) {
      // Fatal because records[0] is read next and must exist.
      ASSERT_EQ(1u, records.size());
      EXPECT_EQ(nubo::system::util::LogLevelWarn, records[0].level);
      // The logged text ends in the same message that the exception carries, for example "Unknown
      // error: End of file".
      EXPECT_EQ("Unknown error: " + c.message, records[0].text);
    } else {
      EXPECT_TRUE(records.empty());
    }
  }
}

// A value of 0 means success whatever the category is, so handle() must check for it before it
// looks at the category, and must neither throw nor log.
TEST(CorvantaErrorHandlerTest, SuccessOfAnyCategoryReturns) {
  nubo::testing::ScopedLogCapture capture;
  EXPECT_NO_THROW(CorvantaErrorHandler::handle(boost::system::error_code()));
  EXPECT_NO_THROW(CorvantaErrorHandler::handle(boost::system::error_code(0, corvanta())));
  EXPECT_NO_THROW(CorvantaErrorHandler::handle(boost::system::error_code(0, elsewhere)));
  EXPECT_TRUE(handlerRecords(*capture).empty());
}

TEST(CorvantaErrorHandlerTest, FixedThrowers) {
  try {
    CorvantaErrorHandler::timeout();
  } catch (const ConnectionTimeOutException& e) {
    EXPECT_STREQ(": ConnectionTimeOutException: connection timeout", e.what());
  }
  // These three check only the exception type. The blocks below call the same functions again to
  // read the message.
  EXPECT_THROW(CorvantaErrorHandler::request_timeout(), RequestTimeOutException);
  EXPECT_THROW(CorvantaErrorHandler::bad_request(), HttpBadRequestException);
  EXPECT_THROW(CorvantaErrorHandler::bad_response(), ParseInvalidException);
  try {
    CorvantaErrorHandler::request_timeout();
  } catch (const ExceptionBase& e) {
    EXPECT_EQ("request timeout", e.getMessage());
  }
  try {
    CorvantaErrorHandler::bad_request();
  } catch (const ExceptionBase& e) {
    EXPECT_EQ("bad request", e.getMessage());
  }
  try {
    CorvantaErrorHandler::bad_response();
  } catch (const ExceptionBase& e) {
    EXPECT_EQ("parse invalid", e.getMessage());
  }
}

TEST(CorvantaErrorHandlerTest, ErrorThrowsRuntimeErrorWithTheMessageOnly) {
  try {
    // The first argument, the code, must not appear in the text of the exception.
    CorvantaErrorHandler::error("E1042", "map is locked");
    FAIL() << "nothing thrown";
  } catch (const ExceptionBase&) {
    FAIL() << "must not be a platform exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("map is locked", e.what());
  }
}

TEST(CorvantaErrorCategoryTest, NameAndMessages) {
  EXPECT_STREQ("corvanta", corvanta().name());
  // The function must hand out one and the same object, because categories are compared by
  // identity.
  EXPECT_EQ(&corvanta(), &nubo::robot_platforms::corvanta::error_category());
  // Only 1 to 7 have a text; 0, negative numbers and anything above, such as 400, give "Unknown".
  // These texts are separate from those of the exceptions: 4 is "Unauthorized Request" here, while
  // the handler throws with "unauthorized request".
  const std::vector<std::pair<int, std::string> > messages = {
      {1, "Request timeout"},
      {2, "Already connected"},
      {3, "Connection Lost"},
      {4, "Unauthorized Request"},
      {5, "Request Timeout"},
      {6, "Path Find Fail"},
      {7, "Unsupported Command"},
      {0, "Unknown"},
      {8, "Unknown"},
      {12, "Unknown"},
      {400, "Unknown"},
      {-1, "Unknown"},
  };
  for (const auto& m : messages) {
    EXPECT_EQ(m.second, corvanta().message(m.first)) << m.first;
    // The same text is read through an error_code, which asks its category for it.
    EXPECT_EQ(m.second, boost::system::error_code(m.first, corvanta()).message()) << m.first;
  }
}

}  // namespace
