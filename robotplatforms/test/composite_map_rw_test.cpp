/*
 * Saves composite maps to files and streams, loads them back, and checks both the results and the
 * failure texts. Saving and loading come in a throwing form and a form with a leading error
 * string, which returns a false value on failure and empties the string on success. The file tests
 * share a writer and a reader in a temporary directory, and compare raw bytes and directory
 * entries to show that a failed save changes nothing. The stream tests use memory streams and the
 * failing streams of the support header. Some texts are compared whole, others by their tail
 * because a source position precedes the message.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "composite_map_test_support.h"
#include "fifo.h"
#include "file_sync_watch.h"
#include "file_size_limit.h"
#include "nubo/robot_platforms/objects/composite_map_reader.h"
#include "nubo/robot_platforms/objects/composite_map_writer.h"
#include "system/io/replacing_file.h"
#include "system/util/file_utils.h"
#include "temp_dir_test.h"

namespace {

using namespace composite_map_test;
using namespace nubo::robot_platforms::objects;
using nubo::system::io::MemoryReadStream;
using nubo::system::io::MemoryWriteStream;
using nubo::testing::FileSizeLimit;
namespace fs = boost::filesystem;

// The what() text of boost::bad_lexical_cast. It is compared whole, so it has to match the
// library's wording exactly.
const char kLexicalCastText[] =
    "bad lexical cast: source type value could not be interpreted as target";

// The size test must come first: with a tail longer than the text the unsigned subtraction would
// wrap, and compare() would throw std::out_of_range instead of giving false.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Builds new layers on every call, so a test may change the layers of one sample without touching
// another. The order matters to callers: maps()[0] is the 32 x 16 grid and maps()[1] holds the
// four lines.
CompositeMap sampleMap() {
  CompositeMap map;
  map.metadata().set("name", "office");
  map.maps() = {makeGrid(32, 16), makeLines(4), makePoses(), makePoints(3), makeUnknown()};
  return map;
}

// A map whose second layer cannot be written.
CompositeMap brokenMap() {
  CompositeMap map;
  // The null pointer comes second, after a valid grid, so the failure does not depend on the first
  // layer.
  map.maps() = {makeGrid(8, 8), boost::shared_ptr<MapLayer>()};
  return map;
}

class CompositeMapFiles : public nubo::testing::TempDirTest {
protected:
  CompositeMapFiles() : TempDirTest("composite_map_rw") {}

  void TearDown() override {
    boost::system::error_code ignored;
    // Without add_perms this sets the mode to exactly 0700. It has to run before the base class's
    // TearDown, because entries cannot be removed from a directory without write permission. The
    // error_code overload keeps a failure here from throwing.
    fs::permissions(dir_, fs::owner_all, ignored);  // a test may have made it read-only
    TempDirTest::TearDown();
  }

  // Names come in the order of the directory iterator, which is unspecified. Callers therefore
  // compare the list with at most one name, or check just its size.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (fs::directory_iterator it(dir_), end; it != end; ++it) {
      names.push_back(it->path().filename().string());
    }
    return names;
  }

  CompositeMapWriter writer_;
  CompositeMapReader reader_;
};

TEST_F(CompositeMapFiles, SaveAndLoadThroughNarrowAndWidePaths) {
  const CompositeMap map = sampleMap();
  const std::string narrow = path("office.bwcm");
  // The throwing form returns normally here; a failure would end the test with an exception.
  writer_.saveFile(narrow, map);
  boost::shared_ptr<CompositeMap> back = reader_.loadFile(narrow);
  ASSERT_TRUE(back);
  EXPECT_EQ(map.metadata().dict(), back->metadata().dict());
  ASSERT_EQ(5u, back->maps().size());
  EXPECT_EQ(boost::dynamic_pointer_cast<GridMapLayer>(map.maps()[0])->mapData(),
            boost::dynamic_pointer_cast<GridMapLayer>(back->maps()[0])->mapData());

  // A wide path names the file by the UTF-8 form of its characters.
  std::wstring wide;
  // The cast keeps bytes above 0x7F from being sign-extended into huge wide characters. Each byte
  // becomes one character, which matches the UTF-8 form only while the directory name is ASCII.
  for (char c : dir_) wide.push_back(static_cast<unsigned char>(c));
  wide += L"/\u043a\u0430\u0440\u0442\u0430-\u00fc.bwcm";
  writer_.saveFile(wide, map);
  // The same name spelled as UTF-8 bytes: U+043A becomes D0 BA and U+00FC becomes C3 BC. Finding
  // the file here, with bytes equal to the narrow one, proves the conversion.
  const std::string utf8 = path("\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0-\xc3\xbc.bwcm");
  EXPECT_EQ(nubo::system::util::read_all_bytes(narrow), nubo::system::util::read_all_bytes(utf8));
  ASSERT_TRUE(reader_.loadFile(wide));
  // A non-empty start value makes the later comparison with "" show that success clears the
  // string, not merely that it was left alone.
  std::string error = "old";
  EXPECT_TRUE(writer_.saveFile(error, wide, map));
  EXPECT_EQ("", error);
  error = "old";
  EXPECT_TRUE(reader_.loadFile(error, wide));
  EXPECT_EQ("", error);
  // Only the two map files: no temporary file is left behind.
  EXPECT_EQ(2u, entries().size());
}

TEST_F(CompositeMapFiles, FilesThatDoNotOpen) {
  // The parent directories do not exist, so the open fails before there is a place for a temporary
  // file.
  const std::string missingDir = path("no/such/dir/map.bwcm");
  try {
    writer_.saveFile(missingDir, sampleMap());
    ADD_FAILURE() << "saved into a missing directory";
  } catch (const CompositeMapException& e) {
    EXPECT_EQ("failed to open output file", e.getMessage());
    EXPECT_EQ("ExceptionBase", e.getClassName());
    EXPECT_TRUE(endsWith(e.toString(), ": ExceptionBase: failed to open output file"))
        << e.toString();
  }
  std::string error = "earlier text";
  EXPECT_FALSE(writer_.saveFile(error, missingDir, sampleMap()));
  // Open failures put the bare message into the string. Format errors, as in
  // LoadErrorsCarryTheDescription, give the longer description instead.
  EXPECT_EQ("failed to open output file", error);
  EXPECT_FALSE(writer_.saveFile(error, std::wstring(L"/no/such/dir/map.bwcm"), sampleMap()));
  EXPECT_EQ("failed to open output file", error);
  // A directory is not a map file either.
  EXPECT_FALSE(writer_.saveFile(error, dir_, sampleMap()));
  EXPECT_EQ("failed to open output file", error);

  const std::string missing = path("missing.bwcm");
  try {
    reader_.loadFile(missing);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const CompositeMapException& e) {
    EXPECT_EQ("failed to open input file", e.getMessage());
  }
  error = "earlier text";
  EXPECT_FALSE(reader_.loadFile(error, missing));
  EXPECT_EQ("failed to open input file", error);
  EXPECT_FALSE(reader_.loadFile(error, std::wstring(L"/no/such/map.bwcm")));
  EXPECT_EQ("failed to open input file", error);
  // Neither the failed saves nor the failed loads may create an entry in the test directory.
  EXPECT_TRUE(entries().empty());
}

TEST_F(CompositeMapFiles, AFifoIsNoMapFileAndIsRefusedAtOnce) {
  const nubo::testing::Fifo fifo(path("map.fifo"));
  ASSERT_TRUE(fifo.made());
  std::string error;
  bool loaded = true;
  // Opening a FIFO for reading normally blocks until a writer appears, so the load runs under a
  // time limit. Starting with loaded as true means that a load which never finished cannot pass
  // the check below.
  EXPECT_TRUE(fifo.returnsWithin([&] { loaded = bool(reader_.loadFile(error, fifo.path())); }));
  EXPECT_FALSE(loaded);
  EXPECT_EQ("failed to open input file", error);
}

TEST_F(CompositeMapFiles, LoadErrorsCarryTheDescription) {
  const std::string empty = path("empty.bwcm");
  // With zero bytes the reader fails while reading the header, before there is a signature to
  // compare.
  ASSERT_TRUE(nubo::system::util::write_all_bytes(empty, nullptr, 0));
  std::string error;
  EXPECT_FALSE(reader_.loadFile(error, empty));
  EXPECT_TRUE(endsWith(error, ": ExceptionBase: ReadBwcmFileHeaderFailed")) << error;
  // The description starts with the raising source file and line.
  EXPECT_NE(std::string::npos, error.find("composite_map_rw_impl_base.cpp(")) << error;

  const std::string text = path("notes.txt");
  // These 32 bytes are more than the 16 fixed header bytes that FileBytes::header writes, so the
  // signature is what fails here and not the length.
  ASSERT_TRUE(nubo::system::util::write_all_text(text, "these are not the bytes of a map"));
  EXPECT_FALSE(reader_.loadFile(error, text));
  EXPECT_TRUE(endsWith(error, ": ExceptionBase: BwcmFileHeaderWrongSignature")) << error;
  EXPECT_THROW(reader_.loadFile(text), CompositeMapException);

  // Success clears an earlier text.
  writer_.saveFile(path("good.bwcm"), sampleMap());
  EXPECT_TRUE(reader_.loadFile(error, path("good.bwcm")));
  EXPECT_EQ("", error);
}

TEST_F(CompositeMapFiles, FailedSaveKeepsThePreviousFile) {
  const std::string target = path("map.bwcm");
  writer_.saveFile(target, sampleMap());
  // Whole-file bytes are compared later, so even a save that rewrote the file with an equally
  // valid map of other content would be noticed.
  const Bytes before = nubo::system::util::read_all_bytes(target);
  ASSERT_FALSE(before.empty());

  try {
    writer_.saveFile(target, brokenMap());
    ADD_FAILURE() << "saved a map with a null layer";
  } catch (const CompositeMapException& e) {
    EXPECT_EQ("DownCastToUnknownMapLayerFailed", e.getMessage());
  }
  EXPECT_EQ(before, nubo::system::util::read_all_bytes(target));

  // A map the reader would refuse is refused, and the file stays too.
  CompositeMap duplicated = sampleMap();
  boost::shared_ptr<LineMapLayer> lines =
      boost::dynamic_pointer_cast<LineMapLayer>(duplicated.maps()[1]);
  // The copy gets a new key but keeps its name field. The container thus has distinct keys while
  // two of its lines share one name, which is what the writer has to detect.
  lines->lines()["again"] = lines->lines().begin()->second;
  std::string error;
  EXPECT_FALSE(writer_.saveFile(error, target, duplicated));
  EXPECT_TRUE(endsWith(error, ": ExceptionBase: LineNameInLineMapDuplicated")) << error;
  EXPECT_EQ(before, nubo::system::util::read_all_bytes(target));
  EXPECT_EQ(std::vector<std::string>{"map.bwcm"}, entries());

  // Without a previous file, a failed save leaves no file at all.
  EXPECT_FALSE(writer_.saveFile(error, path("new.bwcm"), brokenMap()));
  EXPECT_TRUE(endsWith(error, ": ExceptionBase: DownCastToUnknownMapLayerFailed")) << error;
  EXPECT_EQ(std::vector<std::string>{"map.bwcm"}, entries());
}

TEST_F(CompositeMapFiles, FullDiskIsAFailedSaveAndKeepsThePreviousFile) {
  const std::string target = path("map.bwcm");
  writer_.saveFile(target, sampleMap());
  const Bytes before = nubo::system::util::read_all_bytes(target);

  CompositeMap large;
  // A grid of 512 x 512 has 262144 cells, and 37 of every 97 are noisy with differing neighbours.
  // That is about 100000 cells, above the 65536 byte limit even if the equal runs were packed to
  // almost nothing.
  large.maps() = {makeGrid(512, 512)};
  std::string error;
  bool saved = true;
  {
    // The limit lives only in this block. The checks on the old file and the later save that needs
    // room come after it.
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.ok());
    // Both forms are tried under the same limit, so the target has to survive two failed saves in
    // a row.
    EXPECT_THROW(writer_.saveFile(target, large), CompositeMapException);
    saved = writer_.saveFile(error, target, large);
  }
  EXPECT_FALSE(saved);
  EXPECT_NE(std::string::npos, error.find(": ExceptionBase: ")) << error;
  EXPECT_EQ(before, nubo::system::util::read_all_bytes(target));
  EXPECT_EQ(std::vector<std::string>{"map.bwcm"}, entries());

  // With room again the same map is saved.
  EXPECT_TRUE(writer_.saveFile(error, target, large));
  EXPECT_EQ(512u * 512u,
            boost::dynamic_pointer_cast<GridMapLayer>(reader_.loadFile(target)->maps()[0])
                ->mapData()
                .size());
}

TEST_F(CompositeMapFiles, ReplacedFileKeepsItsPermissions) {
  const std::string target = path("map.bwcm");
  writer_.saveFile(target, sampleMap());
  // 0640 differs from the 0644 a new file gets under the common umask 022, and from the 0600 of
  // mkstemp, so the mode must have been carried over from the old file.
  ASSERT_EQ(0, ::chmod(target.c_str(), 0640));
  writer_.saveFile(target, sampleMap());
  struct stat st;
  ASSERT_EQ(0, ::stat(target.c_str(), &st));
  // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(0640u, st.st_mode & 07777);

  // Saving through a symbolic link replaces the file it names; the link stays.
  const std::string link = path("link.bwcm");
  // The link text is relative, so it is resolved from the link's own directory and names the
  // target next to it.
  ASSERT_EQ(0, ::symlink("map.bwcm", link.c_str()));
  CompositeMap small;
  small.metadata().set("via", "link");
  writer_.saveFile(link, small);
  struct stat linkStat;
  // lstat looks at the link itself, where stat would follow it. A save that renamed over the link
  // would leave a regular file here.
  ASSERT_EQ(0, ::lstat(link.c_str(), &linkStat));
  EXPECT_TRUE(S_ISLNK(linkStat.st_mode));
  EXPECT_EQ("link", reader_.loadFile(target)->metadata().get("via"));
  ASSERT_EQ(0, ::stat(target.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  ASSERT_EQ(0, ::unlink(link.c_str()));
  EXPECT_EQ(std::vector<std::string>{"map.bwcm"}, entries());

  // GTEST_SKIP returns from the test, so it stands after the checks that also hold for the
  // super-user.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
  // A file that could not be opened for writing is not replaced either.
  ASSERT_EQ(0, ::chmod(target.c_str(), 0444));
  const Bytes before = nubo::system::util::read_all_bytes(target);
  std::string error;
  EXPECT_FALSE(writer_.saveFile(error, target, CompositeMap()));
  EXPECT_EQ("failed to open output file", error);
  EXPECT_EQ(before, nubo::system::util::read_all_bytes(target));
  // Nor is a file in a directory that takes no new files.
  ASSERT_EQ(0, ::chmod(target.c_str(), 0644));
  ASSERT_EQ(0, ::chmod(dir_.c_str(), 0555));
  EXPECT_FALSE(writer_.saveFile(error, target, CompositeMap()));
  EXPECT_EQ("failed to open output file", error);
  EXPECT_EQ(before, nubo::system::util::read_all_bytes(target));
}

// A saved map is on the storage before it replaces the file, and the rename
// is synced too; a temporary file that a killed save left behind goes with the
// next save of the same map.
TEST_F(CompositeMapFiles, SaveIsDurableAndClearsWhatAKilledSaveLeft) {
  const std::string target = path("map.bwcm");
  // The temporary name is computed from the target path alone, which is what lets a later save
  // find what an earlier one left.
  const std::string leftOver = nubo::system::io::ReplacingFile::temporaryPathFor(target);
  ASSERT_TRUE(nubo::system::util::write_all_bytes(leftOver, Bytes(100000, 0xAB)));
  {
    // The watch must exist before the save starts and be asked before it goes out of scope, as it
    // has to see the writes and the rename happen.
    nubo::testing::FileSyncWatch watch;
    std::string error;
    ASSERT_TRUE(writer_.saveFile(error, target, sampleMap())) << error;
    EXPECT_TRUE(watch.replacedDurably(target));
  }
  EXPECT_EQ(std::vector<std::string>{"map.bwcm"}, entries());
  ASSERT_TRUE(reader_.loadFile(target));
  EXPECT_EQ(5u, reader_.loadFile(target)->maps().size());
}

TEST(CompositeMapStreams, SaveAndLoadOnCallerStreams) {
  CompositeMapWriter writer;
  CompositeMapReader reader;
  MemoryWriteStream out(0);
  // Four bytes in front make the map start at offset 4, so a writer that assumed position 0 would
  // be found out.
  out.write("junk", 4);
  writer.saveStream(out, sampleMap());
  std::string error = "old";
  MemoryWriteStream again(0);
  EXPECT_TRUE(writer.saveStream(error, again, sampleMap()));
  EXPECT_EQ("", error);

  // The map is read from the current position, and the stream is left
  // after its last section even when more bytes follow.
  Bytes bytes = contentOf(out);
  bytes.push_back(0xEE);
  MemoryReadStream in(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  // Skips the four junk bytes; the load has to begin at this position and not rewind.
  in.seek(nubo::system::io::SeekTypeBegin, 4);
  boost::shared_ptr<CompositeMap> map = reader.loadStream(in);
  ASSERT_TRUE(map);
  EXPECT_EQ(5u, map->maps().size());
  // The position must be just before the appended 0xEE byte, so the expected value is the size
  // minus one.
  EXPECT_EQ(static_cast<std::int32_t>(bytes.size() - 1), in.tell());
  // The range leaves out the junk and the trailing byte. Equality shows that the output does not
  // depend on the start offset and that equal maps give equal bytes.
  EXPECT_EQ(contentOf(again), Bytes(bytes.begin() + 4, bytes.end() - 1));

  error = "old";
  MemoryReadStream in2(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  in2.seek(nubo::system::io::SeekTypeBegin, 4);
  EXPECT_TRUE(reader.loadStream(error, in2));
  EXPECT_EQ("", error);
}

TEST(CompositeMapStreams, StreamErrors) {
  CompositeMapWriter writer;
  CompositeMapReader reader;
  const Bytes bytes = {1, 2, 3};
  // Each stream is handed to the side it does not support, so the refusal comes from the
  // capability check and not from the data.
  MemoryReadStream readOnly(bytes, MemoryReadStream::MemoryReadStreamFlagBorrow);
  MemoryWriteStream writeOnly(0);
  try {
    writer.saveStream(readOnly, sampleMap());
    ADD_FAILURE();
  } catch (const CompositeMapException& e) {
    EXPECT_EQ("StreamNotWriteable", e.getMessage());
  }
  try {
    reader.loadStream(writeOnly);
    ADD_FAILURE();
  } catch (const CompositeMapException& e) {
    EXPECT_EQ("StreamNotReadable", e.getMessage());
  }
  std::string error;
  EXPECT_FALSE(writer.saveStream(error, readOnly, sampleMap()));
  EXPECT_TRUE(endsWith(error, ": ExceptionBase: StreamNotWriteable")) << error;
  EXPECT_NE(std::string::npos, error.find("composite_map_writer_impl.cpp(")) << error;
  EXPECT_FALSE(reader.loadStream(error, writeOnly));
  EXPECT_TRUE(endsWith(error, ": ExceptionBase: StreamNotReadable")) << error;

  // Other exceptions pass through the throwing forms and become texts in
  // the others.
  ThrowingStream<std::runtime_error> failing(std::runtime_error("disk on fire"));
  EXPECT_THROW(writer.saveStream(failing, sampleMap()), std::runtime_error);
  EXPECT_THROW(reader.loadStream(failing), std::runtime_error);
  EXPECT_FALSE(writer.saveStream(error, failing, sampleMap()));
  // A std::exception is reported by its what() text alone, with no source position in front.
  EXPECT_EQ("disk on fire", error);
  EXPECT_FALSE(reader.loadStream(error, failing));
  EXPECT_EQ("disk on fire", error);
  // An int is not a std::exception and has no text to report, so the fixed message is expected.
  ThrowingStream<int> odd(7);
  EXPECT_FALSE(writer.saveStream(error, odd, sampleMap()));
  EXPECT_EQ("Unknown Exception.", error);
  EXPECT_FALSE(reader.loadStream(error, odd));
  EXPECT_EQ("Unknown Exception.", error);

  // A conversion failure reports boost's own text.
  boost::shared_ptr<GridMapLayer> grid = makeGrid(1, 1);
  // Replaces a numeric metadata value with a word, which the writer has to convert while saving
  // the grid.
  grid->metadata().set("dimension_width", "wide");
  CompositeMap map;
  map.maps() = {grid};
  MemoryWriteStream sink(0);
  EXPECT_FALSE(writer.saveStream(error, sink, map));
  EXPECT_EQ(kLexicalCastText, error);
  // The header and section sizes are computed correctly, so the bad count is what fails. The body
  // can stay empty because the conversion comes before any line is needed.
  const Bytes badCount = FileBytes()
                             .header(1)
                             .section({{"count", "x"}, {"type", LineMapLayer::Type}}, Bytes())
                             .bytes();
  MemoryReadStream in(badCount, MemoryReadStream::MemoryReadStreamFlagBorrow);
  EXPECT_FALSE(reader.loadStream(error, in));
  EXPECT_EQ(kLexicalCastText, error);
}

}  // namespace
