#ifndef NUBO_SYSTEM_UTIL_PATH_UTILS_H
#define NUBO_SYSTEM_UTIL_PATH_UTILS_H

#include <string>
#include <vector>

// Pure text operations on paths; nothing here touches the file system. Paths
// use '/' as the separator; normalize_path and the functions built on it
// (path_split, path_concat of two paths, simplify_path) also accept '\\'.
namespace nubo { namespace system { namespace util {

// Every run of '/' and '\\' becomes one '/', written only when a character
// other than a separator follows: a leading separator stays, a trailing one
// goes, and a path of separators only becomes the empty text.
std::string normalize_path(const std::string& path);

// The text before the last '/'; empty when there is none (also for "/a").
std::string get_parent_path(const std::string& path);
// The text after the last '/'; the whole path when there is none.
std::string get_filename(const std::string& path);
// The text after the last '.', without the dot; empty when there is no '.'
// or the last '.' comes before the last '/'.
std::string get_extension(const std::string& path);

// The normalized path split at '/' (no limit, no merging); an absolute path
// gives an empty first part.
std::vector<std::string> path_split(const std::string& path);
// normalize_path of first + "/" + second.
std::string path_concat(const std::string& first, const std::string& second);
// The parts joined with '/', not normalized.
std::string path_concat(const std::vector<std::string>& parts);

// Drops "." parts and lets ".." remove the part before it (a ".." at the
// start, or after another "..", is kept). The empty first part of an
// absolute path is an ordinary part here: "/.." simplifies to the empty text.
std::string simplify_path(const std::string& path);

}}}  // namespace nubo::system::util

#endif
