#ifndef NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_MESSAGE_H
#define NUBO_ROBOT_PLATFORMS_AGENT_CORVANTA_HTTPS_MESSAGE_H

#include <map>
#include <string>
#include <vector>

namespace nubo { namespace robot_platforms { namespace detail {

// One header value: text or an integer. Setting one kind marks the value as
// that kind and keeps what the other kind held.
class HttpHeaderValue {
public:
  HttpHeaderValue();
  explicit HttpHeaderValue(std::string& text);
  explicit HttpHeaderValue(int value);

  bool isString() const;
  void setAsString(const std::string& text);
  void setAsInt(int value);
  const std::string& getAsString() const;
  int getAsInt() const;

private:
  bool isString_;
  int asInt_;
  std::string asString_;
};

// Header maps are ordered by name, byte-wise and case-sensitive.
typedef std::map<std::string, HttpHeaderValue> HttpHeaderMap;

// One REST request of the agent transport: method, the resource path that
// follows host and port in the URL, headers and body bytes.
//
// The header getters add an absent name with the default value (text "",
// integer 0) before reading it.
class CorvantaHttpsRequest {
public:
  CorvantaHttpsRequest();
  CorvantaHttpsRequest(const std::string& method, const std::string& resource);

  const std::string& getMethod() const;
  void setMethod(const std::string& method);
  const std::string& getResource() const;
  void setUrl(const std::string& resource);

  const HttpHeaderMap& getHeaders() const;
  void setHeaders(const HttpHeaderMap& headers);
  void setHeader(const std::string& name, const std::string& value);
  void setHeader(const std::string& name, int value);
  const std::string& getHeaderAsString(const std::string& name);
  int getHeaderAsInt(const std::string& name);

  const std::vector<unsigned char>& getBody() const;
  void setBody(const std::vector<unsigned char>& body);
  // Takes the bytes without copying them.
  void setBody(std::vector<unsigned char>&& body);

private:
  std::string method_;
  std::string resource_;
  HttpHeaderMap headers_;
  std::vector<unsigned char> body_;
};

// One REST response: the status line of the final response block (empty when
// the transfer produced no response), the header map and the body bytes.
class CorvantaHttpsResponse {
public:
  CorvantaHttpsResponse();

  const std::string& getStatus() const;
  void setStatus(const std::string& status);
  const HttpHeaderMap& getHeaders() const;
  void setHeaders(const HttpHeaderMap& headers);
  const std::vector<unsigned char>& getBody() const;
  void setBody(const std::vector<unsigned char>& body);
  // Takes the bytes without copying them.
  void setBody(std::vector<unsigned char>&& body);

private:
  std::string status_;
  HttpHeaderMap headers_;
  std::vector<unsigned char> body_;
};

}}}  // namespace nubo::robot_platforms::detail

#endif
