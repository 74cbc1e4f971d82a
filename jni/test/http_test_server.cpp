/*
 * Reads one HTTP request per accepted connection, records it and writes back what the current
 * responder returns. The accepted event leads to serve_, which lets parse fill the request through
 * readMore, then calls the responder and drops the connection. The responder and the recorded
 * requests are shared with the test's threads under mutex_.
 */
#include "http_test_server.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>
#include <cstring>

namespace nubo { namespace testing {

namespace {

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Reads more bytes into `input`; false at the end of the stream, on an error
// or when nothing came for 10 s.
bool readMore(int fd, std::string& input) {
  pollfd entry = {fd, POLLIN, 0};
  // The 10 s limit holds for each read, not for the whole request.
  if (::poll(&entry, 1, 10000) <= 0) return false;
  char buffer[65536];
  const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  input.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool parse(int fd, HttpTestServer::Request& request) {
  std::string input;
  std::size_t headEnd;
  while ((headEnd = input.find("\r\n\r\n")) == std::string::npos) {
    if (!readMore(fd, input)) return false;
  }
  const std::string head = input.substr(0, headEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t space = requestLine.find(' ');
  const std::size_t secondSpace = requestLine.find(' ', space + 1);
  request.method = requestLine.substr(0, space);
  // For "GET /log HTTP/1.1" the spaces are at 3 and 8, so four characters from index 4 give
  // "/log".
  request.target = requestLine.substr(space + 1, secondSpace - space - 1);
  // The head excludes its final CRLF, so the last header line finds no further one and ends the
  // loop.
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line =
        head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value[0] == ' ') value.erase(0, 1);
    request.headers[lower(line.substr(0, colon))] = value;
  }
  // The count check keeps operator[] from adding an empty entry to the recorded headers.
  const std::size_t length =
      request.headers.count("content-length")
          ? std::strtoul(request.headers["content-length"].c_str(), nullptr, 10)
          : 0;
  request.body = input.substr(headEnd + 4);
  while (request.body.size() < length) {
    if (!readMore(fd, request.body)) return false;
  }
  // Cuts off bytes past the declared length; without a Content-Length the body becomes empty.
  request.body.resize(length);
  return true;
}

}  // namespace

HttpTestServer::HttpTestServer(const std::string& address)
    : server_(address, 0), responder_([](const Request&) { return Response(); }) {
  // Started only here, once the mutex, responder and request list that serve_ uses exist.
  LoopbackServer::Events events;
  events.accepted = [this](const LoopbackServer::ConnectionPtr& connection) { serve_(connection); };
  server_.start(events, LoopbackServer::HandOff);
}

// server_ is declared first and so destroyed last; stopping it here comes before the members
// serve_ uses are gone.
HttpTestServer::~HttpTestServer() { server_.stop(); }

void HttpTestServer::respond(const Responder& responder) {
  std::lock_guard<std::mutex> guard(mutex_);
  responder_ = responder;
}

std::string HttpTestServer::base() const {
  return "http://" + server_.host() + ":" + std::to_string(server_.port());
}

const std::string& HttpTestServer::host() const { return server_.host(); }

unsigned HttpTestServer::port() const { return server_.port(); }

std::vector<HttpTestServer::Request> HttpTestServer::requests() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return requests_;
}

void HttpTestServer::serve_(const LoopbackServer::ConnectionPtr& connection) {
  Request request;
  if (parse(connection->fd(), request)) {
    Responder responder;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // Recorded before the answer is sent, so a client holding its answer finds its request in
      // requests().
      requests_.push_back(request);
      responder = responder_;
    }
    // Runs on a copy outside the lock, so a responder can call respond() or requests() without
    // deadlocking.
    const Response response = responder(request);
    std::string text =
        "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const std::string& line : response.headers) text += line + "\r\n";
    text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    text += "Connection: close\r\n\r\n";
    text += response.body;
    connection->sendAll(text.data(), text.size(), [] { return false; });
  }
  server_.drop(connection);
}

}}  // namespace nubo::testing
