#ifndef NUBO_SYSTEM_HTTP_URL_ORIGIN_H
#define NUBO_SYSTEM_HTTP_URL_ORIGIN_H

#include <string>

// Where a URL leads, as the HTTP library reads URLs: for the rules on which
// redirects a transfer may follow.
namespace nubo { namespace system { namespace http {

// How a URL without a scheme is read.
enum class MissingScheme {
  Refused,  // the URL does not parse
  Guessed,  // guessed from the host as libcurl does (http for a plain host)
  Https,    // https
};

// The scheme and host of a URL, both in lower case, and its port: the one it
// names, else the scheme's default (empty when the scheme has none).
struct UrlOrigin {
  std::string scheme;
  std::string host;
  std::string port;

  bool operator==(const UrlOrigin& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }
  bool operator!=(const UrlOrigin& other) const { return !(*this == other); }
};

// The origin of `url`; false when it does not parse.
bool urlOrigin(const std::string& url, MissingScheme missing, UrlOrigin& origin);

// The absolute URL that a redirect to `location` (absolute, or relative to
// `base`) leads to from the absolute URL `base`; false when either does not
// parse.
bool redirectTarget(const std::string& base, const std::string& location, std::string& target);

}}}  // namespace nubo::system::http

#endif
