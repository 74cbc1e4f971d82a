#include "system/http/url_query.h"

#include <vector>

#include "system/util/string_utils.h"

namespace nubo { namespace system { namespace http {

namespace {

bool is_unreserved(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
         b == '.' || b == '_';
}

template <typename Decode>
std::map<std::string, std::string> parse_pairs(const std::string& text, Decode decode) {
  std::map<std::string, std::string> query;
  for (const std::string& part : util::split(text, '&', 0, false)) {
    std::vector<std::string> pair = util::split(part, '=', 2, false);
    if (pair.size() != 2) continue;
    query[decode(pair[0])] = decode(pair[1]);
  }
  return query;
}

}  // namespace

std::string escape(const std::string& text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (is_unreserved(b)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kDigits[b / 16]);
      out.push_back(kDigits[b % 16]);
    }
  }
  return out;
}

std::string unescape(const std::string& text) {
  // Pluses become spaces first, so an encoded plus ("%2B") stays a plus.
  std::vector<std::string> parts = util::split(util::replace(text, '+', ' '), '%', 0, false);
  for (std::size_t i = 1; i < parts.size(); ++i) {
    std::string& part = parts[i];
    if (part.size() < 2) continue;
    part.replace(0, 2, util::hexStringToString(part.substr(0, 2)));
  }
  return util::join(parts);
}

std::string generateQuery(const std::map<std::string, std::string>& query) {
  std::string out;
  for (const auto& entry : query) {
    if (!out.empty()) out.push_back('&');
    out += escape(entry.first);
    out.push_back('=');
    out += escape(entry.second);
  }
  return out;
}

std::map<std::string, std::string> parseQuery(const std::string& text) {
  return parse_pairs(text, [](const std::string& s) { return s; });
}

std::map<std::string, std::string> parseAndUnescapQuery(const std::string& text) {
  return parse_pairs(text, [](const std::string& s) { return unescape(s); });
}

Uri::Uri() : scheme("http"), port(80) {}

Uri::~Uri() = default;

Uri Uri::parse(const std::string& /*text*/) { return Uri(); }

}}}  // namespace nubo::system::http
