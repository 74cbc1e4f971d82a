#include "system/serialization/json/json_helpers.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include "system/io/bounded_read.h"
#include "system/serialization/json/json_convert.h"
#include "system/serialization/json/plain_json_parse.h"
#include "system/util/base64.h"
#include "system/util/rle.h"

namespace nubo { namespace system { namespace serialization { namespace json {

namespace {

template <class Target>
[[noreturn]] void badText() {
  throw boost::bad_lexical_cast(typeid(std::string), typeid(Target));
}

// The text of a 64-bit value: a JSON string up to its first NUL.
std::string integerText(const Json::Value& value) {
  if (!value.isString()) throw std::runtime_error("Type is not convertible to string");
  std::string text = toString(value);
  const std::string::size_type nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

// Splits an optional sign from the digits and accumulates the magnitude,
// failing for anything but one or more decimal digits and for a magnitude of
// 2^64 or more.
template <class Target>
std::uint64_t parseMagnitude(const std::string& text, bool& negative) {
  std::string::size_type i = 0;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) badText<Target>();
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') badText<Target>();
    const unsigned int digit = static_cast<unsigned int>(c - '0');
    if (magnitude > (UINT64_MAX - digit) / 10) badText<Target>();
    magnitude = magnitude * 10 + digit;
  }
  return magnitude;
}

// What a character is to the classic reader's tokens (see countJsonValues).
enum CharClass : unsigned char {
  kRunChar,  // part of a number, a literal or other text
  kBlank,    // space, tab, CR, LF
  kOpen,     // { [
  kClose,    // } ]
  kComma,
  kColon,
  kQuote,
  kSlash,  // a comment, or a run of its own
};

// Built at compile time, so that a parse during static initialisation finds
// it complete.
struct CharClasses {
  constexpr CharClasses() : of() {
    of[static_cast<unsigned char>(' ')] = kBlank;
    of[static_cast<unsigned char>('\t')] = kBlank;
    of[static_cast<unsigned char>('\r')] = kBlank;
    of[static_cast<unsigned char>('\n')] = kBlank;
    of[static_cast<unsigned char>('{')] = kOpen;
    of[static_cast<unsigned char>('[')] = kOpen;
    of[static_cast<unsigned char>('}')] = kClose;
    of[static_cast<unsigned char>(']')] = kClose;
    of[static_cast<unsigned char>(',')] = kComma;
    of[static_cast<unsigned char>(':')] = kColon;
    of[static_cast<unsigned char>('"')] = kQuote;
    of[static_cast<unsigned char>('/')] = kSlash;
  }
  CharClass of[256];
};

constexpr CharClasses kClasses;

inline CharClass classOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// One token of JSON text as the classic reader cuts it.
struct Token {
  enum Kind { End, Open, Close, Comma, Colon, String, Run };
  Kind kind;
  const char* begin;
  const char* end;
};

// The tokens of a text, one after the other, blanks and comments skipped.
class Tokens {
public:
  Tokens(const char* begin, const char* end) : at_(begin), end_(end) {}

  Token next() {
    for (;;) {
      if (at_ == end_) return Token{Token::End, at_, at_};
      const char* const start = at_;
      switch (classOf(*at_)) {
        case kBlank:
          ++at_;
          continue;
        case kSlash:
          if (end_ - at_ >= 2 && (at_[1] == '*' || at_[1] == '/')) {
            skipComment_();
            continue;
          }
          at_ = runEnd_(at_ + 1);
          return Token{Token::Run, start, at_};
        case kOpen:
          return Token{Token::Open, start, ++at_};
        case kClose:
          return Token{Token::Close, start, ++at_};
        case kComma:
          return Token{Token::Comma, start, ++at_};
        case kColon:
          return Token{Token::Colon, start, ++at_};
        case kQuote:
          at_ = stringEnd_(at_ + 1);
          return Token{Token::String, start, at_};
        case kRunChar:
          break;
      }
      at_ = runEnd_(at_ + 1);
      return Token{Token::Run, start, at_};
    }
  }

