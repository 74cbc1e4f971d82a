#include "nubo/robot_platforms/agent/corvanta_https_message.h"

#include <utility>

namespace nubo { namespace robot_platforms { namespace detail {

HttpHeaderValue::HttpHeaderValue() : isString_(true), asInt_(0) {}

HttpHeaderValue::HttpHeaderValue(std::string& text) : isString_(true), asInt_(0), asString_(text) {}

HttpHeaderValue::HttpHeaderValue(int value) : isString_(false), asInt_(value) {}

bool HttpHeaderValue::isString() const { return isString_; }

void HttpHeaderValue::setAsString(const std::string& text) {
  asString_ = text;
  isString_ = true;
}

void HttpHeaderValue::setAsInt(int value) {
  asInt_ = value;
  isString_ = false;
}

const std::string& HttpHeaderValue::getAsString() const { return asString_; }

int HttpHeaderValue::getAsInt() const { return asInt_; }

CorvantaHttpsRequest::CorvantaHttpsRequest() {}

CorvantaHttpsRequest::CorvantaHttpsRequest(const std::string& method, const std::string& resource)
    : method_(method), resource_(resource) {}

const std::string& CorvantaHttpsRequest::getMethod() const { return method_; }

void CorvantaHttpsRequest::setMethod(const std::string& method) { method_ = method; }

const std::string& CorvantaHttpsRequest::getResource() const { return resource_; }

void CorvantaHttpsRequest::setUrl(const std::string& resource) { resource_ = resource; }

const HttpHeaderMap& CorvantaHttpsRequest::getHeaders() const { return headers_; }

void CorvantaHttpsRequest::setHeaders(const HttpHeaderMap& headers) { headers_ = headers; }

void CorvantaHttpsRequest::setHeader(const std::string& name, const std::string& value) {
  headers_[name].setAsString(value);
}

void CorvantaHttpsRequest::setHeader(const std::string& name, int value) {
  headers_[name].setAsInt(value);
}

const std::string& CorvantaHttpsRequest::getHeaderAsString(const std::string& name) {
  return headers_[name].getAsString();
}

int CorvantaHttpsRequest::getHeaderAsInt(const std::string& name) {
  return headers_[name].getAsInt();
}

const std::vector<unsigned char>& CorvantaHttpsRequest::getBody() const { return body_; }

void CorvantaHttpsRequest::setBody(const std::vector<unsigned char>& body) { body_ = body; }

void CorvantaHttpsRequest::setBody(std::vector<unsigned char>&& body) { body_ = std::move(body); }

CorvantaHttpsResponse::CorvantaHttpsResponse() {}

const std::string& CorvantaHttpsResponse::getStatus() const { return status_; }

void CorvantaHttpsResponse::setStatus(const std::string& status) { status_ = status; }

const HttpHeaderMap& CorvantaHttpsResponse::getHeaders() const { return headers_; }

void CorvantaHttpsResponse::setHeaders(const HttpHeaderMap& headers) { headers_ = headers; }

const std::vector<unsigned char>& CorvantaHttpsResponse::getBody() const { return body_; }

void CorvantaHttpsResponse::setBody(const std::vector<unsigned char>& body) { body_ = body; }

void CorvantaHttpsResponse::setBody(std::vector<unsigned char>&& body) { body_ = std::move(body); }

}}}  // namespace nubo::robot_platforms::detail
