/*
 * Tests a write-only stream that saves a file by replacing it whole. Data goes into a temporary
 * file beside the target, and commit() puts it in the target's place; until then, and after the
 * failures tried here, the target keeps its old content. The temporary's name follows from the
 * target's, which lets a later save clear what a killed one left. The tests check content, mode
 * bits and the directory listing, so a forgotten temporary shows up as an extra entry.
 */
#include "system/io/replacing_file.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "file_sync_watch.h"
#include "system/util/file_utils.h"
#include "temp_dir_test.h"

namespace {

using nubo::system::io::ReplacingFile;
using nubo::testing::FileSyncWatch;
namespace fs = boost::filesystem;
typedef std::vector<unsigned char> Bytes;
typedef std::vector<std::string> Names;

// Byte i is seed + 31 * i modulo 256, so pattern(3, 3) is 3, 34, 65. As 31 is odd, 256 bytes in a
// row all differ, and a byte lost or doubled shows up in a comparison.
Bytes pattern(std::size_t size, unsigned char seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 31);
  return bytes;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Follows links. The result 0 stands for a file that cannot be examined as well as for one without
// any mode bits.
unsigned int modeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned int>(st.st_mode & 07777) : 0u;
}

bool isLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Saves the bytes through a replacing file, in two writes.
bool save(const std::string& target, const Bytes& bytes,
          const ReplacingFile::Options& options = ReplacingFile::Options()) {
  ReplacingFile file(target, options);
  // With an odd size the second write gets the larger part, 3 bytes being split into 1 and 2, and
  // an empty file is saved with two writes of no bytes. The && chain stops at the first failure,
  // and the file object then goes out of scope uncommitted.
  const std::size_t half = bytes.size() / 2;
  return file.open() && file.writeAll(bytes.data(), half) &&
         file.writeAll(bytes.data() + half, bytes.size() - half) && file.commit();
}

// Lowers the file size limit of the process; writes beyond it fail with
// EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // The signal is ignored before the limit is lowered, and the destructor undoes the two in
    // reverse, so at no point in between can a write beyond the limit kill the process.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_;
    // Lowers the soft limit and leaves the hard one, since an ordinary process could not raise
    // that again.
    limit.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  bool ok() const { return ok_; }

private:
  struct rlimit saved_;
  void (*previous_)(int);
  bool ok_;
};

class ReplacingFileTest : public nubo::testing::TempDirTest {
protected:
  ReplacingFileTest() : TempDirTest("replacing_file_test") {}

