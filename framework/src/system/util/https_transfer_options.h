#ifndef NUBO_SYSTEM_UTIL_HTTPS_TRANSFER_OPTIONS_H
#define NUBO_SYSTEM_UTIL_HTTPS_TRANSFER_OPTIONS_H

#include <cstddef>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "system/util/host_lookup.h"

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
  long maxRedirects;
  curl_off_t maxBodyBytes;
  // A transfer that moves fewer bytes a second than this, averaged over
  // lowSpeedSeconds, ends.
  long lowSpeedBytesPerSecond;
  long lowSpeedSeconds;
  curl_write_callback headWriter;
  void* headData;
  curl_write_callback bodyWriter;
  void* bodyData;
  char* errorBuffer;  // CURL_ERROR_SIZE bytes, kept for the whole transfer
};

// Sets the options of one transfer on a new easy handle:
//   - no signals, first of all;
//   - HTTPS only: https is the scheme of a URL without one, the only protocol
//     allowed and the only one a redirect may lead to; no proxy, not even one
//     named by the environment; HTTP/1.1 (never HTTP/2);
//   - with verifyPeer the peer's certificate and host name are both checked
//     (against caPath when it is not empty), without it neither is;
//   - redirects followed (at most maxRedirects), the method sent as the custom
//     request method, the header list, the body with its length when it is not
//     empty, a Content-Length above maxBodyBytes refused early, the low-speed
//     limit, both writers and the error buffer.
// The time limits and the addresses of the host come when the transfer
// starts (startHttpsTransfer). Returns the first option libcurl refused
// (CURLE_OK when it took them all).
CURLcode configureHttpsTransfer(CURL* easy, const HttpsTransferSettings& settings);

// Sets what is fixed only as a transfer starts: its time limits in
// milliseconds from now, for the whole transfer and for its connection step
// (TCP and TLS), and the addresses of its host name ("host:port:addresses",
// see httpsResolveEntry; null for a numeric host, which libcurl takes as it
// stands). Returns the first option libcurl refused.
CURLcode startHttpsTransfer(CURL* easy, long timeoutMs, long connectTimeoutMs, curl_slist* resolve);

// The entry that hands a transfer the addresses looked up for `host` and
// `port`: "host:port:" and the addresses, comma-separated, in the order found
// without repeats, IPv6 ones in brackets. libcurl then connects to those
// addresses without looking the name up itself, while the TLS server name
// and the certificate check still use the name. Empty when there is no
// address.
std::string httpsResolveEntry(const std::string& host, const std::string& port,
                              const HostEndpoints& endpoints);

// The request's header list: each line in order, then "Expect:" (an empty
// Expect header, so that libcurl never waits for a 100 (continue) answer
// before sending a body). Null when out of memory.
curl_slist* makeHttpsHeaderList(const std::vector<std::string>& headerLines);

// A new multi handle that keeps at most `maxConnects` open connections for
// reuse and whose own clean-up, like every transfer's, runs without signals:
// libcurl closes connections at curl_multi_cleanup through a handle of its
// own, which ignores SIGPIPE for the whole process for that moment unless a
// handle without signals was added to the multi handle before. Null when
// libcurl cannot make it.
CURLM* makeHttpsMulti(long maxConnects);

}}}  // namespace nubo::system::util

#endif
