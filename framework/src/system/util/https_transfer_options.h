#ifndef NUBO_SYSTEM_UTIL_HTTPS_TRANSFER_OPTIONS_H
#define NUBO_SYSTEM_UTIL_HTTPS_TRANSFER_OPTIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include <curl/curl.h>

namespace nubo { namespace system { namespace util {

// What one transfer of the HTTPS engine is made of. The pointers must stay
// valid while the options are set; libcurl copies the texts and the body.
struct HttpsTransferSettings {
  bool verifyPeer;
  const std::string* caPath;  // empty: libcurl's own certificate store
  const std::string* method;
  const std::string* url;
  curl_slist* headerList;  // kept by the caller for the whole transfer
  const std::vector<unsigned char>* body;
  long timeoutSeconds;
  long maxRedirects;
  curl_off_t maxBodyBytes;
  curl_write_callback headWriter;
  void* headData;
  curl_write_callback bodyWriter;
  void* bodyData;
  char* errorBuffer;  // CURL_ERROR_SIZE bytes, kept for the whole transfer
};

// Sets the options of one transfer on a new easy handle:
//   - HTTPS only: https is the scheme of a URL without one, the only protocol
//     allowed and the only one a redirect may lead to; no proxy, not even one
//     named by the environment; HTTP/1.1 (never HTTP/2);
//   - with verifyPeer the peer's certificate and host name are both checked
//     (against caPath when it is not empty), without it neither is;
//   - redirects followed (at most maxRedirects), the method sent as the custom
//     request method, the header list, the body with its length when it is not
//     empty, the time limit of the whole transfer, a Content-Length above
//     maxBodyBytes refused early, both writers and the error buffer; no
//     signals.
// Returns the first option libcurl refused (CURLE_OK when it took them all).
CURLcode configureHttpsTransfer(CURL* easy, const HttpsTransferSettings& settings);

// The request's header list: each line in order, then "Expect:" (an empty
// Expect header, so that libcurl never waits for a 100 (continue) answer
// before sending a body). Null when out of memory.
curl_slist* makeHttpsHeaderList(const std::vector<std::string>& headerLines);

}}}  // namespace nubo::system::util

#endif
