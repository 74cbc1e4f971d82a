/*
 * Exercises the stream classes that share the IStream interface, and the operators that write and
 * read values through them. Most tests write known bytes into a memory or file stream, then
 * compare the stored bytes or read them back through another stream. Failures take two forms that
 * the tests keep apart: read and write report them in their return value, while the exact
 * transfers built on them throw with a fixed text. Tests that need real files run in a temporary
 * directory of their own. The last group feeds the operators damaged or oversized counts and
 * checks both the error and the memory used.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "fifo.h"
#include "file_sync_watch.h"
#include "log_capture.h"
#include "system/io/file_stream.h"
#include "system/io/i_stream.h"
#include "system/io/memory_read_stream.h"
#include "system/io/memory_write_stream.h"
#include "system/io/stream_operators.h"
#include "system/serialization/buffer_stream_adaptor.h"

namespace io = nubo::system::io;
using io::FileStream;
using io::MemoryReadStream;
using io::MemoryWriteStream;
using nubo::system::serialization::BufferStreamAdaptor;
using Bytes = std::vector<unsigned char>;

namespace {

// Replaces the primitives, not exactRead and exactWrite, so the tests run the real exact transfers
// against scripted results of read and write.
class MockStream : public io::IStream {
public:
  MOCK_METHOD(bool, isOpen, (), (const, override));
  MOCK_METHOD(bool, canRead, (), (const, override));
  MOCK_METHOD(bool, canWrite, (), (const, override));
  MOCK_METHOD(bool, canSeek, (), (const, override));
  MOCK_METHOD(void, close, (), (override));
  MOCK_METHOD(bool, endOfStream, (), (override));
  MOCK_METHOD(int, read, (void*, unsigned int), (override));
  MOCK_METHOD(int, write, (const void*, unsigned int), (override));
  MOCK_METHOD(std::int32_t, tell, (), (override));
  MOCK_METHOD(void, seek, (io::SeekType, std::int32_t), (override));
};

// Runs `f` and returns the text of the std::runtime_error it throws ("" when
// it throws nothing).
template <class F>
std::string runtimeErrorOf(F f) {
  // Other exception types pass through and fail the calling test. An exception with an empty text
  // would look the same as no exception.
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Takes size() bytes and not all of asByteVector(), which also holds the unused capacity behind
// the content.
Bytes contentOf(const MemoryWriteStream& s) { return Bytes(s.buffer(), s.buffer() + s.size()); }

// Returns the same empty vector for an empty file and for one that cannot be opened.
Bytes readFile(const std::string& path) {
  Bytes bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  // An int and not a char: the byte 0xFF arrives as 255 and stays distinct from EOF, which is
  // negative.
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return bytes;
}

// The ASSERT macros need a function that returns void. When one fails it leaves this helper but
// not the calling test, which carries on with the failure recorded.
void writeFile(const std::string& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

// Gives each test a fresh directory and removes it with all its content afterwards. Test suites
// take it over under their own names through an alias.
class TempDir : public ::testing::Test {
protected:
  void SetUp() override {
    // Each % becomes a random hexadecimal digit, so test processes running side by side do not
    // share a directory.
    dir_ = boost::filesystem::temp_directory_path() /
           boost::filesystem::unique_path("nbsdk-stream-%%%%-%%%%-%%%%");
    boost::filesystem::create_directories(dir_);
  }
  void TearDown() override { boost::filesystem::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Lists the direct children in whatever order the file system delivers them, so a test that
  // expects more than one name has to sort first.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (boost::filesystem::directory_iterator it(dir_), end; it != end; ++it) {
      names.push_back(it->path().filename().string());
    }
    return names;
  }

  boost::filesystem::path dir_;
};

}  // namespace

// ---- exact transfers ---------------------------------------------------------------

TEST(StreamExactTransferTest, ZeroBytesNeverCallsTheStream) {
  ::testing::StrictMock<MockStream> stream;  // any call fails the test
  // A count of 0 takes precedence over the null check: null is accepted here, while the next test
  // shows that null with a count of 1 throws.
  stream.exactRead(nullptr, 0);
  stream.exactWrite(nullptr, 0);
  unsigned char byte = 0;
  stream.exactRead(&byte, 0);
  stream.exactWrite(&byte, 0);
}

TEST(StreamExactTransferTest, NullBufferAndShortTransfersThrowTheirTexts) {
  ::testing::StrictMock<MockStream> stream;
  // The strict mock has no expectations yet, so these checks also show that a null buffer is
  // refused before read or write is reached.
  EXPECT_EQ(runtimeErrorOf([&] { stream.exactRead(nullptr, 1); }),
            "can not exactly read stream to NULL");
  EXPECT_EQ(runtimeErrorOf([&] { stream.exactWrite(nullptr, 1); }),
            "can not exactly write NULL to stream");

  unsigned char buffer[8] = {};
  // 7 of 8 bytes is a failure. WillOnce allows a single call, so a second read for the missing
  // byte would fail the test too.
  EXPECT_CALL(stream, read(buffer, 8u)).WillOnce(::testing::Return(7));
  EXPECT_EQ(runtimeErrorOf([&] { stream.exactRead(buffer, 8); }),
            "failed to exactly read stream to buffer");
  EXPECT_CALL(stream, write(buffer, 8u)).WillOnce(::testing::Return(-1));
  EXPECT_EQ(runtimeErrorOf([&] { stream.exactWrite(buffer, 8); }),
            "failed to exactly write buffer to stream");
  // One call with the whole count, and success when it is all transferred.
  EXPECT_CALL(stream, read(buffer, 8u)).WillOnce(::testing::Return(8));
  stream.exactRead(buffer, 8);
}

// ---- MemoryWriteStream -------------------------------------------------------------

TEST(MemoryWriteStreamTest, GrowsByHalfFromAtLeast512) {
  struct Case {
    std::uint32_t initial;
    std::vector<unsigned int> writes;
    std::vector<std::size_t> capacities;  // after each write
  };
  // A full buffer of 512 that takes one more byte grows to 512 + 256 = 768. Writing 600 bytes into
  // an empty stream starts from 512 and needs one step to 768. A buffer that is already large
  // enough keeps its size, as with 1000 bytes into 1000.
  const Case cases[] = {
      {0, {10}, {512}},
      {0, {600}, {768}},
      {0, {512, 1}, {512, 768}},
      {1000, {1000, 1300}, {1000, 3375}},  // 1500, 2250, then 3375 >= 2300
      {100, {0}, {100}},
  };
  for (const Case& c : cases) {
    MemoryWriteStream stream(c.initial);
    Bytes expected;
    for (std::size_t i = 0; i < c.writes.size(); ++i) {
      // Chunk i is filled with i + 1, so bytes of different writes can be told apart, and they
      // also differ from the zeros of the unused storage.
      const Bytes chunk(c.writes[i], static_cast<unsigned char>(i + 1));
      // In the row that writes 0 bytes, data() of the empty chunk may be null; the write must
      // still return 0.
      EXPECT_EQ(stream.write(chunk.data(), c.writes[i]), static_cast<int>(c.writes[i]));
      expected.insert(expected.end(), chunk.begin(), chunk.end());
      // asByteVector() exposes the whole storage, so its size is the reserved capacity and not the
      // number of bytes written.
      EXPECT_EQ(stream.asByteVector().size(), c.capacities[i]) << "initial " << c.initial;
    }
    EXPECT_EQ(stream.size(), expected.size());
    // The stream can only append, so its position is the end of the content.
    EXPECT_EQ(stream.tell(), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(contentOf(stream), expected);
    const Bytes& storage = stream.asByteVector();
    // Storage behind the content must be zero. ASSERT stops at the first wrong byte, where EXPECT
    // would report hundreds of them.
    for (std::size_t i = stream.size(); i < storage.size(); ++i) ASSERT_EQ(storage[i], 0);
  }
}

TEST(MemoryWriteStreamTest, CapabilitiesAndUnsupportedOperations) {
  MemoryWriteStream stream(0);
  EXPECT_TRUE(stream.isOpen());
  EXPECT_FALSE(stream.canRead());
  EXPECT_TRUE(stream.canWrite());
  EXPECT_FALSE(stream.canSeek());
  EXPECT_TRUE(stream.endOfStream());
  unsigned char byte = 0;
  // An unsupported read is reported by the return value, an unsupported seek by an exception;
  // callers have to expect both forms.
  EXPECT_EQ(stream.read(&byte, 1), -1);
  EXPECT_EQ(runtimeErrorOf([&] { stream.seek(io::SeekTypeBegin, 0); }), "not supported");
}

TEST(MemoryWriteStreamTest, WriteToHandsTheContentToAnotherStream) {
  MemoryWriteStream stream(64);
  const unsigned char data[] = {1, 2, 3};
  stream.write(data, 3);
  // The target already holds a byte, so the result shows that the content is appended and does not
  // overwrite from the front.
  Bytes target = {9};
  BufferStreamAdaptor adaptor(&target);
  EXPECT_EQ(stream.writeTo(adaptor), 3);
  EXPECT_EQ(target, (Bytes{9, 1, 2, 3}));
  MemoryReadStream readOnly(Bytes{1}, MemoryReadStream::MemoryReadStreamFlagCopy);
  EXPECT_EQ(stream.writeTo(readOnly), -1);  // the failure reaches the caller
}

using MemoryWriteStreamFileTest = TempDir;

TEST_F(MemoryWriteStreamFileTest, WritesTheContentAndReplacesAnOldFile) {
  const std::string target = path("out.bin");
  // The old file is longer than the new content, 5000 against 3000 bytes, so leftovers from it
  // would show in the comparison.
  writeFile(target, Bytes(5000, 0xEE));
  MemoryWriteStream stream(0);
  Bytes content(3000);
  // i * 7 modulo 256 runs through all 256 byte values before it repeats, so content shifted by
  // fewer than 256 bytes would not compare equal.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<unsigned char>(i * 7);
  stream.write(content.data(), static_cast<unsigned int>(content.size()));
  EXPECT_TRUE(stream.writeToFile(target));
  EXPECT_EQ(readFile(target), content);
  EXPECT_EQ(entries(), std::vector<std::string>{"out.bin"});  // no temporary left

  // The 16 bytes of initial capacity must not reach the file.
  EXPECT_TRUE(MemoryWriteStream(16).writeToFile(target));  // nothing written: empty file
  EXPECT_EQ(readFile(target), Bytes());
}

TEST_F(MemoryWriteStreamFileTest, FailureIsReportedAndLeavesNothingBehind) {
  MemoryWriteStream stream(0);
  stream.write("abc", 3);
  // The parent directory does not exist, and the save does not create it: the last check of this
  // test finds no "missing" entry.
  EXPECT_FALSE(stream.writeToFile(path("missing/out.bin")));
  // A directory in the way: the bytes are written, the rename fails, the
  // directory and its content stay.
  boost::filesystem::create_directory(path("busy"));
  writeFile(path("busy/keep"), Bytes{1});
  EXPECT_FALSE(stream.writeToFile(path("busy")));
  EXPECT_EQ(readFile(path("busy/keep")), Bytes{1});
  EXPECT_EQ(entries(), std::vector<std::string>{"busy"});
}

// The save replaces the file as a whole: synced before the rename, the
// directory synced after it; the file keeps its permission bits and a link to
// it stays a link.
TEST_F(MemoryWriteStreamFileTest, SaveIsDurableKeepsTheModeAndWritesThroughLinks) {
  const std::string target = path("out.bin");
  writeFile(target, Bytes(10, 1));
  // Set explicitly because the mode of a new file depends on the umask. With the common umask 022
  // a new file gets 0644, so a save that did not carry the old mode over would show.
  ASSERT_EQ(0, ::chmod(target.c_str(), 0640));
  // The link text is relative and counts from the directory of the link, not from the working
  // directory of the test, so the save has to resolve it that way.
  ASSERT_EQ(0, ::symlink("out.bin", path("link.bin").c_str()));
  MemoryWriteStream stream(0);
  stream.write("durable", 7);
  {
    nubo::testing::FileSyncWatch watch;
    EXPECT_TRUE(stream.writeToFile(path("link.bin")));
    // The save was given the link, but the file that must have been replaced is the one the link
    // points to.
    EXPECT_TRUE(watch.replacedDurably(target));
  }
  EXPECT_EQ(readFile(target), (Bytes{'d', 'u', 'r', 'a', 'b', 'l', 'e'}));
  struct stat st;
  // lstat looks at the link itself, while stat below follows it. Had the rename hit the name of
  // the link, a regular file would stand here.
  ASSERT_EQ(0, ::lstat(path("link.bin").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(0, ::stat(target.c_str(), &st));
  // The mask removes the file type bits and leaves the permission, set-id and sticky bits.
  EXPECT_EQ(0640u, st.st_mode & 07777);
  std::vector<std::string> names = entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link.bin", "out.bin"}));
}

// ---- MemoryReadStream --------------------------------------------------------------

TEST(MemoryReadStreamTest, SeekClampsAndReadStopsAtTheEnd) {
  const Bytes ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  struct Case {
    std::int32_t start;
    int type;
    std::int32_t offset;
    std::int32_t expected;
  };
  // An offset from the end counts backwards: with ten bytes, 3 leads to 7, while -3 leads to 13
  // and is clamped to 10. Targets below 0 become 0. Type 7 matches none of the seek types used
  // here and leaves the position at 4.
  const Case cases[] = {
      {0, io::SeekTypeEnd, 3, 7},      {0, io::SeekTypeCurrent, 100, 10},
      {5, io::SeekTypeBegin, -5, 0},   {4, 7, 2, 4},
      {4, io::SeekTypeCurrent, -2, 2}, {4, io::SeekTypeEnd, -3, 10},
      {0, io::SeekTypeBegin, 11, 10},  {3, io::SeekTypeCurrent, INT32_MIN, 0},
  };
  for (const Case& c : cases) {
    MemoryReadStream stream(ten, MemoryReadStream::MemoryReadStreamFlagBorrow);
    stream.seek(io::SeekTypeBegin, c.start);
    stream.seek(static_cast<io::SeekType>(c.type), c.offset);
    EXPECT_EQ(stream.tell(), c.expected) << c.start << " " << c.type << " " << c.offset;
  }

  MemoryReadStream stream(ten, MemoryReadStream::MemoryReadStreamFlagBorrow);
  stream.seek(io::SeekTypeBegin, 8);
  unsigned char out[4] = {};
  EXPECT_FALSE(stream.endOfStream());
  // Asking for 4 bytes with 2 left delivers those 2. BufferStreamAdaptor and FileStream return 0
  // in the same situation.
  EXPECT_EQ(stream.read(out, 4), 2);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], 9);
  EXPECT_TRUE(stream.endOfStream());
  EXPECT_EQ(stream.read(out, 4), 0);
  EXPECT_EQ(stream.write(out, 1), -1);
}

TEST(MemoryReadStreamTest, FlagsDecideWhoseBytesAreRead) {
  Bytes source = {1, 2, 3};
  MemoryReadStream copied(source.data(), 3, MemoryReadStream::MemoryReadStreamFlagCopy);
  MemoryReadStream borrowed(source.data(), 3, MemoryReadStream::MemoryReadStreamFlagBorrow);
  MemoryReadStream copiedVector(source, MemoryReadStream::MemoryReadStreamFlagCopy);
  // An owning flag on a vector only borrows it: the vector keeps its storage.
  MemoryReadStream vectorInPlace(source, MemoryReadStream::MemoryReadStreamFlagOwnFree);
  // Changing the source after construction tells the streams apart: one with its own copy still
  // reads 1, one that points at these bytes reads 42. The source therefore has to outlive the
  // borrowing streams.
  source[0] = 42;
  unsigned char byte = 0;
  copied.read(&byte, 1);
  EXPECT_EQ(byte, 1);
  copiedVector.read(&byte, 1);
  EXPECT_EQ(byte, 1);
  borrowed.read(&byte, 1);
  EXPECT_EQ(byte, 42);
  vectorInPlace.read(&byte, 1);
  EXPECT_EQ(byte, 42);
  EXPECT_EQ(borrowed.buffer(), source.data());
  EXPECT_NE(copied.buffer(), source.data());

  // A copy of 0 bytes keeps no buffer, so buffer() is null although the source pointer is not.
  EXPECT_EQ(MemoryReadStream(source.data(), 0, MemoryReadStream::MemoryReadStreamFlagCopy).buffer(),
            nullptr);

  Bytes given = {7, 8};
  // Remembered before the move, because the content of a moved-from vector is unspecified.
  const unsigned char* storage = given.data();
  MemoryReadStream taken(std::move(given));
  EXPECT_EQ(taken.buffer(), storage);  // moved, not copied
  EXPECT_EQ(taken.size(), 2u);
}

TEST(MemoryReadStreamTest, OwningFlagsReleaseTheBuffer) {
  // The leak checker of the sanitizer build fails this test if a buffer is
  // not released, also for a size of 0.
  void* malloced = std::calloc(16, 1);
  {
    MemoryReadStream s(static_cast<unsigned char*>(malloced), 16,
                       MemoryReadStream::MemoryReadStreamFlagOwnFree);
  }
  {
    MemoryReadStream s(static_cast<unsigned char*>(std::calloc(4, 1)), 0,
                       MemoryReadStream::MemoryReadStreamFlagOwnFree);
  }
  {
    MemoryReadStream s(new unsigned char[16](), 16,
                       MemoryReadStream::MemoryReadStreamFlagOwnDeleteArray);
  }
  {
    MemoryReadStream s(new unsigned char[1](), 0,
                       MemoryReadStream::MemoryReadStreamFlagOwnDeleteArray);
  }
  SUCCEED();
}

// ---- BufferStreamAdaptor -----------------------------------------------------------

TEST(BufferStreamAdaptorTest, ReadsAllOrNothingAndAppends) {
  Bytes buffer = {1, 2, 3, 4, 5};
  BufferStreamAdaptor adaptor(&buffer);
  unsigned char out[6] = {};
  // With 5 bytes present, a request for 6 delivers nothing: the result is 0, the position stays
  // and out is untouched. The next request, for 5, still gets them all.
  EXPECT_EQ(adaptor.read(out, 6), 0);
  EXPECT_EQ(adaptor.tell(), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(adaptor.read(out, 5), 5);
  EXPECT_EQ(Bytes(out, out + 5), (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(adaptor.read(out, 1), 0);
  EXPECT_TRUE(adaptor.endOfStream());
  // Writing appends to the vector and leaves the read position at 5. The 3 new bytes become
  // readable, so endOfStream() turns false again.
  EXPECT_EQ(adaptor.write("abc", 3), 3);
  EXPECT_EQ(buffer.size(), 8u);
  EXPECT_EQ(adaptor.tell(), 5);
  EXPECT_FALSE(adaptor.endOfStream());
  EXPECT_EQ(adaptor.read(out, 3), 3);
  EXPECT_EQ(out[2], 'c');
  EXPECT_FALSE(adaptor.canSeek());
  EXPECT_EQ(runtimeErrorOf([&] { adaptor.seek(io::SeekTypeBegin, 0); }), "not supported");
  // The position 8 is now beyond the size 0. An unsigned size minus position would wrap around to
  // a huge count, so the adaptor has to compare before it subtracts.
  buffer.clear();  // shrunk below the read position by its owner
  EXPECT_EQ(adaptor.read(out, 1), 0);
  EXPECT_TRUE(adaptor.endOfStream());
}

// ---- FileStream --------------------------------------------------------------------

using FileStreamTest = TempDir;

TEST_F(FileStreamTest, OpenModes) {
  const std::string existing = path("six");
  writeFile(existing, Bytes{1, 2, 3, 4, 5, 6});
  FileStream stream;
  EXPECT_FALSE(stream.isOpen());
  // The values 0 and 4 are refused as modes although the file exists, and the stream stays closed.
  EXPECT_FALSE(stream.open(existing, static_cast<io::OpenFileMode>(0)));
  EXPECT_FALSE(stream.open(existing, static_cast<io::OpenFileMode>(4)));
  EXPECT_FALSE(stream.isOpen());
  // Opening for reading and writing needs an existing file; the exists() check shows that the
  // failed attempt did not leave an empty one.
  EXPECT_FALSE(stream.open(path("missing"), io::OpenFileModeReadWrite));
  EXPECT_FALSE(boost::filesystem::exists(path("missing")));
  EXPECT_FALSE(stream.open(path("missing"), io::OpenFileModeRead));

  ASSERT_TRUE(stream.open(existing, io::OpenFileModeRead));
  EXPECT_TRUE(stream.isOpen());
  EXPECT_TRUE(stream.canRead());
  EXPECT_FALSE(stream.canWrite());
  EXPECT_TRUE(stream.canSeek());
  EXPECT_EQ(stream.write("x", 1), -1);
  // Opened again without a close() in between: the new mode replaces the old one, and writing
  // becomes possible.
  ASSERT_TRUE(stream.open(existing, io::OpenFileModeReadWrite));
  EXPECT_TRUE(stream.canRead());
  EXPECT_TRUE(stream.canWrite());
  stream.close();
  EXPECT_FALSE(stream.isOpen() || stream.canRead() || stream.canWrite() || stream.canSeek());
  // Neither of the two modes that can read changed the file, and the refused write of "x" left no
  // trace.
  EXPECT_EQ(readFile(existing), (Bytes{1, 2, 3, 4, 5, 6}));

  ASSERT_TRUE(stream.open(existing, io::OpenFileModeWrite));  // truncates
  EXPECT_FALSE(stream.canRead());
  EXPECT_TRUE(stream.endOfStream());
  unsigned char byte;
  EXPECT_EQ(stream.read(&byte, 1), -1);
  stream.close();
  EXPECT_EQ(readFile(existing), Bytes());
}

TEST_F(FileStreamTest, ReadingRefusesAFifoWithoutWaitingForAWriter) {
  // Opening a FIFO for reading normally waits until something opens it for writing. Nothing does
  // so here, so the calls run under returnsWithin().
  const nubo::testing::Fifo fifo(path("fifo"));
  ASSERT_TRUE(fifo.made());
  // Widening byte by byte gives the right wide path as long as the path is plain ASCII.
  const std::wstring wide(fifo.path().begin(), fifo.path().end());
  FileStream stream;
  // Both start as true, so an open that does not come back cannot pass for a refusal.
  bool narrowOpened = true;
  bool wideOpened = true;
  EXPECT_TRUE(fifo.returnsWithin(
      [&] { narrowOpened = stream.open(fifo.path(), io::OpenFileModeRead); }));
  EXPECT_TRUE(fifo.returnsWithin([&] { wideOpened = stream.open(wide, io::OpenFileModeRead); }));
  EXPECT_FALSE(narrowOpened);
  EXPECT_FALSE(wideOpened);
  EXPECT_FALSE(stream.isOpen());
}

TEST_F(FileStreamTest, ShortReadReturnsZeroAndWarns) {
  const std::string file = path("six");
  writeFile(file, Bytes{1, 2, 3, 4, 5, 6});
  nubo::testing::ScopedLogCapture capture;
  FileStream stream;
  ASSERT_TRUE(stream.open(file, io::OpenFileModeRead));
  unsigned char out[10] = {};
  // Of a file of 6 bytes, 10 are requested: the result is 0 and not 6, and the log gets one
  // warning that names the file.
  EXPECT_EQ(stream.read(out, 10), 0);
  EXPECT_EQ(capture->count(nubo::testing::LogCapture::with(
                "nubo.system.io.FileStream", nubo::system::util::LogLevelWarn,
                "read file " + file + " reach end of file")),
            1u);
  // Unlike BufferStreamAdaptor, the stream is at its end after the failed read, so a seek is
  // needed before the existing bytes can be read.
  EXPECT_TRUE(stream.endOfStream());
  stream.seek(io::SeekTypeBegin, 2);
  EXPECT_EQ(stream.tell(), 2);
  EXPECT_FALSE(stream.endOfStream());
  EXPECT_EQ(stream.read(out, 4), 4);
  EXPECT_EQ(out[0], 3);
  EXPECT_TRUE(stream.endOfStream());
  // The offset from the end is added here, 6 - 1 = 5, while MemoryReadStream subtracts it. The
  // same call means different positions in the two classes.
  stream.seek(io::SeekTypeEnd, -1);
  EXPECT_EQ(stream.tell(), 5);
  stream.seek(io::SeekTypeCurrent, -2);
  EXPECT_EQ(stream.tell(), 3);
  // Uses its own try block because std::invalid_argument is a logic_error, which runtimeErrorOf()
  // does not catch. MemoryReadStream ignores an unknown type where this stream throws.
  try {
    stream.seek(static_cast<io::SeekType>(9), 0);
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "type");
  }
}

TEST_F(FileStreamTest, ClosedStreamRefusesToSeekAndFlush) {
  FileStream stream;
  // On a stream that was not opened, tell, seek and flush throw, while read and write return -1 as
  // they do for a mode that does not allow them.
  EXPECT_EQ(runtimeErrorOf([&] { stream.tell(); }), "Stream can not seek");
  EXPECT_EQ(runtimeErrorOf([&] { stream.seek(io::SeekTypeBegin, 0); }), "Stream can not seek");
  EXPECT_EQ(runtimeErrorOf([&] { stream.flush(); }), "Stream can not write");
  EXPECT_TRUE(stream.endOfStream());
  unsigned char byte = 0;
  EXPECT_EQ(stream.read(&byte, 1), -1);
  EXPECT_EQ(stream.write(&byte, 1), -1);
}

TEST_F(FileStreamTest, ReadWriteStreamMixesDirectionsAndTracksItsSize) {
  const std::string file = path("rw");
  writeFile(file, Bytes{1, 2, 3, 4});
  FileStream stream;
  ASSERT_TRUE(stream.open(file, io::OpenFileModeReadWrite));
  unsigned char out[2] = {};
  EXPECT_EQ(stream.read(out, 2), 2);
  // Follows the read directly, although C file streams ask for a seek or flush when the direction
  // changes; FileStream spares its callers that. The write starts at position 2, turns 1 2 3 4
  // into 1 2 9 8 7 6 and ends at position 6.
  EXPECT_EQ(stream.write("\x09\x08\x07\x06", 4), 4);  // overwrites 3, 4 and grows
  EXPECT_TRUE(stream.endOfStream());                  // size refreshed to 6
  stream.seek(io::SeekTypeBegin, 5);
  EXPECT_FALSE(stream.endOfStream());
  EXPECT_EQ(stream.read(out, 1), 1);
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(stream.write("\x05", 1), 1);  // read then write, no seek between
  EXPECT_TRUE(stream.flush());
  stream.close();
  EXPECT_EQ(readFile(file), (Bytes{1, 2, 9, 8, 7, 6, 5}));
}

TEST_F(FileStreamTest, FlushReportsBytesTheDeviceRefused) {
  if (!boost::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FileStream file;
  ASSERT_TRUE(file.open(std::string("/dev/full"), io::OpenFileModeWrite));
  const Bytes data(100, 1);
  // The result is left unchecked because 100 bytes can stay in the buffer; the refusal by the
  // device then shows up at flush().
  file.write(data.data(), static_cast<unsigned int>(data.size()));  // buffered
  EXPECT_FALSE(file.flush());
}

TEST_F(FileStreamTest, WidePathIsOpenedAsUtf8) {
  // The first special character takes two bytes in UTF-8 and the second three, so the name covers
  // two sequence lengths.
  const std::wstring wide = boost::filesystem::path(dir_).wstring() + L"/karte-\u00e4\u4e16.bin";
  FileStream stream;
  ASSERT_TRUE(stream.open(wide, io::OpenFileModeWrite));
  // Writes the length 3 in four bytes and then the letters, 7 bytes in all.
  io::operator<<(stream, std::string("map"));
  EXPECT_TRUE(stream.flush());
  stream.close();
  // The same name spelled in UTF-8 bytes.
  EXPECT_EQ(readFile(path("karte-\xc3\xa4\xe4\xb8\x96.bin")), (Bytes{3, 0, 0, 0, 'm', 'a', 'p'}));
  ASSERT_TRUE(stream.open(wide, io::OpenFileModeRead));
  std::string back;
  io::operator>>(stream, back);
  EXPECT_EQ(back, "map");
}

// ---- operators ---------------------------------------------------------------------

TEST(StreamOperatorsTest, ByteLayoutsAreLittleEndian) {
  using io::operator<<;
  MemoryWriteStream s(0);
  // The casts and literal suffixes select the overload, and with it the number of bytes written.
  // The expected table follows the same order.
  s << true << false << 'A' << static_cast<unsigned char>(0xFE) << static_cast<signed char>(-2)
    << static_cast<unsigned short>(0x1234) << static_cast<short>(-2) << 0x01020304u << -2
    << 0x0102030405060708ull << -2ll << 1.0f << -2.0 << Bytes{0xAA, 0xBB, 0xCC} << std::string("hi")
    << std::string();
  // In IEEE 754, 1.0f is 0x3F800000 and -2.0 is 0xC000000000000000; both appear here from the low
  // byte up. Byte vectors and strings share one form, a count in four bytes followed by the
  // content.
  const Bytes expected = {
      0x01, 0x00, 0x41, 0xFE, 0xFE,                    // bool, chars
      0x34, 0x12, 0xFE, 0xFF,                          // shorts
      0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF,  // ints
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // unsigned long long
      0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // long long
      0x00, 0x00, 0x80, 0x3F,                          // 1.0f
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // -2.0
      0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC,        // 3 bytes in 7
      0x02, 0x00, 0x00, 0x00, 'h',  'i',               // string
      0x00, 0x00, 0x00, 0x00,                          // empty string
  };
  EXPECT_EQ(contentOf(s), expected);
}

TEST(StreamOperatorsTest, EveryFormRoundTrips) {
  using io::operator<<;
  using io::operator>>;
  MemoryWriteStream out(0);
  // The explicit length 8 keeps the zero byte and what follows it; without it the string would end
  // after "with".
  const std::string text("with\0nul", 8);
  // Uses values that a lossy path would change: limits of the integer types, the smallest denormal
  // float, which becomes 0 if denormals are flushed, and -0.1, which has no exact binary form.
  out << true << 'z' << static_cast<unsigned char>(200) << static_cast<signed char>(-100)
      << static_cast<unsigned short>(65535) << static_cast<short>(-32768) << UINT32_MAX << INT32_MIN
      << UINT64_MAX << static_cast<long long>(INT64_MIN) << std::numeric_limits<float>::denorm_min()
      << -0.1 << Bytes{} << text << std::string();

  MemoryReadStream in(out.buffer(), out.size(), MemoryReadStream::MemoryReadStreamFlagBorrow);
  bool b = false;
  char c = 0;
  unsigned char uc = 0;
  signed char sc = 0;
  unsigned short us = 0;
  short ss = 0;
  unsigned int ui = 0;
  int si = 0;
  unsigned long long ull = 0;
  long long sll = 0;
  float f = 0;
  double d = 0;
  // This vector and the last string start with content, so an operator that left its target alone
  // for a count of 0 would show.
  Bytes bytes = {1};
  std::string str, empty = "x";
  in >> b >> c >> uc >> sc >> us >> ss >> ui >> si >> ull >> sll >> f >> d >> bytes >> str >> empty;
  EXPECT_TRUE(b);
  EXPECT_EQ(c, 'z');
  EXPECT_EQ(uc, 200);
  EXPECT_EQ(sc, -100);
  EXPECT_EQ(us, 65535);
  EXPECT_EQ(ss, -32768);
  EXPECT_EQ(ui, UINT32_MAX);
  EXPECT_EQ(si, INT32_MIN);
  EXPECT_EQ(ull, UINT64_MAX);
  EXPECT_EQ(sll, INT64_MIN);
  EXPECT_EQ(f, std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(d, -0.1);
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(str, text);
  EXPECT_EQ(empty, "");
  // Nothing is left over, so the readers together consumed exactly as many bytes as the writers
  // produced.
  EXPECT_TRUE(in.endOfStream());
}

TEST(StreamOperatorsTest, AnyNonZeroByteReadsAsTrue) {
  const Bytes raw = {0x00, 0x01, 0x80, 0xFF};
  MemoryReadStream in(raw, MemoryReadStream::MemoryReadStreamFlagBorrow);
  // Each element starts as the opposite of the expected value, so an operator that assigns nothing
  // fails. A byte such as 0x80 is no valid bool on common platforms, which is why the reader has
  // to compare with 0 and not copy the byte.
  bool values[4] = {true, false, false, false};
  for (bool& v : values) io::operator>>(in, v);
  EXPECT_FALSE(values[0]);
  EXPECT_TRUE(values[1] && values[2] && values[3]);
}

TEST(StreamOperatorsTest, ShortInputAndUnwritableStreamsThrow) {
  using io::operator<<;
  using io::operator>>;
  const Bytes raw = {5, 0, 0, 0, 'a', 'b'};  // a string of 5 stated, 2 present
  {
    MemoryReadStream in(raw, MemoryReadStream::MemoryReadStreamFlagBorrow);
    std::string s;
    EXPECT_EQ(runtimeErrorOf([&] { in >> s; }), "failed to exactly read stream to buffer");
  }
  {
    // For the 5 stated bytes this adaptor delivers none, while the memory stream above has 2 to
    // give; both end in the same error text.
    Bytes copy = raw;
    BufferStreamAdaptor in(&copy);
    Bytes v;
    EXPECT_EQ(runtimeErrorOf([&] { in >> v; }), "failed to exactly read stream to buffer");
  }
  {
    MemoryReadStream in(raw.data(), 3, MemoryReadStream::MemoryReadStreamFlagBorrow);
    int i = 0;
    EXPECT_EQ(runtimeErrorOf([&] { in >> i; }), "failed to exactly read stream to buffer");
  }
  MemoryReadStream readOnly(raw, MemoryReadStream::MemoryReadStreamFlagBorrow);
  // A stream that cannot go in the wanted direction answers -1, which reaches the caller of the
  // operator as the usual exception for a short transfer.
  EXPECT_EQ(runtimeErrorOf([&] { readOnly << 1; }), "failed to exactly write buffer to stream");
  MemoryWriteStream writeOnly(0);
  double d;
  EXPECT_EQ(runtimeErrorOf([&] { writeOnly >> d; }), "failed to exactly read stream to buffer");
}

// ---- hostile input -----------------------------------------------------------------

namespace {

// A stream that reads like a BufferStreamAdaptor but cannot tell how much it
// holds, and delivers at most `step` bytes per call (as a socket would).
class TrickleStream : public io::IStream {
public:
  TrickleStream(const Bytes& bytes, unsigned int step) : bytes_(bytes), step_(step) {}
  bool isOpen() const override { return true; }
  bool canRead() const override { return true; }
  bool canWrite() const override { return false; }
  bool canSeek() const override { return false; }
  void close() override {}
  bool endOfStream() override { return position_ >= bytes_.size(); }
  int read(void* dst, unsigned int n) override {
    // The smallest of request, step and remainder. It cannot exceed the remainder, so position_
    // stays within the size and the subtraction does not wrap. The explicit type argument lets
    // unsigned int and size_t stand in one list.
    std::size_t k = std::min<std::size_t>({n, step_, bytes_.size() - position_});
    // data() of an empty vector may be null, and memcpy must not be given a null pointer even for
    // 0 bytes.
    if (k > 0) std::memcpy(dst, bytes_.data() + position_, k);
    position_ += k;
    return static_cast<int>(k);
  }
  int write(const void*, unsigned int) override { return -1; }
  std::int32_t tell() override { return static_cast<std::int32_t>(position_); }
  void seek(io::SeekType, std::int32_t) override { throw std::runtime_error("not supported"); }

private:
  Bytes bytes_;
  unsigned int step_;
  std::size_t position_ = 0;
};

// Builds the stored form of a string or byte vector by hand, with a count that need not match the
// tail. A count of 2 becomes the bytes 02 00 00 00, low byte first.
Bytes withCount(std::uint32_t count, const Bytes& tail) {
  Bytes bytes(4 + tail.size());
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(count >> (8 * i));
  std::copy(tail.begin(), tail.end(), bytes.begin() + 4);
  return bytes;
}

// Reads a string and a byte vector from `stream`; returns the error text or
// "" and checks that no target was sized beyond what the input could fill.
std::string readHostile(io::IStream& stream, std::size_t inputSize) {
  // Declared outside the lambda so that their capacities can still be checked after an exception.
  // When the string fails, the vector is not read at all.
  std::string s;
  Bytes v;
  const std::string error = runtimeErrorOf([&] {
    io::operator>>(stream, s);
    io::operator>>(stream, v);
  });
  // For a stated count of 0xFFFFFFFF and 104 bytes of input the bound is 2097152 + 104 = 2097256
  // bytes, far below the 4 GiB that the count asks for.
  const std::size_t bound = inputSize + (2u << 20);  // input plus one direct read
  EXPECT_LE(s.capacity(), bound);
  EXPECT_LE(v.capacity(), bound);
  return error;
}

}  // namespace

TEST(StreamHostileInputTest, StatedCountsNeverOutgrowTheInput) {
  const Bytes cases[] = {
      withCount(0xFFFFFFFFu, {}),
      withCount(0xFFFFFFFFu, Bytes(100, 'x')),
      withCount(0x80000000u, Bytes(3, 0)),
      withCount((1u << 20) + 1, Bytes(1u << 20, 'y')),   // just past a direct read, one byte short
      withCount(2, {'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF}),  // good string, huge vector
      withCount(3, {'a'}),
      {1, 0},
      {},
  };
  for (const Bytes& input : cases) {
    SCOPED_TRACE(input.size());
    // Each input goes through three kinds of source: one that can seek, one that refuses a short
    // read as a whole, and one that hands out at most 1000 bytes per call. The error has to be the
    // same for all.
    MemoryReadStream seekable(input, MemoryReadStream::MemoryReadStreamFlagBorrow);
    EXPECT_EQ(readHostile(seekable, input.size()), "failed to exactly read stream to buffer");
    // The adaptor takes a pointer to a vector that it can also append to, so it cannot work on the
    // const input.
    Bytes copy = input;
    BufferStreamAdaptor adaptor(&copy);
    EXPECT_EQ(readHostile(adaptor, input.size()), "failed to exactly read stream to buffer");
    TrickleStream trickle(input, 1000);
    EXPECT_EQ(readHostile(trickle, input.size()), "failed to exactly read stream to buffer");
  }
}

TEST(StreamHostileInputTest, LargeBlocksStillReadWhenTheBytesAreThere) {
  // 3 MiB lies above the 1 MiB that one direct read covers, so the block must arrive complete by
  // the path for larger counts as well.
  Bytes payload(3u << 20);
  // The value changes every 32 bytes and repeats after 8192, so a piece put back in the wrong
  // place shows unless it is off by a multiple of 8192.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>(i >> 5);
  MemoryWriteStream out(0);
  io::operator<<(out, payload);
  const Bytes form = contentOf(out);
  {
    MemoryReadStream in(form, MemoryReadStream::MemoryReadStreamFlagBorrow);
    Bytes back;
    io::operator>>(in, back);
    EXPECT_EQ(back, payload);
  }
  {
    Bytes copy = form;
    BufferStreamAdaptor in(&copy);
    // Reads the stored vector as a string, which works because both have the same stored form.
    std::string back;
    io::operator>>(in, back);
    EXPECT_EQ(Bytes(back.begin(), back.end()), payload);
  }
}

TEST(StreamHostileInputTest, RandomBytesFailCleanly) {
  // The fixed seed gives the same inputs in every run, so a failing round can be repeated.
  std::mt19937 random(20240611u);
  for (int round = 0; round < 2000; ++round) {
    Bytes input(random() % 64);
    for (unsigned char& b : input) b = static_cast<unsigned char>(random());
    MemoryReadStream in(input, MemoryReadStream::MemoryReadStreamFlagBorrow);
    const std::string error = readHostile(in, input.size());
    // No error is a valid outcome too: eight zero bytes, for example, are an empty string followed
    // by an empty vector.
    EXPECT_TRUE(error.empty() || error == "failed to exactly read stream to buffer") << error;
  }
}
