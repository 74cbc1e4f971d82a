#include "bridge/exception_translation.h"

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "exception_capture.h"
#include "marshal/marshal.h"
#include "system/exception_base.h"

namespace {

namespace rp = nubo::robot_platforms;
using nubo::jni::javaExceptionFor;
using nubo::jni::JavaExceptionSpec;
using nubo::jni::javaFileNativeExceptionFor;
using nubo::testing::exceptionThrownBy;

struct TableRow {
  const char* name;
  std::function<void()> raise;
  const char* javaClass;
  const char* text;
};

void PrintTo(const TableRow& row, std::ostream* os) { *os << row.name; }

// A row of a platform exception: thrown with a detail text of its own,
// which the Java text does not carry.
// clang-format off
#define PLATFORM_ROW(Native, JavaName, Text)                                  \
  TableRow{#Native, [] { throw rp::Native("native detail"); },                \
           "com/brenwix/corvanta/exceptions/" JavaName, Text}
// clang-format on

class ExceptionTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(ExceptionTable, GivesTheJavaClassAndText) {
  const JavaExceptionSpec java = javaExceptionFor(exceptionThrownBy(GetParam().raise));
  EXPECT_EQ(GetParam().javaClass, java.className);
  EXPECT_EQ(GetParam().text, java.message);
}

INSTANTIATE_TEST_SUITE_P(
    Clauses, ExceptionTable,
    ::testing::Values(
        PLATFORM_ROW(HttpBadRequestException, "RequestFailException", "Request Failed"),
        PLATFORM_ROW(HttpUnauthorizedException, "RequestFailException", "Request Failed"),
        PLATFORM_ROW(HttpForbiddenException, "RequestFailException", "Request Failed"),
        PLATFORM_ROW(HttpNotFoundException, "RequestFailException", "Request Failed"),
        PLATFORM_ROW(HttpInternalServerErrorException, "RequestFailException", "Request Failed"),
        PLATFORM_ROW(HttpGatewayTimeoutException, "RequestFailException", "Request Failed"),
        PLATFORM_ROW(UnsupportedCommandException, "UnsupportedCommandException",
                     "Unsupported Command."),
        PLATFORM_ROW(UnauthorizedRequestException, "UnauthorizedRequestException",
                     "Unauthorized request."),
        PLATFORM_ROW(RequestTimeOutException, "RequestTimeOutException", "Request Time Out."),
        PLATFORM_ROW(PathFindFailException, "PathFindFailException", "Failed to find path."),
        PLATFORM_ROW(ParseInvalidException, "ParseInvalidException",
                     "Failed to parse device data."),
        PLATFORM_ROW(OutOfResourceException, "OutOfResourceException", "Out of Resource."),
        PLATFORM_ROW(OperationFailException, "OperationFailException", "Operation Failed."),
        PLATFORM_ROW(InvalidArgumentsException, "InvalidArgumentException", "Invalid Argument."),
        PLATFORM_ROW(ConnectionTimeOutException, "ConnectionTimeOutException",
                     "Connection Time Out."),
        PLATFORM_ROW(ConnectionLostException, "ConnectionLostException", "Connection Lost."),
        PLATFORM_ROW(ConnectionFailException, "ConnectionFailException", "Connection Failed."),
        PLATFORM_ROW(AlreadyConnectedException, "AlreadyConnectedException",
                     "Already Connected to the device."),
        TableRow{"RuntimeError", [] { throw std::runtime_error("socket closed"); },
                 "com/brenwix/corvanta/exceptions/CxxStdException", "socket closed"},
        TableRow{
            "ConversionError",
            [] { throw nubo::system::marshal::ConversionError("get the java pose class fail"); },
            "com/brenwix/corvanta/exceptions/CxxStdException", "get the java pose class fail"},
        TableRow{"OtherExceptionBase", [] { throw nubo::system::detail::ExceptionBase("other"); },
                 "com/brenwix/corvanta/exceptions/CxxStdException", ": ExceptionBase: other"},
        TableRow{"BadAlloc", [] { throw std::bad_alloc(); },
                 "com/brenwix/corvanta/exceptions/CxxStdException", "std::bad_alloc"},
        TableRow{"NotStandard", [] { throw 7; }, "com/brenwix/corvanta/exceptions/CxxStdException",
                 "unknown native exception"}),
    [](const ::testing::TestParamInfo<TableRow>& info) { return std::string(info.param.name); });

TEST(FileNativeExceptionTable, StandardExceptionsGiveTheirWhatText) {
  const JavaExceptionSpec java = javaFileNativeExceptionFor(
      exceptionThrownBy([] { throw rp::OperationFailException("no map"); }), "native");
  EXPECT_EQ("com/brenwix/corvanta/exceptions/CxxStdException", java.className);
  EXPECT_EQ(": OperationFailException: no map", java.message);
}

TEST(FileNativeExceptionTable, OthersGiveJavaLangExceptionWithTheNativeName) {
  const JavaExceptionSpec java =
      javaFileNativeExceptionFor(exceptionThrownBy([] { throw 1; }),
                                 "Java_com_brenwix_corvanta_tav_CompositeMapHelper_saveFile");
  EXPECT_EQ("java/lang/Exception", java.className);
  EXPECT_EQ("Java_com_brenwix_corvanta_tav_CompositeMapHelper_saveFile", java.message);
}

}  // namespace
