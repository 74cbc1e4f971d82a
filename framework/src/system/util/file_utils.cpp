#include "system/util/file_utils.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "system/io/replacing_file.h"
#include "system/util/path_utils.h"
#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace util {

namespace fs = boost::filesystem;

namespace {

// Closes a stdio file when it goes out of scope (read paths only: writers
// close explicitly to check the result).
struct FileCloser {
  std::FILE* file;
  ~FileCloser() {
    if (file != nullptr) std::fclose(file);
  }
};

// A read-only descriptor of the regular file at `path`; -1 when it cannot be
// opened or is something else. The file is opened without blocking and its
// type checked on the descriptor, so that a FIFO (whose open waits for a
// writer), a socket or a device is refused at once, and no other file can
// take the checked one's place between the check and the open.
int open_regular(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Reads of a regular file block as usual from here on.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The length of an open file, found by seeking to its end, then rewound.
// -1 when seeking fails; where off_t is 32 bits, a file of 2 GiB or more
// fails here with EOVERFLOW.
long long measure(std::FILE* f) {
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  const off_t end = ftello(f);
  if (end < 0) return -1;
  if (fseeko(f, 0, SEEK_SET) != 0) return -1;
  return static_cast<long long>(end);
}

// Reads exactly `size` bytes from the start of the file into `out`. False on
// a short read (the file shrank, or an error).
//
// Only regular files are read: the end position of a directory is no length
// (on some file systems it is the largest offset there is) and must not size
// a buffer, and a FIFO or device has none at all.
template <typename Buffer>
bool read_measured(const std::string& path, Buffer& out) {
  FileCloser f{file_open_regular(path)};
  if (f.file == nullptr) return false;
  const long long size = measure(f.file);
  if (size < 0) return false;
  if (static_cast<unsigned long long>(size) > out.max_size()) return false;
  const std::size_t n = static_cast<std::size_t>(size);
  try {
    out.resize(n);
  } catch (const std::exception&) {  // bad_alloc, length_error
    out.clear();
    return false;
  }
  if (n > 0 && std::fread(&out[0], 1, n, f.file) != n) {
    out.clear();
    return false;
  }
  return true;
}

bool write_bytes(const std::string& path, const unsigned char* bytes, std::size_t count) {
  if (bytes == nullptr && count > 0) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::size_t done = 0;
  while (done < count) {
    const std::size_t w = std::fwrite(bytes + done, 1, count - done, f);
    if (w == 0) {
      std::fclose(f);
      return false;
    }
    done += w;
  }
  // Buffered data reaches the file at fclose: a failure there is a failed write.
  return std::fclose(f) == 0;
}

// Copies the bytes of the regular file `from` over `to` through a replacing
// file: on any failure `to` is left as it was. The copy gets the source's
// permission bits. With followLinks, a symbolic link at `to` is written
// through; otherwise the link itself is replaced, as a rename would.
bool copy_contents(const std::string& from, const std::string& to, bool followLinks) {
  const int in = open_regular(from);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0) {
    ::close(in);
    return false;
  }
  nubo::system::io::ReplacingFile::Options options;
  options.mode = static_cast<int>(st.st_mode & 0777);
  options.followLinks = followLinks;
  // As with unlinking and relinking the name, a read-only target is replaced.
  options.requireWritableTarget = false;
  nubo::system::io::ReplacingFile out(to, options);
  if (!out.open()) {
    ::close(in);
    return false;
  }
  bool ok = true;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    const ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (r == 0) break;
    if (!out.writeAll(buf.data(), static_cast<std::size_t>(r))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  return ok && out.commit();
}

// The directory that holds the entry named by `path`, for stat().
std::string entry_directory(const std::string& path) {
  const std::string norm = normalize_path(path);
  const std::string parent = get_parent_path(norm);
  if (!parent.empty()) return parent;
  return starts_with(norm, '/') ? std::string("/") : std::string(".");
}

// True when the two paths name the same directory entry (same directory,
// same last component), not merely two hard links of one file.
bool same_entry(const std::string& a, const std::string& b) {
  if (get_filename(normalize_path(a)) != get_filename(normalize_path(b))) return false;
  struct stat da;
  struct stat db;
  if (::stat(entry_directory(a).c_str(), &da) != 0) return false;
  if (::stat(entry_directory(b).c_str(), &db) != 0) return false;
  return da.st_dev == db.st_dev && da.st_ino == db.st_ino;
}

}  // namespace

bool file_exists(const std::string& path) {
  const fs::file_status st = fs::status(fs::path(path));
  return fs::exists(st) && !fs::is_directory(st);
}

bool dir_exists(const std::string& path) { return fs::is_directory(fs::status(fs::path(path))); }

bool dir_create(const std::string& path, bool recursive) {
  // Ancestors that are missing, nearest first. The parents of a normalized
  // path are normalized already, so one normalization serves the whole chain;
  // walking it in a loop (not by recursion) keeps deep paths off the stack.
  std::vector<std::string> missing;
  std::string parent = get_parent_path(normalize_path(path));
  while (!parent.empty() && !dir_exists(parent)) {
    if (!recursive) return false;
    missing.push_back(parent);
    parent = get_parent_path(parent);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!dir_exists(*it) && !fs::create_directory(fs::path(*it))) return false;
  }
  if (dir_exists(path)) return true;
  return fs::create_directory(fs::path(path));
}

