/*
 * Feeds raw response bytes to the head parser and compares what it has gathered with a table of
 * expected heads. Bytes arrive through append() in whatever pieces the network delivers, so each
 * case is replayed whole, byte by byte and at every pair of split points. The parser keeps state
 * between calls: completed blocks add to the status line, header lines and count, while an
 * unfinished block only sets the partial mark. Further tests cover the size limit, which applies
 * to each block separately and leaves the parser failed for good once exceeded.
 */
#include "system/util/https_response_head.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using nubo::system::util::HttpsResponseHead;

namespace {

// One input and the head expected after all of it. The status line is that of the last completed
// block that had one, while header lines add up over all completed blocks.
struct HeadCase {
  const char* name;
  std::string bytes;
  std::string statusLine;
  std::vector<std::string> headerLines;
  std::size_t blocks;
  // True when bytes are left over after the last completed block.
  bool partial;
  std::string redirect;  // the redirect location
};

// Names the case in test output.
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

// Blocks end at an empty line made with CR LF; bare line feeds complete nothing. A redirect
// location is reported only if the latest status is a redirect: TwoRedirects ends in 200 and gives
// none despite two earlier Location lines, and a 201 with a Location gives none either.
// BlockInProgress still reports "/x", since the unfinished 200 block does not count yet.
std::vector<HeadCase> headCases() {
  return {
      {"OneBlock",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"Content-Type: application/json", "Content-Length: 2"},
       1,
       false,
       ""},
      {"StatusOnly",
       "HTTP/1.1 204 No Content\r\n\r\n",
       "HTTP/1.1 204 No Content",
       {},
       1,
       false,
       ""},
      {"InterimThenFinal",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
       "HTTP/1.1 200 OK\r\nA: 1\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"Link: </a>", "A: 1"},
       3,
       false,
       ""},
      {"TwoRedirects",
       "HTTP/1.1 302 Found\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n"
       "HTTP/1.1 307 Temporary Redirect\r\nLocation: /c\r\nContent-Length: 0\r\n\r\n"
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Final: yes\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"Location: /b", "Content-Length: 0", "Location: /c", "Content-Length: 0",
        "Content-Length: 5", "X-Final: yes"},
       3,
       false,
       ""},
      // Trailer fields come after the body as a block without a status line.
      {"TrailerBlockKeepsStatus",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nX-Checksum: 12\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"Transfer-Encoding: chunked", "X-Checksum: 12"},
       2,
       false,
       ""},
      {"BareLineFeedsNeverComplete", "HTTP/1.1 200 OK\nContent-Length: 2\n\n", "", {}, 0, true, ""},
      {"BlockInProgress",
       "HTTP/1.1 301 Moved Permanently\r\nLocation: /x\r\n\r\nHTTP/1.1 200 OK\r\nA: 1\r\n",
       "HTTP/1.1 301 Moved Permanently",
       {"Location: /x"},
       1,
       true,
       "/x"},
      {"ValuesKeepTheirColonsAndBlanks",
       "HTTP/1.1 200 OK\r\nX-Time: 12:30:00\r\nX-Empty:\r\nNoColon\r\n\r\n",
       "HTTP/1.1 200 OK",
       {"X-Time: 12:30:00", "X-Empty:", "NoColon"},
       1,
       false,
       ""},
      {"RedirectLocationInAnyCaseWithoutBlanks",
       "HTTP/1.1 307 Temporary Redirect\r\nlOcAtIoN: \t https://other.example/x \r\n\r\n",
       "HTTP/1.1 307 Temporary Redirect",
       {"lOcAtIoN: \t https://other.example/x "},
       1,
       false,
       "https://other.example/x"},
      {"LocationOfASuccessIsNoRedirect",
       "HTTP/1.1 201 Created\r\nLocation: /made/1\r\n\r\n",
       "HTTP/1.1 201 Created",
       {"Location: /made/1"},
       1,
       false,
       ""},
  };
}

// Also requires that the parser has not failed, so a case cannot pass on leftovers of a refused
// input.
void expectHead(const HeadCase& expected, const HttpsResponseHead& head) {
  EXPECT_FALSE(head.failed());
  EXPECT_EQ(expected.statusLine, head.statusLine());
  EXPECT_EQ(expected.headerLines, head.headerLines());
  EXPECT_EQ(expected.blocks, head.blocks());
  EXPECT_EQ(expected.partial, head.partial());
  EXPECT_EQ(expected.redirect, head.redirectLocation());
}