  // Past the value whose first token was `first` (its last token when it is
  // a container): its nested tokens are skipped without being made.
  void skipValue(const Token& first) {
    if (first.kind != Token::Open) return;
    std::size_t depth = 1;
    while (at_ != end_) {
      switch (classOf(*at_)) {
        case kOpen:
          ++depth;
          ++at_;
          break;
        case kClose:
          ++at_;
          if (--depth == 0) return;
          break;
        case kQuote:
          at_ = stringEnd_(at_ + 1);
          break;
        case kSlash:
          if (end_ - at_ >= 2 && (at_[1] == '*' || at_[1] == '/')) {
            skipComment_();
          } else {
            ++at_;
          }
          break;
        default:
          ++at_;
          break;
      }
    }
  }

  const char* position() const { return at_; }

private:
  // Past the quote that closes a string whose text starts at p (the first
  // quote not escaped by a backslash), or the end of an unterminated one.
  const char* stringEnd_(const char* p) const {
    while (p != end_) {
      const char c = *p++;
      if (c == '"') break;
      if (c == '\\') {
        if (p == end_) break;
        ++p;
      }
    }
    return p;
  }

  // The end of a run: a blank, a structural character, a quote or a slash.
  const char* runEnd_(const char* p) const {
    while (p != end_ && classOf(*p) == kRunChar) ++p;
    return p;
  }

  // From "/*" past the first "*/" after it, or from "//" past the end of the
  // line (LF, CR or CR LF); or to the end of the text.
  void skipComment_() {
    const char* p = at_ + 2;
    if (at_[1] == '*') {
      while (end_ - p >= 2 && !(p[0] == '*' && p[1] == '/')) ++p;
      at_ = end_ - p >= 2 ? p + 2 : end_;
      return;
    }
    while (p != end_ && *p != '\n' && *p != '\r') ++p;
    if (p != end_ && *p == '\r' && end_ - p >= 2 && p[1] == '\n') ++p;
    at_ = p == end_ ? end_ : p + 1;
  }

