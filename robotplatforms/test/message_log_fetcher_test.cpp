// The message log fetcher: every snapshot and stash sub-command with its
// arguments and the reply members it reads, the copy into the caller's
// buffer, and the failures of the diagnosis service; over the recording
// transport and over the controller client.

#include "nubo/robot_platforms/message_log_fetcher.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <json/json.h>

#include "nubo/robot_platforms/corvanta_core_platform.h"
#include "nubo/robot_platforms/corvanta_diagnosis_provider.h"
#include "system/serialization/json/json_helpers.h"
#include "system_feature_test_support.h"

namespace {

namespace json = nubo::system::serialization::json;
using nubo::robot_platforms::CorvantaDiagnosisProvider;
using nubo::robot_platforms::corvanta::Error;
using nubo::robot_platforms::diagnosis::MessageLogFetcher;
using nubo::testing::callWith;
using nubo::testing::CompletionThread;
using nubo::testing::ConnectedClientTest;
using nubo::testing::FakeController;
using nubo::testing::FakeReply;
using nubo::testing::FeatureCase;
using nubo::testing::parseJson;
using nubo::testing::RecordingTransport;
using nubo::testing::thenCheck;
using nubo::testing::Thrown;
using nubo::testing::thrownBy;
using nubo::testing::throws;

typedef MessageLogFetcher Subject;
typedef FeatureCase<Subject> Case;
typedef std::vector<unsigned char> Bytes;

const unsigned char kUntouched = 0xEE;

std::string dataForm(const Bytes& bytes) {
  return json::Serializer<Bytes>::serialize(bytes).asString();
}

// The diagnosis request of `command` with `args` (JSON text).
nubo::testing::ExpectedCall request(const std::string& command, const std::string& args) {
  Json::Value arguments(Json::arrayValue);
  arguments.append(command);
  arguments.append(parseJson(args));
  return callWith("asyncDiagnosisRequest", arguments);
}

// The service answers with the envelope (JSON text).
std::function<void(RecordingTransport&)> serviceAnswers(const std::string& envelope) {
  const Json::Value reply = parseJson(envelope);
  return [reply](RecordingTransport& t) {
    t.setReply("asyncDiagnosisRequest", reply, CompletionThread::Worker);
  };
}

std::string success(const std::string& response) {
  return R"({"result":"success","response":)" + response + "}";
}

// A read reply of `read` claimed bytes carrying `data`.
std::string readReply(unsigned int read, const Bytes& data, const std::string& more = "") {
  return success(R"({"read":)" + std::to_string(read) + R"(,"data":")" + dataForm(data) + "\"" +
                 more + "}");
}

Bytes counting(std::size_t n) {
  Bytes bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(0x81 + i);
  return bytes;
}

// A buffer of `size` untouched bytes, the first `copied` expected to be
// those of `data`.
void expectBuffer(const Bytes& buffer, const Bytes& data, std::size_t copied) {
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    if (i < copied) {
      EXPECT_EQ(data[i], buffer[i]) << "byte " << i;
    } else {
      EXPECT_EQ(kUntouched, buffer[i]) << "byte " << i;
    }
  }
}

// readSnapshot(4, 100, a buffer of `bufferSize`) against `envelope`:
// returns `returned`, the buffer then holds the first `returned` bytes of
// `data`.
Case snapshotReadCase(const std::string& name, const std::string& envelope, unsigned int bufferSize,
                      const Bytes& data, int returned, const Thrown& thrown = Thrown()) {
  return Case{
      name,
      serviceAnswers(envelope),
      [bufferSize, data, returned](Subject& s) {
        Bytes buffer(bufferSize, kUntouched);
        thenCheck([&] { EXPECT_EQ(returned, s.readSnapshot(4, 100, buffer.data(), bufferSize)); },
                  [&] { expectBuffer(buffer, data, static_cast<std::size_t>(returned)); });
      },
      {request("message_logging/snapshot/read",
               R"({"snapshotId":4,"offset":100,"size":)" + std::to_string(bufferSize) + "}")},
      thrown};
}