class HttpsResponseHeadCase : public ::testing::TestWithParam<HeadCase> {};

// A terminator of four bytes can be cut at any place between two calls, and the parser has to
// recognise it all the same.
TEST_P(HttpsResponseHeadCase, GivesTheSameHeadAtEverySplit) {
  const HeadCase& c = GetParam();
  {
    HttpsResponseHead head;
    ASSERT_TRUE(head.append(c.bytes.data(), c.bytes.size()));
    expectHead(c, head);
  }
  {
    SCOPED_TRACE("one byte at a time");
    HttpsResponseHead head;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) ASSERT_TRUE(head.append(&c.bytes[i], 1));
    expectHead(c, head);
  }
  // Every pair i <= j gives three pieces, some of them empty, so append() must accept a length of
  // zero. For the 27 bytes of StatusOnly that makes 28 * 29 / 2 = 406 splits.
  for (std::size_t i = 0; i <= c.bytes.size(); ++i) {
    for (std::size_t j = i; j <= c.bytes.size(); ++j) {
      SCOPED_TRACE("split at " + std::to_string(i) + " and " + std::to_string(j));
      HttpsResponseHead head;
      ASSERT_TRUE(head.append(c.bytes.data(), i));
      ASSERT_TRUE(head.append(c.bytes.data() + i, j - i));
      ASSERT_TRUE(head.append(c.bytes.data() + j, c.bytes.size() - j));
      expectHead(c, head);
      // Stops at the first bad split; the remaining ones would mostly repeat the same failure.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heads, HttpsResponseHeadCase, ::testing::ValuesIn(headCases()),
                         [](const ::testing::TestParamInfo<HeadCase>& info) {
                           return std::string(info.param.name);
                         });

// Builds one complete block of exactly the given size. The fixed parts take 20 + 4 bytes, so size
// must be at least 24 or the unsigned subtraction wraps; a size of 200 gets 176 filler bytes.
std::string blockOfSize(std::size_t size) {
  // "HTTP/1.1 200 OK\r\nX: " + filler + "\r\n\r\n"
  const std::string start = "HTTP/1.1 200 OK\r\nX: ";
  const std::string end = "\r\n\r\n";
  return start + std::string(size - start.size() - end.size(), 'a') + end;
}

// The limit is inclusive and counts the whole block with its terminator.
TEST(HttpsResponseHead, BlockAtTheLimitIsTakenOneByteMoreFailsForGood) {
  const std::size_t limit = 200;
  {
    HttpsResponseHead head(limit);
    const std::string block = blockOfSize(limit);
    EXPECT_TRUE(head.append(block.data(), block.size()));
    EXPECT_EQ("HTTP/1.1 200 OK", head.statusLine());
    // Each block is measured on its own.
    EXPECT_TRUE(head.append(block.data(), block.size()));
    // Together the two blocks hold 400 bytes, twice the limit, and both are taken because the
    // measure starts again with each block.
    EXPECT_EQ(2u, head.blocks());
  }
  // The failure must not depend on the piece size: 1000 delivers the 201 bytes at once, while 7
  // meets the limit in the middle of the stream.
  for (std::size_t piece : {std::size_t(1), std::size_t(7), std::size_t(1000)}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    HttpsResponseHead head(limit);
    const std::string block = blockOfSize(limit + 1);
    bool accepted = true;
    for (std::size_t at = 0; at < block.size() && accepted; at += piece) {
      // The last piece is shortened to what is left: 201 bytes in sevens end with a piece of 5.
      accepted = head.append(block.data() + at, std::min(piece, block.size() - at));
    }
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(head.failed());
    EXPECT_EQ("", head.statusLine());
    const std::string good = blockOfSize(50);
    // A block well within the limit is refused as well, because a failed parser does not recover.
    EXPECT_FALSE(head.append(good.data(), good.size()));
    EXPECT_EQ(0u, head.blocks());
  }
}

TEST(HttpsResponseHead, BlockInProgressOverTheLimitFailsBeforeItEnds) {
  HttpsResponseHead head(100);
  // 17 + 200 = 217 bytes without an empty line. Waiting for the end of the block before measuring
  // would let it grow without bound.
  const std::string line = "HTTP/1.1 200 OK\r\n" + std::string(200, 'b');
  EXPECT_FALSE(head.append(line.data(), line.size()));
  EXPECT_TRUE(head.failed());
}

}  // namespace
