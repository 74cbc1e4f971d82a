/*
 * Exercises the file helpers of nubo::system::util against a real file system: existence checks,
 * directory creation and scanning, copy, move, delete, size, and whole-file reads and writes. A
 * case typically builds its input with put() or a POSIX call, runs a helper, and reads the disk
 * back through other helpers, so one broken reader or writer can fail cases about something else.
 * Refused operations are often checked twice, by the returned value and by what is left on disk.
 * Cases that depend on a second file system, large sparse files or /dev/full skip themselves when
 * the machine cannot provide them.
 */
#include "system/util/file_utils.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "fifo.h"
#include "file_sync_watch.h"
#include "temp_dir_test.h"

namespace {

using namespace nubo::system::util;
using Names = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

// Each test works in a fresh directory of its own under the temporary
// directory, removed afterwards.
class FileUtilsTest : public nubo::testing::TempDirTest {
protected:
  FileUtilsTest() : TempDirTest("file_utils_test") {}

  std::string at(const std::string& name) const { return path(name); }

  // ASSERT_TRUE returns from put() only, not from the calling test, which goes on after a failed
  // write with the failure recorded. An empty text still creates the file, with no bytes in it.
  void put(const std::string& name, const std::string& text) const {
    const Bytes bytes(text.begin(), text.end());
    ASSERT_TRUE(write_all_bytes(at(name), bytes)) << name;
  }

