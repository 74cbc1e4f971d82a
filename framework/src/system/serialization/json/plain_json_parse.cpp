#include "system/serialization/json/plain_json_parse.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pass over the text; every member returns false as soon as the text
// leaves the plain form, and the caller hands the text to the reader.
class PlainParser {
public:
  PlainParser(const char* begin, const char* end) : at_(begin), end_(end) {}

  bool document(Json::Value& root) {
    skipBlanks();
    if (!value(root, 0)) return false;
    skipBlanks();
    return at_ == end_;
  }

private:
  void skipBlanks() {
    while (at_ != end_ && isBlank(*at_)) ++at_;
  }

  bool value(Json::Value& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"':
        return stringValue(out);
      case 't':
        return literal("true", Json::Value(true), out);
      case 'f':
        return literal("false", Json::Value(false), out);
      case 'n':
        return literal("null", Json::Value(), out);
      default:
        return number(out);
    }
  }

  bool literal(const char* word, Json::Value&& meaning, Json::Value& out) {
    const char* p = at_;
    for (; *word != '\0'; ++word, ++p) {
      if (p == end_ || *p != *word) return false;
    }
    at_ = p;
    out = std::move(meaning);
    return true;
  }

  bool object(Json::Value& out, int depth) {
    if (depth > kPlainJsonDepth) return false;
    ++at_;  // '{'
    out = Json::Value(Json::objectValue);
    skipBlanks();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      return true;
    }
    std::string escapedName;
    for (;;) {
      if (at_ == end_ || *at_ != '"') return false;
      const char* nameBegin = nullptr;
      const char* nameEnd = nullptr;
      if (!string(nameBegin, nameEnd, escapedName)) return false;
      skipBlanks();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      skipBlanks();
      // A repeated name is read again into the same member, whose earlier
      // value the new one replaces, as the reader does.
      Json::Value* member = out.demand(nameBegin, nameEnd);
      if (!value(*member, depth)) return false;
      bool closed = false;
      if (!separator('}', closed)) return false;
      if (closed) return true;
    }
  }

  bool array(Json::Value& out, int depth) {
    if (depth > kPlainJsonDepth) return false;
    ++at_;  // '['
    out = Json::Value(Json::arrayValue);
    skipBlanks();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      Json::Value& element = out.append(Json::Value());
      if (!value(element, depth)) return false;
      bool closed = false;
      if (!separator(']', closed)) return false;
      if (closed) return true;
    }
  }

  // What follows a member or an element: the container's `closer` (taken,
  // `closed` set) or a comma (taken with the blanks after it).
  bool separator(char closer, bool& closed) {
    skipBlanks();
    if (at_ == end_) return false;
    closed = *at_ == closer;
    if (!closed && *at_ != ',') return false;
    ++at_;
    if (!closed) skipBlanks();
    return true;
  }

  bool stringValue(Json::Value& out) {
    const char* textBegin = nullptr;
    const char* textEnd = nullptr;
    std::string escaped;
    if (!string(textBegin, textEnd, escaped)) return false;
    out = Json::Value(textBegin, textEnd);
    return true;
  }

  // Reads the string at the quote under at_: [textBegin, textEnd) is its
  // text, in the input itself when it holds no escape, otherwise in
  // `escaped`, decoded.
  bool string(const char*& textBegin, const char*& textEnd, std::string& escaped) {
    const char* p = ++at_;
    while (p != end_ && *p != '"' && *p != '\\') ++p;
    if (p == end_) return false;
    if (*p == '"') {
      textBegin = at_;
      textEnd = p;
      at_ = p + 1;
      return true;
    }
    escaped.assign(at_, p);
    for (;;) {
      // p is at a backslash or at the closing quote.
      if (*p == '"') break;
      if (++p == end_) return false;
      switch (*p++) {
        case '"': escaped += '"'; break;
        case '\\': escaped += '\\'; break;
        case '/': escaped += '/'; break;
        case 'b': escaped += '\b'; break;
        case 'f': escaped += '\f'; break;
        case 'n': escaped += '\n'; break;
        case 'r': escaped += '\r'; break;
        case 't': escaped += '\t'; break;
        case 'u': {
          if (end_ - p < 4) return false;
          unsigned int code = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(p[i]);
            if (digit < 0) return false;
            code = code * 16 + static_cast<unsigned int>(digit);
          }
          p += 4;
          // A surrogate pairs with the next escape, or is refused, by the
          // reader's own rules.
          if (code >= 0xD800 && code <= 0xDFFF) return false;
          appendUtf8(code, escaped);
          break;
        }
        default:
          return false;
      }
      const char* run = p;
      while (p != end_ && *p != '"' && *p != '\\') ++p;
      if (p == end_) return false;
      escaped.append(run, p);
    }
    textBegin = escaped.data();
    textEnd = escaped.data() + escaped.size();
    at_ = p + 1;
    return true;
  }

  static void appendUtf8(unsigned int code, std::string& out) {
    if (code <= 0x7F) {
      out += static_cast<char>(code);
    } else if (code <= 0x7FF) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool number(Json::Value& out) {
    const char* const first = at_;
    const char* p = at_;
    const bool negative = p != end_ && *p == '-';
    if (negative) ++p;
    if (p == end_ || !isDigit(*p)) return false;
    if (*p == '0') {
      ++p;
      if (p != end_ && isDigit(*p)) return false;  // a leading zero: the reader's form
    } else {
      while (p != end_ && isDigit(*p)) ++p;
    }
    const char* const integralEnd = p;
    bool integral = true;
    if (p != end_ && *p == '.') {
      ++p;
      if (p == end_ || !isDigit(*p)) return false;
      while (p != end_ && isDigit(*p)) ++p;
      integral = false;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p != end_ && (*p == '+' || *p == '-')) ++p;
      if (p == end_ || !isDigit(*p)) return false;
      while (p != end_ && isDigit(*p)) ++p;
      integral = false;
    }
    at_ = p;
    if (integral && integer(first + (negative ? 1 : 0), integralEnd, negative, out)) return true;
    double real = 0;
    const std::from_chars_result read = std::from_chars(first, p, real);
    if (read.ec != std::errc() || read.ptr != p) return false;
    out = Json::Value(real);
    return true;
  }

  // The reader's integers: a negative one is an Int64, a positive one an
  // Int64 up to INT32_MAX and a UInt64 above; false when the magnitude does
  // not fit (the reader reads such a number as a double).
  static bool integer(const char* digits, const char* end, bool negative, Json::Value& out) {
    const std::uint64_t most =
        negative ? static_cast<std::uint64_t>(INT64_MAX) + 1 : UINT64_MAX;
    std::uint64_t magnitude = 0;
    for (const char* p = digits; p != end; ++p) {
      const unsigned int digit = static_cast<unsigned int>(*p - '0');
      if (magnitude > (most - digit) / 10) return false;
      magnitude = magnitude * 10 + digit;
    }
    if (negative) {
      out = magnitude == most ? Json::Value(static_cast<Json::Int64>(INT64_MIN))
                              : Json::Value(-static_cast<Json::Int64>(magnitude));
    } else if (magnitude <= static_cast<std::uint64_t>(INT32_MAX)) {
      out = Json::Value(static_cast<Json::Int64>(magnitude));
    } else {
      out = Json::Value(static_cast<Json::UInt64>(magnitude));
    }
    return true;
  }

  const char* at_;
  const char* const end_;
};

}  // namespace

bool parsePlainJson(const char* begin, const char* end, Json::Value& root) {
  PlainParser parser(begin, end);
  return parser.document(root);
}

}}}}  // namespace nubo::system::serialization::json