// readStash(id 5, 32, a buffer of `bufferSize`) against `envelope`; the id
// becomes `idAfter`.
Case stashReadCase(const std::string& name, const std::string& envelope, unsigned int bufferSize,
                   const Bytes& data, int returned, unsigned int idAfter,
                   const Thrown& thrown = Thrown()) {
  return Case{name,
              serviceAnswers(envelope),
              [bufferSize, data, returned, idAfter](Subject& s) {
                Bytes buffer(bufferSize, kUntouched);
                unsigned int id = 5;
                thenCheck(
                    [&] { EXPECT_EQ(returned, s.readStash(id, 32, buffer.data(), bufferSize)); },
                    [&] {
                      EXPECT_EQ(idAfter, id);
                      expectBuffer(buffer, data, static_cast<std::size_t>(returned));
                    });
              },
              {request("message_logging/stash/read",
                       R"({"id":5,"offset":32,"size":)" + std::to_string(bufferSize) + "}")},
              thrown};
}

std::vector<Case> queryCases() {
  std::vector<Case> c;
  c.push_back(Case{"UpdateSnapshot",
                   serviceAnswers(success(R"({"snapshotId":4})")),
                   [](Subject& s) { EXPECT_EQ(4, s.updateSnapshot()); },
                   {request("message_logging/snapshot/create", "null")},
                   {}});
  c.push_back(Case{"UpdateSnapshotWithoutResponseIsZero",
                   serviceAnswers(R"({"result":"success"})"),
                   [](Subject& s) { EXPECT_EQ(0, s.updateSnapshot()); },
                   {request("message_logging/snapshot/create", "null")},
                   {}});
  c.push_back(Case{"SnapshotSize",
                   serviceAnswers(success(R"({"size":4096})")),
                   [](Subject& s) { EXPECT_EQ(4096, s.getSnapshotSize(4)); },
                   {request("message_logging/snapshot/size", R"({"snapshotId":4})")},
                   {}});
  c.push_back(Case{"SnapshotSizeMissingIsZero",
                   serviceAnswers(success("{}")),
                   [](Subject& s) { EXPECT_EQ(0, s.getSnapshotSize(-2)); },
                   {request("message_logging/snapshot/size", R"({"snapshotId":-2})")},
                   {}});
  c.push_back(Case{"ReleaseSnapshotDropsTheReply",
                   serviceAnswers(success(R"("anything")")),
                   [](Subject& s) { s.releaseSnapshot(4); },
                   {request("message_logging/snapshot/release", R"({"snapshotId":4})")},
                   {}});
  c.push_back(Case{"CreateStash",
                   serviceAnswers(success(R"({"id":9})")),
                   [](Subject& s) { EXPECT_EQ(9u, s.createStash()); },
                   {request("message_logging/stash/create", "null")},
                   {}});
  c.push_back(Case{"StashSize",
                   serviceAnswers(success(R"({"id":9,"size":300})")),
                   [](Subject& s) {
                     unsigned int id = 1;
                     int size = -1;
                     s.getStashSize(id, size);
                     EXPECT_EQ(9u, id);
                     EXPECT_EQ(300, size);
                   },
                   {request("message_logging/stash/size", "null")},
                   {}});
  c.push_back(Case{"StashSizeFailureLeavesBothArguments",
                   serviceAnswers(success(R"({"id":"nine","size":300})")),
                   [](Subject& s) {
                     unsigned int id = 1;
                     int size = -1;
                     thenCheck([&] { s.getStashSize(id, size); },
                               [&] {
                                 EXPECT_EQ(1u, id);
                                 EXPECT_EQ(-1, size);
                               });
                   },
                   {request("message_logging/stash/size", "null")},
                   throws("std::runtime_error", "Type is not convertible to uint")});
  c.push_back(Case{"UnconvertibleMemberThrows",
                   serviceAnswers(success(R"({"snapshotId":"4"})")),
                   [](Subject& s) { s.updateSnapshot(); },
                   {request("message_logging/snapshot/create", "null")},
                   throws("std::runtime_error", "Type is not convertible to int")});
  return c;
}

