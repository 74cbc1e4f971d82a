#ifndef NUBO_TESTING_FILE_SYNC_WATCH_H
#define NUBO_TESTING_FILE_SYNC_WATCH_H

#include <string>
#include <vector>

#include <sys/types.h>

#include <gtest/gtest.h>

namespace nubo { namespace testing {

// While a FileSyncWatch lives, every fsync and rename call of the test binary
// is recorded in order, so that a test can show that a save reached the
// storage before it replaced a file, and that the rename itself was synced.
//
// The calls are caught by the linker: a test binary that uses the watch is
// linked with -Wl,--wrap=fsync -Wl,--wrap=rename, which sends the library's
// calls through recorders that then call the real functions. One watch at a
// time.
class FileSyncWatch {
public:
  struct Event {
    enum Kind { Sync, Rename } kind;
    // Sync: the file synced, identified by device and inode.
    dev_t device;
    ino_t inode;
    bool directory;
    // Rename: the two paths as given.
    std::string from;
    std::string to;
    int result;
  };

  FileSyncWatch();
  ~FileSyncWatch();
  FileSyncWatch(const FileSyncWatch&) = delete;
  FileSyncWatch& operator=(const FileSyncWatch&) = delete;

  std::vector<Event> events() const;

  // Succeeds when the file now at `path` was synced, then renamed to `path`,
  // and the directory holding it was synced after that rename.
  ::testing::AssertionResult replacedDurably(const std::string& path) const;
};

}}  // namespace nubo::testing

#endif  // NUBO_TESTING_FILE_SYNC_WATCH_H
