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
  set(result, easy, CURLOPT_NOSIGNAL, 1L);
  set(result, easy, CURLOPT_HTTPHEADER, settings.headerList);
  const std::vector<unsigned char>& body = *settings.body;
  if (!body.empty()) {
    set(result, easy, CURLOPT_POST, 1L);
    // The size first: COPYPOSTFIELDS copies that many bytes.
    set(result, easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(result, easy, CURLOPT_COPYPOSTFIELDS, reinterpret_cast<const char*>(body.data()));
  }
  set(result, easy, CURLOPT_TIMEOUT, settings.timeoutSeconds);
  set(result, easy, CURLOPT_MAXFILESIZE_LARGE, settings.maxBodyBytes);
  set(result, easy, CURLOPT_HEADERFUNCTION, settings.headWriter);
  set(result, easy, CURLOPT_HEADERDATA, settings.headData);
  set(result, easy, CURLOPT_WRITEFUNCTION, settings.bodyWriter);
  set(result, easy, CURLOPT_WRITEDATA, settings.bodyData);
  return result;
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

}}}  // namespace nubo::system::util