bool file_copy(const std::string& from, const std::string& to) {
  if (simplify_path(from) == simplify_path(to)) return false;
  return copy_contents(from, to, true);
}

bool file_move(const std::string& from, const std::string& to) {
  if (simplify_path(from) == simplify_path(to)) return true;
  struct stat sf;
  if (::lstat(from.c_str(), &sf) != 0 || S_ISDIR(sf.st_mode)) return false;
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0 && st.st_dev == sf.st_dev && st.st_ino == sf.st_ino) {
    // Both names already refer to one file, where rename() would do nothing.
    // The same entry spelled differently is done; two hard links lose `from`.
    if (same_entry(from, to)) return true;
    return ::unlink(from.c_str()) == 0;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  if (!copy_contents(from, to, false)) return false;
  return ::unlink(from.c_str()) == 0;
}

bool file_del(const std::string& path) { return file_exists(path) && ::unlink(path.c_str()) == 0; }

std::FILE* file_open(const std::wstring& path, const std::wstring& mode) {
  std::string p;
  std::string m;
  wcs_to_utf8(p, path);
  wcs_to_utf8(m, mode);
  return std::fopen(p.c_str(), m.c_str());
}

std::FILE* file_open_regular(const std::string& path) {
  const int fd = open_regular(path);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) ::close(fd);
  return f;
}

std::string temp_dir() { return fs::temp_directory_path().string() + "/"; }

std::int32_t file_size(const std::string& path) {
  FileCloser f{file_open_regular(path)};
  if (f.file == nullptr) return -1;
  const long long size = measure(f.file);
  if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) return -1;
  return static_cast<std::int32_t>(size);
}

std::string read_all_text(const std::string& path) {
  std::string text;
  if (!read_measured(path, text)) return std::string();
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

std::vector<std::string> read_all_lines(const std::string& path) {
  const std::string text = read_all_text(path);
  if (text.empty()) return std::vector<std::string>();
  return split(remove(text, '\r'), '\n', 0, false);
}

bool write_all_text(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // One block of text.size() bytes: fwrite reports 0 blocks for an empty text.
  const bool written = std::fwrite(text.data(), text.size(), 1, f) == 1;
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}

std::vector<unsigned char> read_all_bytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (!read_measured(path, bytes)) return std::vector<unsigned char>();
  return bytes;
}

bool try_read_all_bytes(const std::string& path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (read_measured(path, bytes)) return true;
  std::vector<unsigned char>().swap(bytes);
  return false;
}

bool write_all_bytes(const std::string& path, const unsigned char* bytes, unsigned int count) {
  return write_bytes(path, bytes, count);
}

bool write_all_bytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  return write_bytes(path, bytes.data(), bytes.size());
}

bool dir_scan(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  try {
    for (fs::directory_iterator it{fs::path(directory)}, end; it != end; ++it) {
      names.push_back(it->path().filename().string());
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}}}  // namespace nubo::system::util
