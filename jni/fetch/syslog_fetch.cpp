#include "fetch/syslog_fetch.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <boost/optional.hpp>
#include <curl/curl.h>

#include "system/http/url_origin.h"
#include "system/http/url_query.h"
#include "system/util/https_client/https_init.h"

namespace nubo { namespace jni { namespace internal {

const char* const kSysLogsAccessField = "sesame";
const char* const kSysLogsAccessEnvironment = "NBSDK_SYSLOG_ACCESS";

namespace {

const char* const kFetchPath = "/service/system/logs/fetch";
const long kMaxRedirects = 5;

std::mutex g_accessLock;
boost::optional<std::string> g_accessValue;  // g_accessLock

// The configured access value: the setter's, else the environment's (read
// now, so a value set after start-up is seen); false when there is none.
bool configuredAccessValue(std::string& value) {
  {
    std::lock_guard<std::mutex> guard(g_accessLock);
    if (g_accessValue) {
      value = *g_accessValue;
      return true;
    }
  }
  const char* fromEnvironment = std::getenv(kSysLogsAccessEnvironment);
  if (fromEnvironment == nullptr || *fromEnvironment == '\0') return false;
  value = fromEnvironment;
  return true;
}

struct BodySink {
  std::vector<unsigned char>* body;
  bool tooLarge;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* userdata) {
  BodySink* sink = static_cast<BodySink*>(userdata);
  const std::size_t bytes = size * count;
  if (bytes == 0) return 0;
  if (bytes > kSysLogsMaxBodyBytes - sink->body->size()) {
    sink->tooLarge = true;
    return 0;  // ends the transfer
  }
  sink->body->insert(sink->body->end(), reinterpret_cast<const unsigned char*>(data),
                     reinterpret_cast<const unsigned char*>(data) + bytes);
  return bytes;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
bool webScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

void setSysLogsAccessValue(const std::string& value) {
  std::lock_guard<std::mutex> guard(g_accessLock);
  g_accessValue = value;
}

void clearSysLogsAccessValue() {
  std::lock_guard<std::mutex> guard(g_accessLock);
  g_accessValue.reset();
}

bool sysLogsRedirectAllowed(const std::string& from, const std::string& to) {
  nubo::system::http::UrlOrigin source;
  nubo::system::http::UrlOrigin target;
  if (!nubo::system::http::urlOrigin(from, nubo::system::http::MissingScheme::Guessed, source) ||
      !nubo::system::http::urlOrigin(to, nubo::system::http::MissingScheme::Refused, target)) {
    return false;
  }
  // Same host, web protocols only, and never from https down to plain http.
  return webScheme(target.scheme) && target.host == source.host &&
         !(source.scheme == "https" && target.scheme != "https");
}

int fetchSysLogs(const SysLogsFetchArg& arg, SysLogsFetchResult& result) {
  std::map<std::string, std::string> fields = arg.reqParams;
  std::string url = arg.deviceHost + kFetchPath;
  const std::int32_t timeoutMs = arg.timeoutMS > 0 ? arg.timeoutMS : kSysLogsDefaultTimeoutMs;
  result = SysLogsFetchResult();

  std::string access;
  if (!configuredAccessValue(access)) {
    result.errMsg = std::string("no access value is configured for the system-log fetch (set ") +
                    kSysLogsAccessEnvironment + ").";
    return -1;
  }
  fields[kSysLogsAccessField] = access;

  nubo::system::http::UrlOrigin origin;
  if (!nubo::system::http::urlOrigin(url, nubo::system::http::MissingScheme::Guessed, origin) ||
      !webScheme(origin.scheme)) {
    result.errMsg = "the device host must be an http or https address.";
    return CURLE_UNSUPPORTED_PROTOCOL;
  }

  nubo::system::util::HttpsInit::init();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) {
    result.errMsg = "failed to create object for request.";
    return -1;
  }
  CURL* handle = easy.get();
  // No signals, set first: no later step of this handle, its clean-up
  // included, may touch the process's SIGPIPE disposition.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  const std::string form = nubo::system::http::generateQuery(fields);
  BodySink sink = {&result.resBody, false};

  // Redirects are followed here, one by one, so that each target is checked
  // before the form (which carries the access value) is sent to it.
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Only to the robot itself: no proxy, not even one named by the environment.
  curl_easy_setopt(handle, CURLOPT_PROXY, "");
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
  curl_easy_setopt(handle, CURLOPT_TCP_KEEPALIVE, 0L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, form.c_str());

  const std::chrono::steady_clock::time_point deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (long redirects = 0;; ++redirects) {
    const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now())
                               .count();
    if (left <= 0) {
      result.resBody.clear();
      result.errMsg = curl_easy_strerror(CURLE_OPERATION_TIMEDOUT);
      return CURLE_OPERATION_TIMEDOUT;
    }
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    result.resBody.clear();
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
      result.resCode = -1;
      result.errMsg =
          sink.tooLarge ? "the reply body is larger than 64 MiB." : curl_easy_strerror(code);
      return code;
    }
    long status = -1;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location);
    if (!isRedirect(status) || location == nullptr) {
      result.resCode = static_cast<std::int32_t>(status);
      return CURLE_OK;
    }
    const std::string next = location;
    if (!sysLogsRedirectAllowed(url, next)) {
      // The answer stands as it came; the form goes nowhere else.
      result.resCode = static_cast<std::int32_t>(status);
      result.errMsg = "a redirect to another host or protocol was not followed.";
      return CURLE_OK;
    }
    if (redirects == kMaxRedirects) {
      result.resBody.clear();
      result.errMsg = curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS);
      return CURLE_TOO_MANY_REDIRECTS;
    }
    url = next;
  }
}

}}}  // namespace nubo::jni::internal