  Names entries() const {
    Names names;
    EXPECT_TRUE(nubo::system::util::dir_scan(dir_, names));
    // A directory scan has no fixed order, so the names are sorted; expected lists must be written
    // in sorted order too.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ReplacingFileTest, ReplacesDurablyKeepingThePermissionBits) {
  const std::string target = path("map.bin");
  ASSERT_TRUE(nubo::system::util::write_all_bytes(target, Bytes(100000, 0xEE)));
  ASSERT_EQ(0, ::chmod(target.c_str(), 0640));

  // Small writes are gathered, large ones go straight through.
  const Bytes content = pattern(200000, 3);
  FileSyncWatch watch;
  {
    ReplacingFile file(target);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(target, file.targetPath());
    EXPECT_TRUE(file.writeAll(content.data(), 10));
    EXPECT_TRUE(file.writeAll(content.data() + 10, 100000));
    // The pieces are 10, 100000, 10 and 99980 bytes, 200000 in all. Small and large ones
    // alternate, so gathered bytes have to be written out ahead of the next large piece or the
    // content comes out in the wrong order.
    EXPECT_EQ(10, file.write(content.data() + 100010, 10));
    EXPECT_TRUE(file.writeAll(content.data() + 100020, content.size() - 100020));
    EXPECT_EQ(static_cast<std::int32_t>(content.size()), file.tell());
    // Until the commit the target is untouched.
    EXPECT_EQ(Bytes(100000, 0xEE), nubo::system::util::read_all_bytes(target));
    ASSERT_TRUE(file.commit()) << file.failedStep() << " " << file.errorNumber();
    EXPECT_EQ(ReplacingFile::StepNone, file.failedStep());
  }
  EXPECT_TRUE(watch.replacedDurably(target));
  EXPECT_EQ(content, nubo::system::util::read_all_bytes(target));
  EXPECT_EQ(0640u, modeOf(target));
  EXPECT_EQ(Names{"map.bin"}, entries());

  // A new file gets the bits of any newly created file; set bits win.
  const int reference = ::open(path("reference").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  // The reference file is created with 0666 less the process's umask, so the test need not know
  // the umask.
  ASSERT_GE(reference, 0);
  ::close(reference);
  ASSERT_TRUE(save(path("new.bin"), bytesOf("new")));
  EXPECT_EQ(modeOf(path("reference")), modeOf(path("new.bin")));
  ReplacingFile::Options options;
  options.mode = 0604;
  ASSERT_TRUE(save(path("new.bin"), bytesOf("set"), options));
  EXPECT_EQ(0604u, modeOf(path("new.bin")));
  ASSERT_TRUE(save(path("empty.bin"), Bytes()));
  EXPECT_EQ(Bytes(), nubo::system::util::read_all_bytes(path("empty.bin")));
}

TEST_F(ReplacingFileTest, SymbolicLinksAreWrittenThrough) {
  ASSERT_TRUE(fs::create_directory(path("maps")));
  ASSERT_TRUE(nubo::system::util::write_all_bytes(path("maps/real.bin"), bytesOf("old")));
  struct Case {
    const char* name;
    const char* link;      // the link made at path(name)
    const char* replaced;  // the file that receives the content
  };
  // Must outlive cases, which keeps a pointer into this string.
  const std::string absolute = path("maps/real.bin");
  const Case cases[] = {
      {"relative", "maps/real.bin", "maps/real.bin"},
      {"chain", "relative", "maps/real.bin"},
      {"absolute", absolute.c_str(), "maps/real.bin"},
      {"maps/inside", "real.bin", "maps/real.bin"},  // relative to the link's directory
      {"dangling", "maps/created.bin", "maps/created.bin"},
  };
  // All links are made before any save, as dangling must point to a file that does not exist yet;
  // symlink() does not ask for its target to exist.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, ::symlink(c.link, path(c.name).c_str()));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The content differs per case, so a save that landed elsewhere is noticed. The last case to
    // write maps/real.bin is maps/inside, which the check further down relies on.
    const Bytes content = bytesOf(std::string("through ") + c.name);
    ReplacingFile file(path(c.name));
    ASSERT_TRUE(file.open());
    EXPECT_EQ(path(c.replaced), file.targetPath());
    ASSERT_TRUE(file.writeAll(content.data(), content.size()));
    ASSERT_TRUE(file.commit());
    EXPECT_TRUE(isLink(path(c.name)));
    EXPECT_EQ(content, nubo::system::util::read_all_bytes(path(c.replaced)));
  }
  EXPECT_EQ((Names{"absolute", "chain", "dangling", "maps", "relative"}), entries());
  Names inMaps;
  ASSERT_TRUE(nubo::system::util::dir_scan(path("maps"), inMaps));
  std::sort(inMaps.begin(), inMaps.end());
  EXPECT_EQ((Names{"created.bin", "inside", "real.bin"}), inMaps);

  // Asked to, the link itself is replaced and the file it named stays.
  ReplacingFile::Options options;
  options.followLinks = false;
  ASSERT_TRUE(save(path("relative"), bytesOf("instead of the link"), options));
  EXPECT_FALSE(isLink(path("relative")));
  EXPECT_EQ(bytesOf("instead of the link"), nubo::system::util::read_all_bytes(path("relative")));
  EXPECT_EQ(bytesOf("through maps/inside"),
            nubo::system::util::read_all_bytes(path("maps/real.bin")));

  // A link to itself cannot be resolved; opening must end with ELOOP instead of following it
  // forever.
  ASSERT_EQ(0, ::symlink("loop", path("loop").c_str()));
  ReplacingFile looping(path("loop"));
  EXPECT_FALSE(looping.open());
  EXPECT_EQ(ELOOP, looping.errorNumber());
}

TEST_F(ReplacingFileTest, TemporaryLeftByAKilledSaveGoesWithTheNextSave) {
  const std::string target = path("map.bin");
  ASSERT_TRUE(save(target, bytesOf("before")));
  // Computed in the parent and then used by the child, so the name must not depend on the process.
  const std::string temporary = ReplacingFile::temporaryPathFor(target);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed in the middle of a save: no commit, no clean-up.
    ReplacingFile file(target);
    const Bytes big = pattern(1 << 20, 9);
    // The child leaves through _exit, which skips the exit handlers it inherited from the test
    // program. Status 1 means the save itself failed and 2 that the kill did not work; either
    // makes WIFSIGNALED false below.
    if (!file.open() || !file.writeAll(big.data(), big.size())) ::_exit(1);
    ::kill(::getpid(), SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  // All 1048576 bytes were in the temporary at the kill, so the next save meets a large leftover
  // and must not keep its tail behind the 5 bytes of the new content.
  EXPECT_EQ(1 << 20, nubo::system::util::file_size(temporary));
  EXPECT_EQ(bytesOf("before"), nubo::system::util::read_all_bytes(target));

  ASSERT_TRUE(save(target, bytesOf("after")));
  EXPECT_EQ(bytesOf("after"), nubo::system::util::read_all_bytes(target));
  EXPECT_EQ(Names{"map.bin"}, entries());

  // Long names keep the temporary within the length a file name may have.
  const std::string longName(250, 'n');
  const std::string longTemporary = ReplacingFile::temporaryPathFor(path(longName));
  EXPECT_LE(longTemporary.size() - dir_.size() - 1, 255u);
  // With 250 characters a suffix of more than 5 would go past 255. Shortening must still tell
  // apart names that differ in their last character alone, or saves of two targets would share a
  // temporary.
  EXPECT_NE(ReplacingFile::temporaryPathFor(path(longName)),
            ReplacingFile::temporaryPathFor(path(std::string(249, 'n') + "m")));
  ASSERT_TRUE(save(path(longName), bytesOf("long")));
  EXPECT_EQ(bytesOf("long"), nubo::system::util::read_all_bytes(path(longName)));
}

TEST_F(ReplacingFileTest, WhatCannotBeReplacedIsRefusedUntouched) {
  ASSERT_TRUE(fs::create_directory(path("dir")));
  // Opening a FIFO for writing normally waits for a reader, so a test that hangs on this case has
  // had it opened like a plain file.
  ASSERT_EQ(0, ::mkfifo(path("fifo").c_str(), 0600));
  ASSERT_TRUE(nubo::system::util::write_all_bytes(path("readonly"), bytesOf("keep")));
  ASSERT_EQ(0, ::chmod(path("readonly").c_str(), 0444));
  struct Case {
    const char* name;
    std::string target;
    int error;
  };
  const Case cases[] = {
      {"directory", path("dir"), EISDIR},
      {"trailing slash", path("dir") + "/", EISDIR},
      {"fifo", path("fifo"), EINVAL},
      {"missing directory", path("missing/map.bin"), ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplacingFile file(c.target);
    EXPECT_FALSE(file.open());
    EXPECT_EQ(ReplacingFile::StepOpen, file.failedStep());
    EXPECT_EQ(c.error, file.errorNumber());
    EXPECT_FALSE(file.writeAll("x", 1));
    EXPECT_FALSE(file.commit());
  }
  EXPECT_EQ((Names{"dir", "fifo", "readonly"}), entries());

  // Everything below depends on permission bits and is left out for the super-user; the rows above
  // apply to any user.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
  ReplacingFile readOnly(path("readonly"));
  EXPECT_FALSE(readOnly.open());
  EXPECT_EQ(EACCES, readOnly.errorNumber());
  EXPECT_EQ(bytesOf("keep"), nubo::system::util::read_all_bytes(path("readonly")));
  ReplacingFile::Options options;
  // Replacing a file needs write permission for its directory and not for the file itself, so the
  // refusal above is a check that the caller can turn off. The mode 0444 is still carried over.
  options.requireWritableTarget = false;
  EXPECT_TRUE(save(path("readonly"), bytesOf("replaced"), options));
  EXPECT_EQ(bytesOf("replaced"), nubo::system::util::read_all_bytes(path("readonly")));
  EXPECT_EQ(0444u, modeOf(path("readonly")));

  // A directory that takes no new file.
  ASSERT_EQ(0, ::chmod(path("dir").c_str(), 0555));
  ReplacingFile inLockedDirectory(path("dir/map.bin"));
  EXPECT_FALSE(inLockedDirectory.open());
  EXPECT_EQ(EACCES, inLockedDirectory.errorNumber());
  // Write permission is needed again to remove anything inside the directory.
  ASSERT_EQ(0, ::chmod(path("dir").c_str(), 0755));
}

TEST_F(ReplacingFileTest, FailedWritesLeaveTheTargetAsItWas) {
  const std::string target = path("map.bin");
  ASSERT_TRUE(save(target, bytesOf("previous")));
  {
    FileSizeLimit limit(32 * 1024);
    ASSERT_TRUE(limit.ok());
    // A large write fails at once; later writes and the commit refuse.
    ReplacingFile large(target);
    ASSERT_TRUE(large.open());
    const Bytes big = pattern(100000, 1);
    // The kernel accepts the first 32768 bytes and fails the next write with EFBIG, so writeAll
    // has to go on after a short write to see the error.
    EXPECT_FALSE(large.writeAll(big.data(), big.size()));
    EXPECT_EQ(ReplacingFile::StepWrite, large.failedStep());
    EXPECT_EQ(EFBIG, large.errorNumber());
    EXPECT_EQ(-1, large.write("x", 1));
    EXPECT_FALSE(large.canWrite());
    EXPECT_FALSE(large.commit());

    // Gathered writes fail when the commit writes them out.
    ReplacingFile gathered(target);
    // The object large is still in scope, so its failed save must not stand in the way of this
    // one.
    ASSERT_TRUE(gathered.open());
    // The five calls add up to 50000 bytes, more than the limit, yet each succeeds because the
    // bytes beyond it stay in memory until the commit.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(gathered.writeAll(big.data(), 10000));
    EXPECT_FALSE(gathered.commit());
    EXPECT_EQ(ReplacingFile::StepWrite, gathered.failedStep());
  }
  EXPECT_EQ(bytesOf("previous"), nubo::system::util::read_all_bytes(target));
  EXPECT_EQ(Names{"map.bin"}, entries());

  // Discarded or dropped saves leave nothing behind.
  {
    ReplacingFile dropped(target);
    ASSERT_TRUE(dropped.open());
    EXPECT_TRUE(dropped.writeAll("abc", 3));
  }
  ReplacingFile closed(target);
  ASSERT_TRUE(closed.open());
  // Closing without a commit abandons the save, unlike closing an ordinary output file.
  closed.close();
  EXPECT_FALSE(closed.isOpen());
  EXPECT_FALSE(closed.commit());
  EXPECT_EQ(ReplacingFile::StepState, closed.failedStep());
  EXPECT_EQ(bytesOf("previous"), nubo::system::util::read_all_bytes(target));
  EXPECT_EQ(Names{"map.bin"}, entries());
}

// Two threads save one target over and over: every save is whole, none mixes
// with the other's.
TEST_F(ReplacingFileTest, ConcurrentSavesOfOneTargetDoNotMix) {
  const std::string target = path("map.bin");
  const Bytes a(150000, 'A');
  const Bytes b(150000, 'B');
  // One flag per thread, read after the joins, so no lock is needed.
  bool okA = true;
  bool okB = true;
  std::thread first([&] {
    // The call to save comes first in the &&, so a failure is remembered and the remaining saves
    // still run.
    for (int i = 0; i < 20; ++i) okA = save(target, a) && okA;
  });
  std::thread second([&] {
    for (int i = 0; i < 20; ++i) okB = save(target, b) && okB;
  });
  first.join();
  second.join();
  // Neither thread's save may be turned away because the other's is under way.
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
  const Bytes last = nubo::system::util::read_all_bytes(target);
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(Names{"map.bin"}, entries());
}

TEST_F(ReplacingFileTest, IsAWriteOnlyStream) {
  ReplacingFile file(path("out.bin"));
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(file.canWrite());
  // A write before open() fails but does not spoil the object, which can still be opened
  // afterwards.
  EXPECT_EQ(-1, file.write("x", 1));
  ASSERT_TRUE(file.open());
  EXPECT_FALSE(file.open());  // one save per object
  EXPECT_TRUE(file.isOpen());
  EXPECT_TRUE(file.canWrite());
  EXPECT_FALSE(file.canRead());
  EXPECT_FALSE(file.canSeek());
  char byte;
  EXPECT_EQ(-1, file.read(&byte, 1));
  EXPECT_THROW(file.seek(nubo::system::io::SeekTypeBegin, 0), std::runtime_error);
  file.exactWrite("abc", 3);
  // Counts the bytes accepted, whether or not they have reached the file yet.
  EXPECT_EQ(3, file.tell());
  EXPECT_TRUE(file.commit());
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(bytesOf("abc"), nubo::system::util::read_all_bytes(path("out.bin")));
}

}  // namespace
