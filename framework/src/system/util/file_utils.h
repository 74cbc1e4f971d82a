#ifndef NUBO_SYSTEM_UTIL_FILE_UTILS_H
#define NUBO_SYSTEM_UTIL_FILE_UTILS_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Whole-file reads and writes, existence tests, directory creation and
// listing, copying, moving and deleting files. Paths are byte strings with '/'
// as the separator. These functions report failure by their results (false,
// empty text or vector, -1) and never log.
//
// file_exists, dir_exists, dir_create, temp_dir and file_del let
// boost::filesystem::filesystem_error through when the file system reports an
// error other than a missing path (for example a permission error).
namespace nubo { namespace system { namespace util {

// Something other than a directory exists at the path.
bool file_exists(const std::string& path);
// A directory exists at the path.
bool dir_exists(const std::string& path);
// Creates the directory. Its parent must exist unless `recursive` is true, in
// which case missing parents are created first. True when the directory
// exists afterwards.
bool dir_create(const std::string& path, bool recursive);

// Copies the bytes of the regular file `from` to `to`, replacing `to` as a
// whole (nubo::system::io::ReplacingFile): a failed copy leaves `to` as it
// was, a finished one is on the storage. The copy gets the permission bits of
// `from`; a symbolic link at `to` is written through. False when both paths
// simplify to the same text, and when `from` is not a regular file (as
// file_open_regular).
bool file_copy(const std::string& from, const std::string& to);
// Renames `from` to `to`, replacing `to`; across file systems it copies, then
// deletes `from`. True without doing anything when both paths simplify to the
// same text. A missing source gives false and leaves `to` untouched.
bool file_move(const std::string& from, const std::string& to);
// True when file_exists holds and the file was unlinked.
bool file_del(const std::string& path);

// fopen of the UTF-8 forms of path and mode; null on failure.
std::FILE* file_open(const std::wstring& path, const std::wstring& mode);
// The regular file at the path, open for binary reading ("rb"); null when it
// cannot be opened or is anything else (a directory, a FIFO, a socket, a
// device). The type is checked without blocking: opening a FIFO for reading
// would wait for a writer, so every reader of a file named by a caller opens
// it here.
std::FILE* file_open_regular(const std::string& path);
// The system's temporary directory with a '/' appended.
std::string temp_dir();

// The length of the regular file; -1 when it cannot be opened (as
// file_open_regular) or measured, and for a file of 2 GiB or more, whose
// length does not fit.
std::int32_t file_size(const std::string& path);

// The whole regular file, up to its first zero byte; empty when the file
// cannot be opened (as file_open_regular) or fewer bytes than its length can
// be read.
std::string read_all_text(const std::string& path);
// The file's lines without carriage returns; a final line feed adds no empty
// last line.
std::vector<std::string> read_all_lines(const std::string& path);
// Creates or truncates the file and writes the text as one block. True when
// the block was written and the file closed cleanly, so an empty text gives
// an empty file and false.
bool write_all_text(const std::string& path, const std::string& text);

// The whole file; empty when it cannot be opened (as file_open_regular) or a
// short read happens.
std::vector<unsigned char> read_all_bytes(const std::string& path);
// The whole file into `bytes`, which it replaces. True when every byte of the
// file was read (an empty file gives true and no bytes); false, with `bytes`
// empty, when the path is not a regular file (as file_open_regular), the
// file cannot be opened or measured, does not fit in memory, or fewer bytes
// than its length can be read. For callers that must tell an empty file from
// a failed read.
bool try_read_all_bytes(const std::string& path, std::vector<unsigned char>& bytes);
// Creates or truncates the file and writes the bytes. True when all were
// written and the file closed cleanly, also for a count of 0.
bool write_all_bytes(const std::string& path, const unsigned char* bytes, unsigned int count);
bool write_all_bytes(const std::string& path, const std::vector<unsigned char>& bytes);

// Replaces `names` with the file names (last components) of the directory's
// entries, in the order the file system lists them. False when the listing
// fails; `names` then holds the entries read before the failure.
bool dir_scan(const std::string& directory, std::vector<std::string>& names);

}}}  // namespace nubo::system::util

#endif
