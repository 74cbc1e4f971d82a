#include "system/util/string_utils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <stdexcept>

namespace nubo { namespace system { namespace util {

static_assert(sizeof(wchar_t) == 4, "wide strings hold one 32-bit character per code point");

namespace {

const char kLowerDigits[] = "0123456789abcdef";
const char kUpperDigits[] = "0123456789ABCDEF";

bool valid_base(int base) { return base == 0 || (base >= 2 && base <= 36); }

// True when strto* stopped exactly at the end of the text. Comparing with the
// string's size (not the first zero byte) makes an embedded zero byte count
// as a trailing character.
bool consumed_all(const std::string& text, const char* end) {
  return end == text.c_str() + text.size();
}

// Substring search in linear time (Knuth-Morris-Pratt), so that repeated
// searches such as in replace() stay linear even for patterns like "aa...ab".
class Searcher {
public:
  explicit Searcher(const std::string& pattern) : pattern_(pattern), fail_(pattern.size(), 0) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < pattern_.size(); ++i) {
      while (k > 0 && pattern_[i] != pattern_[k]) k = fail_[k - 1];
      if (pattern_[i] == pattern_[k]) ++k;
      fail_[i] = k;
    }
  }

  // First occurrence that begins at or after `start`, or npos. Each call
  // costs time linear in the distance it scans plus the pattern length.
  std::size_t find(const std::string& text, std::size_t start) const {
    const std::size_t m = pattern_.size();
    const std::size_t n = text.size();
    if (m == 0 || start > n || n - start < m) return std::string::npos;
    const char* data = text.data();
    std::size_t k = 0;
    std::size_t i = start;
    while (i < n) {
      if (k == 0) {
        // Nothing matched yet: jump straight to the next candidate first byte.
        const void* hit = std::memchr(data + i, pattern_[0], n - i);
        if (hit == nullptr) return std::string::npos;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
      }
      while (k > 0 && data[i] != pattern_[k]) k = fail_[k - 1];
      if (data[i] == pattern_[k]) ++k;
      ++i;
      if (k == m) return i - m;
    }
    return std::string::npos;
  }

private:
  const std::string& pattern_;
  std::vector<std::size_t> fail_;
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t checked_add(std::size_t a, std::size_t b) {
  if (b > std::numeric_limits<std::size_t>::max() - a) throw std::length_error("string too long");
  return a + b;
}

std::size_t checked_mul(std::size_t a, std::size_t b) {
  if (a != 0 && b > std::numeric_limits<std::size_t>::max() / a) {
    throw std::length_error("string too long");
  }
  return a * b;
}

// Appends the UTF-8 form of one code point (already known to be valid).
void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// ---- number text ---------------------------------------------------------

std::string to_string(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", value);
  return buf;
}

std::string to_string(long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld", value);
  return buf;
}

std::string to_string(unsigned int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%u", value);
  return buf;
}

std::string to_string(unsigned long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llu", value);
  return buf;
}

std::string to_string(double value) {
  // snprintf cuts the text to the buffer: at most 63 characters survive.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", value);
  return buf;
}

std::string to_string(float value) { return to_string(static_cast<double>(value)); }

std::string to_hex_string(const unsigned char* bytes, unsigned int count, bool upper_case) {
  if (bytes == nullptr || count == 0) return std::string();
  const std::size_t n = static_cast<std::size_t>(count);
  if (n > std::string().max_size() / 2) throw std::bad_alloc();
  const char* digits = upper_case ? kUpperDigits : kLowerDigits;
  std::string out(n * 2, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0x0F];
  }
  return out;
}

bool try_parse(const std::string& text, int& value, int base) {
  long v = 0;
  if (!try_parse(text, v, base)) return false;
  value = static_cast<int>(v);
  return true;
}

bool try_parse(const std::string& text, long& value, int base) {
  if (!valid_base(base)) return false;
  char* end = nullptr;
  // strtoll covers the 32-bit range on every target (long is 64-bit on
  // x86_64 but 32-bit on ARM); the result is clamped to 32 bits explicitly.
  const long long v = std::strtoll(text.c_str(), &end, base);
  if (!consumed_all(text, end)) return false;
  const long long lo = std::numeric_limits<std::int32_t>::min();
  const long long hi = std::numeric_limits<std::int32_t>::max();
  value = static_cast<long>(std::min(std::max(v, lo), hi));
  return true;
}

bool try_parse(const std::string& text, long long& value, int base) {
  if (!valid_base(base)) return false;
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, base);
  return consumed_all(text, end);
}

bool try_parse(const std::string& text, unsigned long long& value, int base) {
  if (!valid_base(base)) return false;
  char* end = nullptr;
  value = std::strtoull(text.c_str(), &end, base);
  return consumed_all(text, end);
}

bool try_parse(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return consumed_all(text, end);
}

bool try_parse(const std::string& text, float& value) {
  double v = 0;
  const bool ok = try_parse(text, v);
  value = static_cast<float>(v);
  return ok;
}

// ---- white space -----------------------------------------------------------

bool is_whitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string trim_left(const std::string& text) {
  std::size_t b = 0;
  while (b < text.size() && is_whitespace(text[b])) ++b;
  return text.substr(b);
}

std::string trim_right(const std::string& text) {
  std::size_t e = text.size();
  while (e > 0 && is_whitespace(text[e - 1])) --e;
  return text.substr(0, e);
}

std::string trim(const std::string& text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && is_whitespace(text[b])) ++b;
  while (e > b && is_whitespace(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool is_whitespace(const std::string& text) {
  for (char c : text) {
    if (!is_whitespace(c)) return false;
  }
  return true;
}

// ---- replacing and removing -------------------------------------------------

std::string replace(const std::string& text, char from, char to) {
  std::string out(text);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

std::string replace(const std::string& text, char from, const std::string& to) {
  if (text.empty()) return std::string();
  if (to.empty()) return remove(text, from);
  if (to.size() == 1) return replace(text, from, to[0]);
  const std::size_t hits = static_cast<std::size_t>(std::count(text.begin(), text.end(), from));
  std::string out;
  out.reserve(checked_add(text.size() - hits, checked_mul(hits, to.size())));
  for (char c : text) {
    if (c == from) {
      out += to;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string replace(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty() || from.size() > text.size()) return text;
  if (from.size() == 1) return replace(text, from[0], to);
  // One scan records where the occurrences are; the result is then built in
  // a buffer allocated once at its final size.
  const Searcher searcher(from);
  std::vector<std::size_t> hits;
  for (std::size_t pos = searcher.find(text, 0); pos != std::string::npos;
       pos = searcher.find(text, pos + from.size())) {
    hits.push_back(pos);
  }
  if (hits.empty()) return text;
  std::string out;
  out.reserve(
      checked_add(text.size() - hits.size() * from.size(), checked_mul(hits.size(), to.size())));
  std::size_t pos = 0;
  for (std::size_t hit : hits) {
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

std::string remove(const std::string& text, char c) {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), c), out.end());
  return out;
}

std::string remove(const std::string& text, const std::string& sub) {
  return replace(text, sub, std::string());
}

// ---- searching ---------------------------------------------------------------

bool starts_with(const std::string& text, const std::string& prefix) {
  return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string& text, const std::string& suffix) {
  return suffix.size() <= text.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool starts_with(const std::string& text, char c) { return !text.empty() && text.front() == c; }

bool ends_with(const std::string& text, char c) { return !text.empty() && text.back() == c; }

std::size_t find(const std::string& text, char c, unsigned int start) {
  return text.find(c, static_cast<std::size_t>(start));
}

std::size_t find(const std::string& text, const std::string& sub, unsigned int start) {
  if (sub.empty() || sub.size() > text.size()) return std::string::npos;
  if (sub.size() == 1) return util::find(text, sub[0], start);
  if (start >= text.size()) return std::string::npos;
  return Searcher(sub).find(text, start);
}

bool contains(const std::string& text, char c) {
  return util::find(text, c, 0) != std::string::npos;
}

bool contains(const std::string& text, const std::string& sub) {
  return sub.empty() || util::find(text, sub, 0) != std::string::npos;
}

// ---- joining and repeating ---------------------------------------------------

std::size_t joined_string_size_(const std::vector<std::string>& parts,
                                std::size_t separator_length) {
  if (parts.empty()) return 0;
  std::size_t total = checked_mul(separator_length, parts.size() - 1);
  for (const std::string& p : parts) total = checked_add(total, p.size());
  return total;
}

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  out.reserve(joined_string_size_(parts, 0));
  for (const std::string& p : parts) out += p;
  return out;
}

std::string join(const std::vector<std::string>& parts, char separator) {
  std::string out;
  out.reserve(joined_string_size_(parts, 1));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.push_back(separator);
    out += parts[i];
  }
  return out;
}

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
  if (separator.empty()) return join(parts);
  if (separator.size() == 1) return join(parts, separator[0]);
  std::string out;
  out.reserve(joined_string_size_(parts, separator.size()));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string operator*(const std::string& text, int count) {
  if (count < 1 || text.empty()) return std::string();
  std::string out;
  out.reserve(checked_mul(text.size(), static_cast<std::size_t>(count)));
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string operator*(int count, const std::string& text) { return text * count; }

// ---- hexadecimal text ----------------------------------------------------------

std::string stringToHexString(const std::string& text) {
  if (text.empty()) return std::string();
  if (text.size() > std::string().max_size() / 2) throw std::length_error("string too long");
  std::string out(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    out[2 * i] = kLowerDigits[b >> 4];
    out[2 * i + 1] = kLowerDigits[b & 0x0F];
  }
  return out;
}

std::string hexStringToString(const std::string& hex) {
  if (hex.size() % 2 != 0) return std::string();
  std::string out(hex.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = hex_value(hex[2 * i]);
    const int lo = hex_value(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::string();
    out[i] = static_cast<char>((hi << 4) | lo);
  }
  return out;
}

// ---- case ------------------------------------------------------------------------

std::string lowerCase(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string upperCase(const std::string& text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// ---- conversions ---------------------------------------------------------------------

namespace {

void decode_utf8(std::wstring& out, const unsigned char* s, std::size_t n) {
  out.clear();
  out.reserve(n);
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(static_cast<wchar_t>(b));
      ++i;
      continue;
    }
    // Length of the sequence and the allowed range of its second byte
    // (RFC 3629 table: this excludes overlong forms, surrogates and code
    // points above U+10FFFF).
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    std::uint32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      cp = b & 0x0Fu;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      cp = b & 0x07u;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    }
    bool ok = len != 0 && n - i >= len;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned char c = s[i + k];
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) {
        ok = false;
      } else {
        cp = (cp << 6) | (c & 0x3Fu);
      }
    }
    if (ok) {
      out.push_back(static_cast<wchar_t>(cp));
      i += len;
    } else {
      // Drop the byte. Continuation bytes after it cannot start a sequence
      // and are dropped one by one the same way, so decoding resumes at the
      // next byte that can.
      ++i;
    }
  }
}

void encode_utf8(std::string& out, const wchar_t* text, std::size_t n) {
  out.clear();
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t cp = static_cast<std::uint32_t>(text[i]);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
    append_utf8(out, cp);
  }
}

}  // namespace

bool utf8_to_wcs(std::wstring& out, const char* text, unsigned int length) {
  out.clear();
  if (length == 0) return true;
  if (text == nullptr) return false;
  decode_utf8(out, reinterpret_cast<const unsigned char*>(text), length);
  return true;
}

bool utf8_to_wcs(std::wstring& out, const std::string& text) {
  decode_utf8(out, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return true;
}

bool wcs_to_utf8(std::string& out, const wchar_t* text, unsigned int length) {
  out.clear();
  if (length == 0) return true;
  if (text == nullptr) return false;
  encode_utf8(out, text, length);
  return true;
}

bool wcs_to_utf8(std::string& out, const std::wstring& text) {
  encode_utf8(out, text.data(), text.size());
  return true;
}

bool acp_to_wcs(std::wstring& out, const char* text, unsigned int length) {
  out.clear();
  if (length < 1) return true;
  if (text == nullptr) return false;
  // The restartable forms with a local state give the same result as
  // mbstowcs without sharing conversion state between threads.
  std::mbstate_t state{};
  const char* src = text;
  const std::size_t n = std::mbsrtowcs(nullptr, &src, 0, &state);
  if (n == static_cast<std::size_t>(-1)) return false;
  std::wstring buf(n, L'\0');
  state = std::mbstate_t{};
  src = text;
  if (std::mbsrtowcs(&buf[0], &src, n + 1, &state) != n) return false;
  out.swap(buf);
  return true;
}

bool wcs_to_acp(std::string& out, const wchar_t* text, unsigned int length) {
  out.clear();
  if (length < 1) return true;
  if (text == nullptr) return false;
  std::mbstate_t state{};
  const wchar_t* src = text;
  const std::size_t n = std::wcsrtombs(nullptr, &src, 0, &state);
  if (n == static_cast<std::size_t>(-1)) return false;
  std::string buf(n, '\0');
  state = std::mbstate_t{};
  src = text;
  if (std::wcsrtombs(&buf[0], &src, n + 1, &state) != n) return false;
  out.swap(buf);
  return true;
}

// ---- splitting ----------------------------------------------------------------------------

std::vector<std::string> split(const std::string& text, char separator, unsigned int max_parts,
                               bool merge_separators) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  if (max_parts == 1) {
    parts.push_back(text);
    return parts;
  }
  const std::size_t n = text.size();
  std::size_t expected =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), separator)) + 1;
  if (max_parts != 0) expected = std::min<std::size_t>(expected, max_parts);
  parts.reserve(expected);
  std::size_t p = 0;
  for (;;) {
    const std::size_t s = text.find(separator, p);
    if (s == std::string::npos) {
      parts.emplace_back(text, p, std::string::npos);
      break;
    }
    parts.emplace_back(text, p, s - p);
    std::size_t next = s + 1;
    if (merge_separators) {
      while (next < n && text[next] == separator) ++next;
    }
    p = next;
    if (p >= n) break;
    if (max_parts != 0 && parts.size() == static_cast<std::size_t>(max_parts) - 1) {
      parts.emplace_back(text, p, std::string::npos);
      break;
    }
  }
  return parts;
}

std::vector<std::string> split_trim(const std::string& text, char separator, unsigned int max_parts,
                                    bool merge_separators) {
  std::vector<std::string> parts = split(text, separator, max_parts, merge_separators);
  for (std::string& p : parts) p = trim(p);
  return parts;
}

}}}  // namespace nubo::system::util