  const char* at_;
  const char* const end_;
};

std::atomic<std::size_t> g_valueLimit(kDefaultJsonValueLimit);

}  // namespace

std::size_t jsonValueLimit() { return g_valueLimit.load(std::memory_order_relaxed); }

void setJsonValueLimit(std::size_t values) {
  g_valueLimit.store(values, std::memory_order_relaxed);
}

std::size_t countJsonValues(const char* begin, const char* end, std::size_t stopAbove) {
  if (begin == end) return 0;
  Tokens tokens(begin, end);
  std::size_t values = 0;
  for (;;) {
    const Token token = tokens.next();
    switch (token.kind) {
      case Token::End:
        return values;
      case Token::Open:
      case Token::String:
      case Token::Run:
        if (++values > stopAbove) return values;
        break;
      default:
        break;
    }
  }
}

bool withinJsonValueLimit(const char* begin, const char* end) {
  const std::size_t limit = jsonValueLimit();
  // Every value counted starts at a character of its own, so a text no
  // longer than the limit is within it: replies of a few hundred bytes are
  // not scanned twice.
  if (static_cast<std::size_t>(end - begin) <= limit) return true;
  return countJsonValues(begin, end, limit) <= limit;
}

bool findTopLevelMember(const char* begin, const char* end, const std::string& name,
                        const char*& valueBegin, const char*& valueEnd) {
  if (begin == end) return false;
  Tokens tokens(begin, end);
  Token token = tokens.next();
  if (token.kind != Token::Open || *token.begin != '{') return false;
  bool found = false;
  for (;;) {
    // A member name, or the end of an empty object.
    token = tokens.next();
    if (token.kind == Token::Close) return found;
    if (token.kind != Token::String) return false;
    const char* const nameBegin = token.begin + 1;
    const std::size_t nameLength = static_cast<std::size_t>(token.end - token.begin);
    const bool named = nameLength >= 2 && token.end[-1] == '"' && nameLength - 2 == name.size() &&
                       name.compare(0, name.size(), nameBegin, nameLength - 2) == 0;
    if (tokens.next().kind != Token::Colon) return false;
    // The value: every token up to the comma or brace that ends it, a
    // container's contents skipped whole.
    const char* first = nullptr;
    const char* last = nullptr;
    for (;;) {
      token = tokens.next();
      if (token.kind == Token::End) return false;
      if (token.kind == Token::Comma || token.kind == Token::Close) break;
      if (first == nullptr) first = token.begin;
      tokens.skipValue(token);
      last = token.kind == Token::Open ? tokens.position() : token.end;
    }
    if (first == nullptr) return false;
    if (named) {
      valueBegin = first;
      valueEnd = last;
      found = true;
    }
    if (token.kind == Token::Close) return found;
  }
}

bool parseJson(const char* begin, const char* end, Json::Value& root) {
  static const char kEmpty[] = "";
  if (begin == end) begin = end = kEmpty;  // the reader is not given null pointers
  if (!withinJsonValueLimit(begin, end)) {
    root = Json::Value();
    return false;
  }
  try {
    // Replies come as plain JSON and take the quick road; any other text is
    // read by the reader, which decides what it means.
    if (parsePlainJson(begin, end, root)) return true;
    root = Json::Value();
    Json::Reader reader;
    if (reader.parse(begin, end, root, false)) return true;
  } catch (...) {
    // The reader throws for nesting deeper than its limit, and may run out of
    // memory; either way the text is no document.
  }
  root = Json::Value();
  return false;
}

Json::Value uint64ToJsonStringValue(unsigned long long value) {
  return Json::Value(std::to_string(value));
}

Json::Value int64ToJsonStringValue(long long value) { return Json::Value(std::to_string(value)); }

unsigned long long jsonStringValueToUInt64(const Json::Value& value) {
  if (value.isNull()) return 0;
  bool negative = false;
  const std::uint64_t magnitude = parseMagnitude<unsigned long long>(integerText(value), negative);
  return negative ? static_cast<std::uint64_t>(0) - magnitude : magnitude;
}

long long jsonStringValueToInt64(const Json::Value& value) {
  if (value.isNull()) return 0;
  bool negative = false;
  const std::uint64_t magnitude = parseMagnitude<long long>(integerText(value), negative);
  const std::uint64_t limit = static_cast<std::uint64_t>(1) << 63;
  if (negative) {
    if (magnitude > limit) badText<long long>();
    if (magnitude == limit) return INT64_MIN;
    return -static_cast<long long>(magnitude);
  }
  if (magnitude >= limit) badText<long long>();
  return static_cast<long long>(magnitude);
}

Json::Value Serializer<std::vector<unsigned char> >::serialize(
    const std::vector<unsigned char>& bytes) {
  if (bytes.empty()) return Json::Value("");
  if (!nubo::system::io::detail::fitsUInt32(bytes.size())) {
    throw std::length_error("byte array too long for its 32-bit length");
  }
  std::vector<unsigned char> coded;
  if (RLEEncodeBuffer(bytes.data(), static_cast<unsigned int>(bytes.size()), coded) != 0) {
    throw std::runtime_error("run-length coding failed");
  }
  std::string text;
  text.reserve((coded.size() + 2) / 3 * 4);
  nb::system::util::encodeBase64(coded.data(), text, static_cast<unsigned int>(coded.size()));
  return Json::Value(text);
}

std::vector<unsigned char> Serializer<std::vector<unsigned char> >::deserialize(
    const Json::Value& value) {
  if (!value.isString()) throw std::invalid_argument("value");
  // The text is read where the value holds it: a map's cells are tens of
  // megabytes of it.
  const char* text = nullptr;
  const char* end = nullptr;
  if (!value.getString(&text, &end) || text == nullptr) text = end = "";
  const void* nul = std::memchr(text, '\0', static_cast<std::size_t>(end - text));
  const std::size_t length =
      static_cast<std::size_t>((nul == nullptr ? end : static_cast<const char*>(nul)) - text);
  std::vector<unsigned char> bytes;
  if (length == 0) return bytes;
  if (!nubo::system::io::detail::fitsUInt32(length)) throw std::invalid_argument("value");
  // The run-length form goes to a buffer that is not zero-filled first.
  const std::unique_ptr<unsigned char[]> coded(
      new unsigned char[nb::system::util::base64DecodedBound(length) + 1]);
  bool complete = true;
  const std::size_t codedSize =
      nb::system::util::decodeBase64Into(text, length, coded.get(), complete);
  if (!complete) throw std::invalid_argument("value");
  if (RLEDecodeBuffer(coded.get(), static_cast<unsigned int>(codedSize), bytes) != 0) {
    throw std::invalid_argument("value");
  }
  return bytes;
}

}}}}  // namespace nubo::system::serialization::json
