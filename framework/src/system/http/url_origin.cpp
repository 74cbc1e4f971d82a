#include "system/http/url_origin.h"

#include <memory>

#include <curl/curl.h>

namespace nubo { namespace system { namespace http {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
typedef std::unique_ptr<CURLU, UrlDeleter> UrlHandle;

std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// One part of a parsed URL; false when it has none.
bool part(CURLU* url, CURLUPart which, unsigned int flags, std::string& text) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, flags) != CURLUE_OK) return false;
  text = value;
  curl_free(value);
  return true;
}

unsigned int parseFlags(MissingScheme missing) {
  switch (missing) {
    case MissingScheme::Guessed:
      return CURLU_GUESS_SCHEME;
    case MissingScheme::Https:
      return CURLU_DEFAULT_SCHEME;
    case MissingScheme::Refused:
      break;
  }
  return 0;
}

}  // namespace

bool urlOrigin(const std::string& url, MissingScheme missing, UrlOrigin& origin) {
  UrlHandle handle(curl_url());
  if (!handle ||
      curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), parseFlags(missing)) != CURLUE_OK) {
    return false;
  }
  UrlOrigin parsed;
  if (!part(handle.get(), CURLUPART_SCHEME, 0, parsed.scheme) ||
      !part(handle.get(), CURLUPART_HOST, 0, parsed.host)) {
    return false;
  }
  part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, parsed.port);
  parsed.scheme = lowerCase(parsed.scheme);
  parsed.host = lowerCase(parsed.host);
  origin = parsed;
  return true;
}

bool redirectTarget(const std::string& base, const std::string& location, std::string& target) {
  UrlHandle handle(curl_url());
  // With a URL in the handle, a second one is read relative to it, as a
  // redirect is.
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(handle.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  return part(handle.get(), CURLUPART_URL, 0, target);
}

}}}  // namespace nubo::system::http
