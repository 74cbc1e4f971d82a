/*
 * Cuts, joins and normalizes path text by scanning characters. normalize_path is the base of
 * path_split and of the two-path path_concat, while simplify_path splits, filters the parts and
 * joins them again. The get_ functions look for '/' only, so a path with backslashes has to go
 * through normalize_path first.
 */
#include "system/util/path_utils.h"

#include <utility>

#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace util {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string normalize_path(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  bool pending = false;  // a separator run seen but not written yet
  for (char c : path) {
    if (is_separator(c)) {
      pending = true;
      continue;
    }
    // Writing the separator late is what drops a trailing one: "a//b/" gives "a/b".
    if (pending) {
      out.push_back('/');
      pending = false;
    }
    out.push_back(c);
  }
  return out;
}

std::string get_parent_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash);
}

std::string get_filename(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;
  return path.substr(slash + 1);
}

std::string get_extension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::string();
  const std::size_t slash = path.rfind('/');
  // In "a.b/c" the last dot (1) lies before the last slash (3), so it belongs to a directory name.
  if (slash != std::string::npos && dot < slash) return std::string();
  return path.substr(dot + 1);
}

std::vector<std::string> path_split(const std::string& path) {
  return split(normalize_path(path), '/', 0, false);
}

// An empty `first` still contributes the separator, so "" and "a" give "/a".
std::string path_concat(const std::string& first, const std::string& second) {
  std::string joined;
  joined.reserve(first.size() + 1 + second.size());
  joined += first;
  joined.push_back('/');
  joined += second;
  return normalize_path(joined);
}

std::string path_concat(const std::vector<std::string>& parts) { return join(parts, '/'); }

std::string simplify_path(const std::string& path) {
  std::vector<std::string> kept;
  for (std::string& part : path_split(path)) {
    if (part == ".") continue;
    // For "a/../../b" the first ".." removes "a", the second finds nothing to remove and stays,
    // giving "../b".
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  return path_concat(kept);
}

}}}  // namespace nubo::system::util