std::vector<Case> readCases() {
  const Bytes ten = counting(10);
  const Thrown value = throws("std::invalid_argument", "value");
  std::vector<Case> c;
  c.push_back(snapshotReadCase("SnapshotReadFillsASmallBuffer", readReply(10, ten), 4, ten, 4));
  c.push_back(snapshotReadCase("SnapshotReadLeavesTheRestOfTheBuffer", readReply(3, counting(3)),
                               16, counting(3), 3));
  // "read" claims more than arrived: only the bytes that arrived count.
  c.push_back(snapshotReadCase("SnapshotReadShortDataCountsWhatArrived", readReply(10, counting(3)),
                               16, counting(3), 3));
  c.push_back(snapshotReadCase("SnapshotReadBeyondTheClaim", readReply(2, counting(6)), 16,
                               counting(6), 6));
  c.push_back(snapshotReadCase("SnapshotReadEmptyData", readReply(0, Bytes()), 8, Bytes(), 0));
  c.push_back(
      snapshotReadCase("SnapshotReadMissingData", success(R"({"read":4})"), 8, Bytes(), 0, value));
  c.push_back(snapshotReadCase("SnapshotReadDataNotText", success(R"({"read":4,"data":[1,2]})"), 8,
                               Bytes(), 0, value));
  c.push_back(snapshotReadCase("SnapshotReadDataThatDoesNotDecode",
                               success(R"({"read":4,"data":"!!!!"})"), 8, Bytes(), 0, value));
  c.push_back(
      Case{"SnapshotReadWithoutBufferSendsSizeZero",
           serviceAnswers(readReply(5, ten)),
           [](Subject& s) { EXPECT_EQ(0, s.readSnapshot(4, 0, nullptr, 0)); },
           {request("message_logging/snapshot/read", R"({"snapshotId":4,"offset":0,"size":0})")},
           {}});
  c.push_back(Case{"SnapshotReadNullBufferIsRefused",
                   serviceAnswers(readReply(5, ten)),
                   [](Subject& s) { s.readSnapshot(4, 0, nullptr, 8); },
                   {},
                   throws("InvalidArgumentsException", "buffer: null pointer")});

  // The bytes form: what arrived, at most the maximum, which is sent as it
  // is and allocates nothing (the largest would take 4 GiB).
  const struct {
    const char* name;
    unsigned int maxSize;
    Bytes arrived;
    Bytes returned;
  } bytesReads[] = {
      {"SnapshotBytesLargestMaximum", 0xFFFFFFFFu, counting(3), counting(3)},
      {"SnapshotBytesNoneArrived", 0x7FFFFFFFu, Bytes(), Bytes()},
      {"SnapshotBytesBeyondTheMaximum", 4, ten, counting(4)},
  };
  for (const auto& read : bytesReads) {
    const unsigned int maxSize = read.maxSize;
    const Bytes returned = read.returned;
    c.push_back(
        Case{read.name,
             serviceAnswers(readReply(3, read.arrived)),
             [maxSize, returned](Subject& s) {
               EXPECT_EQ(returned, s.readSnapshotBytes(4, 100, maxSize));
             },
             {request("message_logging/snapshot/read",
                      R"({"snapshotId":4,"offset":100,"size":)" + std::to_string(maxSize) + "}")},
             {}});
  }
  c.push_back(
      Case{"SnapshotBytesDataThatDoesNotDecode",
           serviceAnswers(success(R"({"read":4,"data":"!!!!"})")),
           [](Subject& s) { s.readSnapshotBytes(4, 100, 8); },
           {request("message_logging/snapshot/read", R"({"snapshotId":4,"offset":100,"size":8})")},
           value});

  c.push_back(stashReadCase("StashReadContinuesWithTheAnsweredId",
                            readReply(2, counting(2), R"(,"id":6)"), 8, counting(2), 2, 6u));
  c.push_back(
      stashReadCase("StashReadFillsASmallBuffer", readReply(10, ten, R"(,"id":5)"), 4, ten, 4, 5u));
  c.push_back(stashReadCase("StashReadShortDataCountsWhatArrived",
                            readReply(10, counting(3), R"(,"id":7)"), 16, counting(3), 3, 7u));
  c.push_back(stashReadCase("StashReadMissingDataLeavesTheId", success(R"({"id":6,"read":4})"), 8,
                            Bytes(), 0, 5u, value));
  c.push_back(Case{"StashReadNullBufferIsRefused",
                   serviceAnswers(readReply(5, ten)),
                   [](Subject& s) {
                     unsigned int id = 5;
                     thenCheck([&] { s.readStash(id, 0, nullptr, 1); }, [&] { EXPECT_EQ(5u, id); });
                   },
                   {},
                   throws("InvalidArgumentsException", "buffer: null pointer")});
  return c;
}

