/*
 * Records fsync and rename calls in one process-wide list and judges from their order whether a
 * file was replaced durably. The __wrap_ functions call the real ones and append an event while a
 * watch is active. Constructing a FileSyncWatch empties the list and starts recording; destroying
 * it stops recording and empties the list again. The object holds no state of its own, so a second
 * watch would disturb the first. The mutex in Record guards both the flag and the list.
 */
#include "file_sync_watch.h"

#include <cerrno>
#include <mutex>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace nubo { namespace testing {

namespace {

struct Record {
  std::mutex mutex;
  bool watching = false;
  std::vector<FileSyncWatch::Event> events;
};

// Never destroyed: a late call from another thread may still arrive.
Record& record() {
  static Record* const instance = new Record();
  return *instance;
}

// "a.txt" gives ".", "/a.txt" gives "/", and "/tmp/x/a.txt" gives "/tmp/x".
std::string directoryOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string describe(const std::vector<FileSyncWatch::Event>& events) {
  std::ostringstream text;
  for (const FileSyncWatch::Event& e : events) {
    if (e.kind == FileSyncWatch::Event::Sync) {
      text << "  fsync " << (e.directory ? "directory" : "file") << " inode " << e.inode << " -> "
           << e.result << "\n";
    } else {
      text << "  rename " << e.from << " -> " << e.to << " -> " << e.result << "\n";
    }
  }
  return text.str();
}

}  // namespace

FileSyncWatch::FileSyncWatch() {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.events.clear();
  r.watching = true;
}

FileSyncWatch::~FileSyncWatch() {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.watching = false;
  r.events.clear();
}

std::vector<FileSyncWatch::Event> FileSyncWatch::events() const {
  Record& r = record();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.events;
}

::testing::AssertionResult FileSyncWatch::replacedDurably(const std::string& path) const {
  const std::vector<Event> all = events();
  struct stat file;
  struct stat directory;
  // A rename keeps the inode, so the file now at `path` can be matched with an fsync made while it
  // still had its temporary name.
  if (::stat(path.c_str(), &file) != 0 || ::stat(directoryOf(path).c_str(), &directory) != 0) {
    return ::testing::AssertionFailure() << path << " or its directory does not exist";
  }
  // all.size() stands for "not found". The search runs backwards to find the last successful
  // rename, the one that put the present file in place. The target is compared as text, so `path`
  // must be spelled as it was in the rename call.
  std::size_t rename = all.size();
  for (std::size_t i = all.size(); i-- > 0;) {
    if (all[i].kind == Event::Rename && all[i].to == path && all[i].result == 0) {
      rename = i;
      break;
    }
  }
  if (rename == all.size()) {
    return ::testing::AssertionFailure() << "nothing was renamed to " << path << "; calls:\n"
                                         << describe(all);
  }
  bool fileSynced = false;
  // For the events fsync file, rename, fsync directory, `rename` is 1: this loop looks at index 0
  // and the next one at index 2. Inode numbers are unique only within a device, so both are
  // compared.
  for (std::size_t i = 0; i < rename; ++i) {
    const Event& e = all[i];
    if (e.kind == Event::Sync && !e.directory && e.result == 0 && e.device == file.st_dev &&
        e.inode == file.st_ino) {
      fileSynced = true;
    }
  }
  bool directorySynced = false;
  for (std::size_t i = rename + 1; i < all.size(); ++i) {
    const Event& e = all[i];
    if (e.kind == Event::Sync && e.directory && e.result == 0 && e.device == directory.st_dev &&
        e.inode == directory.st_ino) {
      directorySynced = true;
    }
  }
  if (!fileSynced || !directorySynced) {
    return ::testing::AssertionFailure()
           << path << ": file synced before the rename: " << fileSynced
           << ", directory synced after it: " << directorySynced << "; calls:\n"
           << describe(all);
  }
  return ::testing::AssertionSuccess();
}

}}  // namespace nubo::testing

// The recorders that the linker puts in place of fsync and rename.
extern "C" {
// With --wrap, the linker resolves these __real_ names to the original functions.
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);

int __wrap_fsync(int fd) {
  nubo::testing::FileSyncWatch::Event event;
  event.kind = nubo::testing::FileSyncWatch::Event::Sync;
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  event.device = known ? st.st_dev : 0;
  event.inode = known ? st.st_ino : 0;
  event.directory = known && S_ISDIR(st.st_mode);
  // Called without the lock, so a slow sync does not hold up other threads; events are therefore
  // listed in the order in which calls get to record them after returning.
  event.result = __real_fsync(fd);
  // Locking and growing the list may change errno, so the value left by the real call is saved
  // here and put back before returning.
  const int error = errno;
  nubo::testing::Record& r = nubo::testing::record();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.watching) r.events.push_back(event);
  }
  errno = error;
  return event.result;
}

// Failed renames are recorded as well, with their result, and replacedDurably passes over them.
// The paths are copied into the event because the caller's strings need not outlive the call.
int __wrap_rename(const char* from, const char* to) {
  const int result = __real_rename(from, to);
  const int error = errno;
  nubo::testing::Record& r = nubo::testing::record();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.watching) {
      nubo::testing::FileSyncWatch::Event event;
      event.kind = nubo::testing::FileSyncWatch::Event::Rename;
      event.device = 0;
      event.inode = 0;
      event.directory = false;
      event.from = from;
      event.to = to;
      event.result = result;
      r.events.push_back(event);
    }
  }
  errno = error;
  return result;
}
}
