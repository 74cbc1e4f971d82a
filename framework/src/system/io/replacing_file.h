#ifndef NUBO_SYSTEM_IO_REPLACING_FILE_H
#define NUBO_SYSTEM_IO_REPLACING_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "system/io/i_stream.h"

namespace nubo { namespace system { namespace io {

// Replaces a file as a whole, so that a reader (or a power cut) sees either
// the old content or the complete new one, never a mixture or an empty file.
// Every save of the library that replaces a file goes through it.
//
// open() creates a temporary file beside the target, in the same directory,
// named after the target (".<name>.nbsdk-tmp"). The content is written to it
// (buffered; every write is checked), and commit() then
//   1. writes what is still buffered,
//   2. syncs the file to the storage (fsync),
//   3. closes it, checking the result,
//   4. renames it over the target, and
//   5. syncs the directory, so that the rename itself survives a power cut.
// Until step 4 the target is untouched; a file that is not committed is
// removed by discard(), close() or the destructor.
//
// The target:
// - A symbolic link at the target is followed (also a chain of links, and a
//   link whose file does not exist yet): the file it names is replaced and
//   the link stays, as writing through the link would do. Options can ask for
//   the link itself to be replaced instead.
// - The new file gets the permission bits of the file it replaces; a new
//   target gets those of a newly created file (0666 less the umask). Options
//   can set the bits instead. On file systems that keep no permission bits
//   this is skipped.
// - open() refuses a target that is a directory or any other non-regular
//   file, a target in a missing directory, and (unless options allow it) an
//   existing target that the process could not open for writing.
//
// Saves into one directory are serialised with an advisory lock on the
// directory (flock), across threads and processes. Holding it, a save knows
// that a temporary file it finds was left by a save that was killed, and
// replaces it: a killed save leaves at most one stray file per target, until
// the next save of that target. On a file system without locks the saves are
// not serialised. A thread that holds one object open must not open a second
// one into the same directory: it would wait for itself.
//
// As an IStream the object is write-only and cannot seek; tell() is the
// number of bytes written so far. One object serves one save, on one thread.
class ReplacingFile : public IStream {
public:
  struct Options {
    // Permission bits of the new file; below 0: keep those of the target.
    int mode = -1;
    // Follow a symbolic link at the target (true) or replace the link itself.
    bool followLinks = true;
    // Refuse an existing target that the process could not open for writing.
    bool requireWritableTarget = true;
  };

  // The step at which a save failed.
  enum Step {
    StepNone = 0,           // no failure
    StepOpen = 1,           // the target cannot be replaced, or no temporary file
    StepWrite = 2,          // a write failed (full disk, file size limit, I/O error)
    StepSync = 3,           // the file could not be synced to the storage
    StepClose = 4,          // closing the file failed
    StepRename = 5,         // the rename over the target failed
    StepSyncDirectory = 6,  // the target is replaced, but the directory did not sync
    StepState = 7,          // used before open() or after commit() or discard()
  };

  explicit ReplacingFile(const std::string& target);
  ReplacingFile(const std::string& target, const Options& options);
  ~ReplacingFile() override;

  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary file. False (with failedStep() StepOpen and
  // errorNumber() the errno) when the target cannot be replaced as described
  // above; nothing is then changed on disk. Only the first call opens.
  bool open();

  // Appends the bytes; false once any write has failed (later writes then
  // fail too and commit() refuses).
  bool writeAll(const void* data, std::size_t size);

  // Puts the file in the target's place (steps 1 to 5 above). On false the
  // target is unchanged, except for StepSyncDirectory: the new content is
  // then in place but the rename may not survive a power cut.
  bool commit();

  // Removes the temporary file unless committed; the target stays as it was.
  void discard();

  Step failedStep() const { return failedStep_; }
  int errorNumber() const { return errno_; }
  // The file that is replaced: the target with its links followed.
  const std::string& targetPath() const { return resolved_; }
  const std::string& temporaryPath() const { return tempPath_; }

  // The temporary file that a save of the file at `path` (its links already
  // followed) writes to.
  static std::string temporaryPathFor(const std::string& path);

  // IStream: write-only, not seekable.
  bool isOpen() const override { return fd_ >= 0; }
  bool canRead() const override { return false; }
  bool canWrite() const override { return fd_ >= 0 && failedStep_ == StepNone; }
  bool canSeek() const override { return false; }
  // Discards the file unless it was committed.
  void close() override { discard(); }
  bool endOfStream() override { return true; }
  int read(void*, unsigned int) override { return -1; }
  // n when the bytes were taken, -1 otherwise.
  int write(const void* src, unsigned int n) override;
  // Bytes written so far (at most INT32_MAX).
  std::int32_t tell() override;
  // Throws std::runtime_error "not supported".
  void seek(SeekType type, std::int32_t offset) override;

private:
  bool fail_(Step step, int error);
  bool misuse_();
  bool flushBuffer_();
  void release_();

  const std::string target_;
  const Options options_;
  std::string resolved_;
  std::string tempPath_;
  int fd_;
  int directoryFd_;
  bool committed_;
  Step failedStep_;
  int errno_;
  std::uint64_t written_;
  std::vector<unsigned char> buffer_;
};

}}}  // namespace nubo::system::io

#endif