std::vector<Case> serviceFailureCases() {
  std::vector<Case> c;
  c.push_back(snapshotReadCase("BrokenEnvelope", R"({"result":"ok","response":{"read":1}})", 8,
                               Bytes(), 0, throws("ParseInvalidException", "parse invalid")));
  c.push_back(snapshotReadCase(
      "ErrorReply", R"({"result":"error","error":{"code":"E4","message":"no snapshot 4"}})", 8,
      Bytes(), 0, throws("std::runtime_error", "no snapshot 4")));
  c.push_back(stashReadCase("StashReadErrorReplyLeavesTheId",
                            R"({"result":"error","error":{"code":"E5","message":"stash gone"}})", 8,
                            Bytes(), 0, 5u, throws("std::runtime_error", "stash gone")));
  c.push_back(Case{"RequestFailure",
                   [](RecordingTransport& t) {
                     t.setError("asyncDiagnosisRequest", make_error_code(Error::ConnectionLost),
                                CompletionThread::Worker);
                   },
                   [](Subject& s) { s.createStash(); },
                   {request("message_logging/stash/create", "null")},
                   throws("ConnectionLostException", "connection lost")});
  c.push_back(Case{"ReleaseErrorReplyThrows",
                   serviceAnswers(R"({"result":"error","error":{"code":"E4","message":"busy"}})"),
                   [](Subject& s) { s.releaseSnapshot(4); },
                   {request("message_logging/snapshot/release", R"({"snapshotId":4})")},
                   throws("std::runtime_error", "busy")});
  return c;
}

std::vector<Case> cases() {
  std::vector<Case> all = queryCases();
  for (const Case& c : readCases()) all.push_back(c);
  for (const Case& c : serviceFailureCases()) all.push_back(c);
  return all;
}

class MessageLogFetcherTable : public ::testing::TestWithParam<Case> {};

TEST_P(MessageLogFetcherTable, SubCommand) {
  nubo::testing::runFeatureCase(GetParam(), [](const boost::shared_ptr<RecordingTransport>& t) {
    return boost::make_shared<Subject>(boost::make_shared<CorvantaDiagnosisProvider>(t));
  });
}

INSTANTIATE_TEST_SUITE_P(MessageLogFetcher, MessageLogFetcherTable, ::testing::ValuesIn(cases()),
                         nubo::testing::caseName<Subject>);

TEST(MessageLogFetcherTest, AFetcherNeedsAProvider) {
  const Thrown thrown = thrownBy([] { MessageLogFetcher fetcher(nullptr); });
  EXPECT_EQ("InvalidArgumentsException", thrown.type);
  EXPECT_EQ("no diagnosis provider", thrown.message);
}

// ---------------------------------------------------------------------------
// Over the controller client

class MessageLogOverControllerTest : public ConnectedClientTest {};

