#include "system/util/https_transfer_options.h"

namespace nubo { namespace system { namespace util {

namespace {

// Sets one option; an earlier refusal stops the rest.
template <typename Value>
void set(CURLcode& result, CURL* easy, CURLoption option, Value value) {
  if (result == CURLE_OK) result = curl_easy_setopt(easy, option, value);
}

}  // namespace

CURLcode configureHttpsTransfer(CURL* easy, const HttpsTransferSettings& settings) {
  CURLcode result = CURLE_OK;
  set(result, easy, CURLOPT_NOSIGNAL, 1L);
  set(result, easy, CURLOPT_ERRORBUFFER, settings.errorBuffer);
  set(result, easy, CURLOPT_SSL_VERIFYPEER, settings.verifyPeer ? 1L : 0L);
  set(result, easy, CURLOPT_SSL_VERIFYHOST, settings.verifyPeer ? 2L : 0L);
  if (settings.verifyPeer && !settings.caPath->empty()) {
    set(result, easy, CURLOPT_CAINFO, settings.caPath->c_str());
  }
  set(result, easy, CURLOPT_DEFAULT_PROTOCOL, "https");
  set(result, easy, CURLOPT_PROTOCOLS_STR, "https");
  set(result, easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  set(result, easy, CURLOPT_PROXY, "");
  set(result, easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  set(result, easy, CURLOPT_FOLLOWLOCATION, 1L);
  set(result, easy, CURLOPT_MAXREDIRS, settings.maxRedirects);
  set(result, easy, CURLOPT_CUSTOMREQUEST, settings.method->c_str());
  set(result, easy, CURLOPT_URL, settings.url->c_str());
  set(result, easy, CURLOPT_HTTPHEADER, settings.headerList);
  const std::vector<unsigned char>& body = *settings.body;
  if (!body.empty()) {
    set(result, easy, CURLOPT_POST, 1L);
    // The size first: COPYPOSTFIELDS copies that many bytes.
    set(result, easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(result, easy, CURLOPT_COPYPOSTFIELDS, reinterpret_cast<const char*>(body.data()));
  }
  set(result, easy, CURLOPT_MAXFILESIZE_LARGE, settings.maxBodyBytes);
  set(result, easy, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytesPerSecond);
  set(result, easy, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSeconds);
  set(result, easy, CURLOPT_HEADERFUNCTION, settings.headWriter);
  set(result, easy, CURLOPT_HEADERDATA, settings.headData);
  set(result, easy, CURLOPT_WRITEFUNCTION, settings.bodyWriter);
  set(result, easy, CURLOPT_WRITEDATA, settings.bodyData);
  return result;
}

CURLcode startHttpsTransfer(CURL* easy, long timeoutMs, long connectTimeoutMs,
                            curl_slist* resolve) {
  CURLcode result = CURLE_OK;
  set(result, easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  set(result, easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
  if (resolve != nullptr) set(result, easy, CURLOPT_RESOLVE, resolve);
  return result;
}

std::string httpsResolveEntry(const std::string& host, const std::string& port,
                              const HostEndpoints& endpoints) {
  std::vector<std::string> addresses;
  for (HostEndpoints::const_iterator it = endpoints.begin(); it != endpoints.end(); ++it) {
    const boost::asio::ip::address address = it->endpoint().address();
    const std::string text =
        address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    bool seen = false;
    for (std::size_t i = 0; i < addresses.size() && !seen; ++i) seen = addresses[i] == text;
    if (!seen) addresses.push_back(text);
  }
  if (addresses.empty()) return std::string();
  std::string entry = host + ":" + port + ":";
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (i > 0) entry += ',';
    entry += addresses[i];
  }
  return entry;
}

curl_slist* makeHttpsHeaderList(const std::vector<std::string>& headerLines) {
  curl_slist* list = nullptr;
  for (std::size_t i = 0; i <= headerLines.size(); ++i) {
    const char* line = i < headerLines.size() ? headerLines[i].c_str() : "Expect:";
    curl_slist* longer = curl_slist_append(list, line);
    if (longer == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = longer;
  }
  return list;
}

CURLM* makeHttpsMulti(long maxConnects) {
  CURL* quiet = curl_easy_init();
  if (quiet == nullptr) return nullptr;
  curl_easy_setopt(quiet, CURLOPT_NOSIGNAL, 1L);
  CURLM* multi = curl_multi_init();
  if (multi != nullptr) {
    // The multi handle's own closing handle takes the setting of a handle
    // added to it.
    if (curl_multi_add_handle(multi, quiet) == CURLM_OK) {
      curl_multi_remove_handle(multi, quiet);
    } else {
      curl_multi_cleanup(multi);
      multi = nullptr;
    }
  }
  curl_easy_cleanup(quiet);
  if (multi == nullptr) return nullptr;
  // libcurl otherwise sizes its cache of open connections by the transfers
  // in progress at the moment, and closes the connections of a burst of
  // parallel requests as soon as fewer remain, to open (and handshake) them
  // again on the next burst.
  curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, maxConnects);
  return multi;
}

}}}  // namespace nubo::system::util