  // Sorted because a directory scan has no guaranteed order, so tests can compare with a literal
  // list in alphabetical order. EXPECT is used since ASSERT macros need a function returning void.
  Names listing() const {
    Names names;
    EXPECT_TRUE(dir_scan(dir_, names));
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileUtilsTest, ExistenceTests) {
  put("f", "x");
  ASSERT_TRUE(dir_create(at("d"), false));
  EXPECT_TRUE(file_exists(at("f")));
  EXPECT_FALSE(file_exists(at("d")));
  EXPECT_FALSE(file_exists(at("missing")));
  EXPECT_FALSE(file_exists(at("f/below")));  // a file as a directory: missing, no error
  EXPECT_TRUE(dir_exists(at("d")));
  EXPECT_FALSE(dir_exists(at("f")));
  EXPECT_FALSE(dir_exists(at("missing")));
}

TEST_F(FileUtilsTest, DirCreateNeedsParentUnlessRecursive) {
  EXPECT_FALSE(dir_create(at("x/y/z"), false));
  // The refused call must not leave the upper part of the path behind.
  EXPECT_FALSE(dir_exists(at("x")));

  EXPECT_TRUE(dir_create(at("x/y/z"), true));
  EXPECT_TRUE(dir_exists(at("x")));
  EXPECT_TRUE(dir_exists(at("x/y")));
  EXPECT_TRUE(dir_exists(at("x/y/z")));

  EXPECT_TRUE(dir_create(at("x/y/z"), false));    // already there
  // Non-recursive is enough here: x/y exists by now, so w is the one level to create.
  EXPECT_TRUE(dir_create(at("x//y/w/"), false));  // doubled and trailing separators
  EXPECT_TRUE(dir_exists(at("x/y/w")));
}

TEST_F(FileUtilsTest, DirCreateOverAFileThrows) {
  put("f", "x");
  // A missing parent gives false, but a file in the place of the directory is an exception, so
  // callers have two ways of failure to handle.
  EXPECT_THROW(dir_create(at("f"), false), boost::filesystem::filesystem_error);
}

TEST_F(FileUtilsTest, CopyIsIndependentOfTheOriginal) {
  put("a", "original");
  ASSERT_TRUE(file_copy(at("a"), at("b")));
  EXPECT_EQ(read_all_text(at("b")), "original");

  // Each side is rewritten in turn, since a change could leak in either direction if both names
  // shared one file.
  put("a", "changed a");
  EXPECT_EQ(read_all_text(at("b")), "original");
  put("b", "changed b");
  EXPECT_EQ(read_all_text(at("a")), "changed a");

  struct stat sa;
  struct stat sb;
  ASSERT_EQ(::stat(at("a").c_str(), &sa), 0);
  ASSERT_EQ(::stat(at("b").c_str(), &sb), 0);
  // Different inode numbers, compared within one directory, show two separate files, and a link
  // count of 1 shows that the copy added no hard link to the source.
  EXPECT_NE(sa.st_ino, sb.st_ino);
  EXPECT_EQ(sa.st_nlink, 1u);
}

TEST_F(FileUtilsTest, CopyReplacesTargetAndKeepsBinaryContent) {
  // Zero bytes at the start and in the middle would cut short a copy that treats the content as a
  // string. The 44-character old target is longer than these 6 bytes, so a leftover tail would
  // show up too.
  const Bytes bytes{0, 1, 2, 0xFF, 0, 'x'};
  ASSERT_TRUE(write_all_bytes(at("a"), bytes));
  put("b", "a much longer previous content of the target");
  ASSERT_TRUE(file_copy(at("a"), at("b")));
  EXPECT_EQ(read_all_bytes(at("b")), bytes);
  EXPECT_EQ(listing(), (Names{"a", "b"}));  // no temporary file left
}

TEST_F(FileUtilsTest, CopyKeepsPermissionBits) {
  put("a", "x");
  // chmod ignores the umask, so the source has exactly 0640. The mask 0777 below strips the file
  // type bits that st_mode also carries.
  ASSERT_EQ(::chmod(at("a").c_str(), 0640), 0);
  ASSERT_TRUE(file_copy(at("a"), at("b")));
  struct stat sb;
  ASSERT_EQ(::stat(at("b").c_str(), &sb), 0);
  EXPECT_EQ(sb.st_mode & 0777, 0640u);
}

// The copy reaches the storage before it replaces the target, and the
// rename is synced too. A link at the target is written through.
TEST_F(FileUtilsTest, CopyIsDurableAndWritesThroughALink) {
  put("a", "copied");
  put("b", "old");
  // The link text is relative, so it resolves against the directory holding the link, not against
  // the working directory.
  ASSERT_EQ(::symlink("b", at("link").c_str()), 0);
  {
    // The inner scope limits the watch to the copy itself. It is asked about b, the file behind
    // the link, because that is the entry to be replaced.
    nubo::testing::FileSyncWatch watch;
    ASSERT_TRUE(file_copy(at("a"), at("link")));
    EXPECT_TRUE(watch.replacedDurably(at("b")));
  }
  EXPECT_EQ(read_all_text(at("b")), "copied");
  struct stat sl;
  // lstat describes the link itself; stat would follow it to b and S_ISLNK could not be true.
  ASSERT_EQ(::lstat(at("link").c_str(), &sl), 0);
  EXPECT_TRUE(S_ISLNK(sl.st_mode));
  EXPECT_EQ(listing(), (Names{"a", "b", "link"}));
}

TEST_F(FileUtilsTest, CopyFailuresLeaveTargetIntact) {
  put("target", "keep me");
  ASSERT_TRUE(dir_create(at("d"), false));
  EXPECT_FALSE(file_copy(at("missing"), at("target")));
  EXPECT_FALSE(file_copy(at("d"), at("target")));  // not a regular file
  EXPECT_EQ(read_all_text(at("target")), "keep me");
  EXPECT_FALSE(file_copy(at("target"), at("no/such/dir/x")));
  EXPECT_FALSE(file_copy(at("target"), at("d")));  // a directory is not replaced
  EXPECT_EQ(listing(), (Names{"d", "target"}));
  // listing() does not descend, so d is scanned separately to show that the copy was not placed
  // inside the directory either.
  Names in_d;
  ASSERT_TRUE(dir_scan(at("d"), in_d));
  EXPECT_TRUE(in_d.empty());
}

TEST_F(FileUtilsTest, CopyOntoItselfIsRefused) {
  put("f", "data");
  // Relative spellings need the test directory as the working directory.
  struct Cwd {
    // The working directory belongs to the whole process. Saving it in a local object puts it back
    // even when an ASSERT leaves the test early, and before the fixture removes the directory.
    char saved[4096];
    Cwd() { EXPECT_NE(::getcwd(saved, sizeof saved), nullptr); }
    ~Cwd() { EXPECT_EQ(::chdir(saved), 0); }
  } restore;
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  EXPECT_FALSE(file_copy("./f", "f"));
  // No directory sub is created here, so the system cannot resolve this spelling by itself; the
  // copy must still return false and leave f as it was.
  EXPECT_FALSE(file_copy(at("f"), at("sub/../f")));
  EXPECT_EQ(read_all_text(at("f")), "data");
  // Unlike a copy, a move onto the same name counts as done: it returns true and the content
  // stays.
  EXPECT_TRUE(file_move("./f", "f"));
  EXPECT_EQ(read_all_text(at("f")), "data");
}

TEST_F(FileUtilsTest, MoveRenamesAndReplaces) {
  put("a", "from a");
  put("b", "old b");
  ASSERT_TRUE(file_move(at("a"), at("b")));
  EXPECT_FALSE(file_exists(at("a")));
  EXPECT_EQ(read_all_text(at("b")), "from a");
  EXPECT_EQ(listing(), (Names{"b"}));
}

TEST_F(FileUtilsTest, MoveOfMissingSourceLeavesTargetIntact) {
  put("b", "keep me");
  EXPECT_FALSE(file_move(at("missing"), at("b")));
  EXPECT_EQ(read_all_text(at("b")), "keep me");
}

TEST_F(FileUtilsTest, MoveRefusesDirectories) {
  ASSERT_TRUE(dir_create(at("d"), false));
  put("f", "x");
  EXPECT_FALSE(file_move(at("d"), at("e")));
  EXPECT_TRUE(dir_exists(at("d")));
  // The other direction: a directory as the target is refused, and the source file must survive
  // the refusal.
  EXPECT_FALSE(file_move(at("f"), at("d")));
  EXPECT_EQ(read_all_text(at("f")), "x");
}

// POSIX rename() does nothing and reports success when both names are hard links to one file. A
// bare rename would therefore leave a in place, while a move has to make that name disappear.
TEST_F(FileUtilsTest, MoveBetweenHardLinksOfOneFileDropsTheSource) {
  put("a", "shared");
  ASSERT_EQ(::link(at("a").c_str(), at("b").c_str()), 0);
  ASSERT_TRUE(file_move(at("a"), at("b")));
  EXPECT_FALSE(file_exists(at("a")));
  EXPECT_EQ(read_all_text(at("b")), "shared");
}

// Here d/f and l/f are the same directory entry, not two links. Dropping the source as in the hard
// link case would delete the only name of the file, so the move must succeed without removing
// anything.
TEST_F(FileUtilsTest, MoveToTheSameEntryThroughALinkedDirectoryKeepsTheFile) {
  ASSERT_TRUE(dir_create(at("d"), false));
  put("d/f", "data");
  ASSERT_EQ(::symlink(at("d").c_str(), at("l").c_str()), 0);
  EXPECT_TRUE(file_move(at("d/f"), at("l/f")));
  EXPECT_EQ(read_all_text(at("d/f")), "data");
}

TEST_F(FileUtilsTest, MoveAcrossFileSystemsCopiesThenDeletes) {
  const std::string other_root = "/dev/shm";
  struct stat s1;
  struct stat s2;
  // rename() cannot cross file systems, so the test makes sense only when the device numbers
  // differ; otherwise the move would be an ordinary rename.
  if (::stat(other_root.c_str(), &s1) != 0 || ::stat(dir_.c_str(), &s2) != 0 ||
      s1.st_dev == s2.st_dev || ::access(other_root.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second writable file system";
  }
  std::string tmpl = other_root + "/file_utils_test.XXXXXX";
  // mkdtemp overwrites the X characters in place, hence the pointer into a writable string.
  // Afterwards tmpl holds the real directory name.
  ASSERT_NE(::mkdtemp(&tmpl[0]), nullptr);
  const std::string other = tmpl + "/moved";
  put("a", "travels");
  // The results are collected first and asserted after the cleanup, because a failing ASSERT would
  // return at once and leave the directory behind. It lies outside the fixture's own directory.
  const bool moved = file_move(at("a"), other);
  const std::string content = read_all_text(other);
  boost::system::error_code ec;
  boost::filesystem::remove_all(tmpl, ec);
  ASSERT_TRUE(moved);
  EXPECT_EQ(content, "travels");
  EXPECT_FALSE(file_exists(at("a")));
}

TEST_F(FileUtilsTest, Delete) {
  put("f", "x");
  ASSERT_TRUE(dir_create(at("d"), false));
  EXPECT_TRUE(file_del(at("f")));
  EXPECT_FALSE(file_exists(at("f")));
  // Deleting a file that is already gone reports false, as does deleting a directory, which stays.
  EXPECT_FALSE(file_del(at("f")));
  EXPECT_FALSE(file_del(at("d")));
  EXPECT_TRUE(dir_exists(at("d")));
}

TEST_F(FileUtilsTest, OpenWithWidePath) {
  // Widens char by char, which is right only while the directory path is plain ASCII.
  const std::wstring wdir(dir_.begin(), dir_.end());
  std::FILE* f = file_open(wdir + L"/" + wchar_t(0xE9) + L".txt", L"wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fputs("hi", f), 1);
  ASSERT_EQ(std::fclose(f), 0);
  // The wide character 0xE9 is expected on disk as UTF-8: its bits 00011 101001 go into 110xxxxx
  // 10xxxxxx, which gives C3 A9.
  EXPECT_EQ(read_all_text(at("\xC3\xA9.txt")), "hi");
  EXPECT_EQ(file_open(wdir + L"/missing/x", L"rb"), nullptr);
}

TEST_F(FileUtilsTest, TempDirEndsWithSlash) {
  const std::string t = temp_dir();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t.back(), '/');
  EXPECT_TRUE(dir_exists(t));
}

TEST_F(FileUtilsTest, FileSize) {
  put("f", "12345");
  EXPECT_EQ(file_size(at("f")), 5);
  // -1 marks a failure, so it stays distinct from the 0 of an existing empty file.
  EXPECT_EQ(file_size(at("missing")), -1);
  ASSERT_TRUE(write_all_bytes(at("empty"), nullptr, 0));
  EXPECT_EQ(file_size(at("empty")), 0);
}

TEST_F(FileUtilsTest, FileSizeOf2GiBOrMoreIsMinusOne) {
  // Sparse files: no data blocks are written.
  put("max", "");
  put("big", "");
  // truncate64 does not create files, so both were made by put() before being extended here.
  if (::truncate64(at("max").c_str(), 2147483647LL) != 0 ||
      ::truncate64(at("big").c_str(), 3221225472LL) != 0) {
    GTEST_SKIP() << "file system refuses large sparse files";
  }
  // 2147483647 is the largest signed 32-bit value and still a valid size. 3221225472 cut down to
  // 32 bits would be -1073741824, so the expected -1 needs a range check and cannot come from
  // plain narrowing.
  EXPECT_EQ(file_size(at("max")), 2147483647);
  EXPECT_EQ(file_size(at("big")), -1);
}

TEST_F(FileUtilsTest, ReadAllTextStopsAtZeroByte) {
  const Bytes bytes{'a', 'b', 0, 'c', 'd'};
  ASSERT_TRUE(write_all_bytes(at("f"), bytes));
  // The same five bytes give "ab" as text but come back whole as bytes, so content that may hold
  // zeros needs the byte reader.
  EXPECT_EQ(read_all_text(at("f")), "ab");
  EXPECT_EQ(read_all_bytes(at("f")), bytes);
  EXPECT_EQ(read_all_text(at("missing")), "");
  EXPECT_TRUE(read_all_bytes(at("missing")).empty());
  EXPECT_EQ(read_all_text(at("")), "");
}

TEST_F(FileUtilsTest, TryReadAllBytesTellsAnEmptyFileFromAFailedRead) {
  const Bytes bytes{'a', 0, 'b'};
  ASSERT_TRUE(write_all_bytes(at("f"), bytes));
  ASSERT_TRUE(write_all_bytes(at("empty"), nullptr, 0));
  // Starts with stale content, and is refilled before later calls, so that the checks notice a
  // call that leaves the old bytes in place.
  Bytes out{1, 2};
  EXPECT_TRUE(try_read_all_bytes(at("f"), out));
  EXPECT_EQ(out, bytes);
  EXPECT_TRUE(try_read_all_bytes(at("empty"), out));
  EXPECT_TRUE(out.empty());
  out = Bytes{1, 2};
  EXPECT_FALSE(try_read_all_bytes(at("missing"), out));
  EXPECT_TRUE(out.empty());
  out = Bytes{1, 2};
  EXPECT_FALSE(try_read_all_bytes(dir_, out));  // a directory has no bytes to read
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(try_read_all_bytes("/dev/null", out));  // nor has a device a length
  EXPECT_TRUE(read_all_bytes(dir_).empty());
}

// Opening a FIFO for reading waits for a writer: every reader refuses one at
// once instead, as it refuses any file that is not a regular one.
TEST_F(FileUtilsTest, ReadersRefuseAFifoWithoutWaitingForAWriter) {
  const nubo::testing::Fifo fifo(at("fifo"));
  ASSERT_TRUE(fifo.made());
  const std::string& p = fifo.path();
  // Each row wraps one reader in a callable that returns true when the reader refused in its own
  // way: an empty result, false, -1 or a null pointer.
  const struct {
    const char* name;
    std::function<bool()> refused;
  } rows[] = {
      {"read_all_bytes", [&] { return read_all_bytes(p).empty(); }},
      {"try_read_all_bytes",
       [&] {
         Bytes out{1};
         return !try_read_all_bytes(p, out) && out.empty();
       }},
      {"read_all_text", [&] { return read_all_text(p).empty(); }},
      {"read_all_lines", [&] { return read_all_lines(p).empty(); }},
      {"file_size", [&] { return file_size(p) == -1; }},
      {"file_copy", [&] { return !file_copy(p, at("copy")) && !file_exists(at("copy")); }},
      {"file_open_regular",
       [&] {
         std::FILE* f = file_open_regular(p);
         // Closes the stream if the open wrongly succeeded, so that a failing row does not leak it
         // into the next ones.
         if (f != nullptr) std::fclose(f);
         return f == nullptr;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bool refused = false;
    // Two separate facts are checked: that the call came back in time, and then what it answered.
    EXPECT_TRUE(fifo.returnsWithin([&] { refused = row.refused(); }));
    EXPECT_TRUE(refused);
  }
  EXPECT_TRUE(file_exists(p));  // still there, untouched
}

TEST_F(FileUtilsTest, ReadAllLines) {
  // The carriage return before a newline is dropped and the empty line in the middle is kept,
  // while the final newline does not add a fourth, empty entry.
  put("f", "a\r\n\nb\r\n");
  EXPECT_EQ(read_all_lines(at("f")), (Names{"a", "", "b"}));
  put("g", "x\ny");
  EXPECT_EQ(read_all_lines(at("g")), (Names{"x", "y"}));
  ASSERT_TRUE(write_all_bytes(at("empty"), nullptr, 0));
  EXPECT_TRUE(read_all_lines(at("empty")).empty());
  EXPECT_TRUE(read_all_lines(at("missing")).empty());
}

TEST_F(FileUtilsTest, WriteAllTextResults) {
  // An empty text returns false although the file is created, so false does not mean that nothing
  // is on disk. write_all_bytes with length 0 returns true.
  EXPECT_FALSE(write_all_text(at("e"), ""));  // zero blocks written
  EXPECT_TRUE(file_exists(at("e")));
  EXPECT_EQ(file_size(at("e")), 0);

  ASSERT_TRUE(write_all_text(at("t"), "a long first text"));
  ASSERT_TRUE(write_all_text(at("t"), "short"));
  EXPECT_EQ(read_all_text(at("t")), "short");
  EXPECT_FALSE(write_all_text(at("no/dir/t"), "x"));
}

TEST_F(FileUtilsTest, WriteAllBytesResults) {
  EXPECT_TRUE(write_all_bytes(at("e"), nullptr, 0));
  EXPECT_TRUE(file_exists(at("e")));
  EXPECT_EQ(file_size(at("e")), 0);

  const unsigned char bytes[] = {9, 8, 7};
  EXPECT_TRUE(write_all_bytes(at("b"), bytes, 3));
  EXPECT_EQ(read_all_bytes(at("b")), (Bytes{9, 8, 7}));
  EXPECT_FALSE(write_all_bytes(at("no/dir/b"), bytes, 3));
  // A null pointer is accepted with length 0 but refused when bytes are promised.
  EXPECT_FALSE(write_all_bytes(at("n"), nullptr, 3));
}

TEST_F(FileUtilsTest, WriteThatFailsOnFlushIsReportedFalse) {
  // /dev/full accepts buffered writes and fails when they are flushed.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full not available";
  // One byte fits into the stream buffer, so a helper that looked only at the count of written
  // items would report success here.
  EXPECT_FALSE(write_all_text("/dev/full", "x"));
  const unsigned char b = 1;
  EXPECT_FALSE(write_all_bytes("/dev/full", &b, 1));
}

TEST_F(FileUtilsTest, DirScanListsNamesOnly) {
  put("a", "");
  put("b", "");
  ASSERT_TRUE(dir_create(at("c"), false));
  put("c/inner", "");
  // The entry inner is absent, as the scan stays on one level, and "." and ".." are not reported.
  EXPECT_EQ(listing(), (Names{"a", "b", "c"}));

  Names names{"stale"};
  EXPECT_FALSE(dir_scan(at("missing"), names));
  EXPECT_TRUE(names.empty());
  names = {"stale"};
  EXPECT_FALSE(dir_scan(at("a"), names));
  EXPECT_TRUE(names.empty());
}

}  // namespace
