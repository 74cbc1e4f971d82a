/*
 * Checks that every platform exception writes its own class name into its text. A table pairs each
 * name with a function that throws the class, so one loop can test them all through their common
 * base. A second test follows the name and the location through copies.
 */
#include "core/exceptions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system/exception_base.h"

namespace {

using namespace nubo::robot_platforms;
using nubo::system::detail::ExceptionBase;

// Gives every exception class a function of the same signature, so that different types fit into
// one table.
template <class E>
void raise(const std::string& message) {
  throw E(message);
}

struct ExceptionCase {
  const char* name;
  void (*raise)(const std::string&);
};

const std::vector<ExceptionCase>& allExceptions() {
  // Built at the first call; later calls return the same table.
  static const std::vector<ExceptionCase> cases = {
      {"ConnectionTimeOutException", &raise<ConnectionTimeOutException>},
      {"AlreadyConnectedException", &raise<AlreadyConnectedException>},
      {"ConnectionLostException", &raise<ConnectionLostException>},
      {"UnauthorizedRequestException", &raise<UnauthorizedRequestException>},
      {"RequestTimeOutException", &raise<RequestTimeOutException>},
      {"PathFindFailException", &raise<PathFindFailException>},
      {"UnsupportedCommandException", &raise<UnsupportedCommandException>},
      {"ConnectionFailException", &raise<ConnectionFailException>},
      {"ParseInvalidException", &raise<ParseInvalidException>},
      {"InvalidArgumentsException", &raise<InvalidArgumentsException>},
      {"OutOfResourceException", &raise<OutOfResourceException>},
      {"OperationFailException", &raise<OperationFailException>},
      {"HttpBadRequestException", &raise<HttpBadRequestException>},
      {"HttpUnauthorizedException", &raise<HttpUnauthorizedException>},
      {"HttpForbiddenException", &raise<HttpForbiddenException>},
      {"HttpNotFoundException", &raise<HttpNotFoundException>},
      {"HttpInternalServerErrorException", &raise<HttpInternalServerErrorException>},
      {"HttpGatewayTimeoutException", &raise<HttpGatewayTimeoutException>},
  };
  return cases;
}

TEST(PlatformExceptionsTest, EachNamesItselfInItsText) {
  // A class dropped from the table would otherwise go unnoticed; a new one needs a row and a
  // higher count.
  ASSERT_EQ(18u, allExceptions().size());
  for (const ExceptionCase& c : allExceptions()) {
    SCOPED_TRACE(c.name);
    try {
      c.raise("went wrong");
      FAIL() << "nothing thrown";
    } catch (const ExceptionBase& e) {
      // The reference is to the base, so the right name shows that the class overrides
      // getClassName.
      EXPECT_EQ(c.name, e.getClassName());
      EXPECT_EQ("went wrong", e.getMessage());
      EXPECT_EQ(std::string(": ") + c.name + ": went wrong", e.what());
    }
    try {
      // With an empty message the text ends after the name, as in ": PathFindFailException".
      c.raise("");
      FAIL() << "nothing thrown";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(": ") + c.name, e.what());
    }
  }
}

TEST(PlatformExceptionsTest, LocationAndCopiesKeepTheClassName) {
  ConnectionLostException original("peer went away");
  original.Init("tcp.cpp", "read", 12);
  // This copy has to build its text by itself later, and must arrive at the same class name and
  // location.
  const ConnectionLostException copyBefore(original);  // before the text exists
  EXPECT_STREQ("tcp.cpp(12): ConnectionLostException: peer went away", original.what());
  EXPECT_STREQ("tcp.cpp(12): ConnectionLostException: peer went away", copyBefore.what());

  // A copy of the built text keeps the platform name, even as the base.
  const ExceptionBase slicedAfter(original);
  EXPECT_STREQ("tcp.cpp(12): ConnectionLostException: peer went away", slicedAfter.what());
}

}  // namespace