TEST_F(MessageLogOverControllerTest, SnapshotAndStashAreCopiedOut) {
  const Bytes log = counting(10);
  fake.respond("diagnosis", [log](const Json::Value& frame) {
    const Json::Value& args = frame["args"]["args"];
    const std::string command = frame["args"]["command"].asString();
    std::string response = "null";
    if (command == "message_logging/snapshot/create") {
      response = R"({"snapshotId":3})";
    } else if (command == "message_logging/snapshot/size") {
      response = R"({"size":10})";
    } else if (command == "message_logging/snapshot/read") {
      const unsigned int offset = args["offset"].asUInt();
      const unsigned int size = args["size"].asUInt();
      const std::size_t end = std::min<std::size_t>(log.size(), offset + size);
      const Bytes piece(log.begin() + std::min<std::size_t>(offset, log.size()), log.begin() + end);
      response =
          R"({"read":)" + std::to_string(piece.size()) + R"(,"data":")" + dataForm(piece) + "\"}";
    } else if (command == "message_logging/stash/create") {
      response = R"({"id":20})";
    } else if (command == "message_logging/stash/size") {
      response = R"({"id":20,"size":4})";
    } else if (command == "message_logging/stash/read") {
      response = R"({"id":21,"read":4,"data":")" + dataForm(Bytes{1, 2, 3, 4}) + "\"}";
    } else if (command != "message_logging/snapshot/release") {
      return FakeReply::result(
          frame, parseJson(R"({"result":"error","error":{"code":"E1","message":"unknown"}})"));
    }
    return FakeReply::result(frame, parseJson(success(response)));
  });
  const boost::shared_ptr<MessageLogFetcher> fetcher =
      boost::make_shared<MessageLogFetcher>(boost::make_shared<CorvantaDiagnosisProvider>(client));

  const int snapshot = fetcher->updateSnapshot();
  EXPECT_EQ(3, snapshot);
  EXPECT_EQ(10, fetcher->getSnapshotSize(snapshot));
  Bytes copied(16, kUntouched);
  EXPECT_EQ(6, fetcher->readSnapshot(snapshot, 0, copied.data(), 6));
  EXPECT_EQ(4, fetcher->readSnapshot(snapshot, 6, copied.data() + 6, 10));
  EXPECT_EQ(Bytes(log.begin(), log.end()), Bytes(copied.begin(), copied.begin() + 10));
  EXPECT_EQ(kUntouched, copied[10]);
  fetcher->releaseSnapshot(snapshot);

  unsigned int id = fetcher->createStash();
  EXPECT_EQ(20u, id);
  int size = 0;
  fetcher->getStashSize(id, size);
  EXPECT_EQ(4, size);
  unsigned char piece[4] = {0};
  EXPECT_EQ(4, fetcher->readStash(id, 0, piece, sizeof piece));
  EXPECT_EQ(21u, id);
  EXPECT_EQ(0, std::memcmp(piece, "\x01\x02\x03\x04", 4));

  ASSERT_TRUE(fake.waitForRequests(8));
  const std::vector<Json::Value> requests = fake.requests();
  EXPECT_EQ(parseJson(R"({"command":"message_logging/snapshot/read",)"
                      R"("args":{"snapshotId":3,"offset":6,"size":10}})"),
            requests[3]["args"]);
  EXPECT_EQ(parseJson(R"({"command":"message_logging/snapshot/release","args":{"snapshotId":3}})"),
            requests[4]["args"]);
  EXPECT_EQ(parseJson(R"({"command":"message_logging/stash/size","args":null})"),
            requests[6]["args"]);
  EXPECT_EQ(parseJson(R"({"command":"message_logging/stash/read",)"
                      R"("args":{"id":20,"offset":0,"size":4}})"),
            requests[7]["args"]);
}

TEST(MessageLogFetcherTest, AnEmptyFacadeGivesNoFetcher) {
  nubo::robot_platforms::CorvantaCorePlatform empty;
  EXPECT_FALSE(MessageLogFetcher::createMessageLogFetcher(empty));
}

TEST(MessageLogFetcherTest, TheFacadesFetcherTalksOverItsConnection) {
  FakeController fake;
  fake.respond("diagnosis", [](const Json::Value& frame) {
    return FakeReply::result(frame, parseJson(success(R"({"snapshotId":5})")));
  });
  nubo::robot_platforms::CorvantaCorePlatform platform =
      nubo::robot_platforms::CorvantaCorePlatform::connect(fake.host(), fake.port(), 10000);
  const boost::shared_ptr<MessageLogFetcher> fetcher =
      MessageLogFetcher::createMessageLogFetcher(platform);
  ASSERT_TRUE(fetcher);
  EXPECT_TRUE(fake.requests().empty());
  EXPECT_EQ(5, fetcher->updateSnapshot());
  ASSERT_TRUE(fake.waitForRequests(1));
  EXPECT_EQ("message_logging/snapshot/create", fake.requests()[0]["args"]["command"].asString());
  platform.disconnect();
}

}  // namespace
