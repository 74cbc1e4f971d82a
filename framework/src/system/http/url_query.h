#ifndef NUBO_SYSTEM_HTTP_URL_QUERY_H
#define NUBO_SYSTEM_HTTP_URL_QUERY_H

#include <cstdint>
#include <map>
#include <string>

// URL query and form body text: name=value pairs joined by '&', with
// percent-encoding of bytes. Everything works byte by byte, so a multi-byte
// character is escaped as its separate bytes.
namespace nubo { namespace system { namespace http {

// A-Z, a-z, 0-9, '-', '.' and '_' stay; every other byte becomes "%XX"
// (upper-case hexadecimal).
std::string escape(const std::string& text);

// '+' becomes a space, then every '%' is removed: when two hexadecimal digits
// follow it they become the byte they give; when two other bytes follow it
// they are removed with it.
std::string unescape(const std::string& text);

// escape(name) "=" escape(value) for each entry in map order, joined by '&'.
std::string generateQuery(const std::map<std::string, std::string>& query);

// The name=value pairs of the text as they stand; a part without '=', or
// whose only '=' ends it, is skipped, and a later name replaces an earlier one.
std::map<std::string, std::string> parseQuery(const std::string& text);
// As parseQuery, with names and values decoded by unescape.
std::map<std::string, std::string> parseAndUnescapQuery(const std::string& text);

struct Uri {
  Uri();
  ~Uri();

  // Returns a default Uri whatever the text: nothing in the library parses
  // URIs.
  static Uri parse(const std::string& text);

  std::string scheme;
  std::string host;
  std::int32_t port;
  std::string path;
  std::string query;
};

}}}  // namespace nubo::system::http

#endif
