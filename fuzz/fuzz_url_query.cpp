// URL query and form text: escaping, unescaping, parsing and generating.
//
// The input is query text.
//
// Properties:
// - nothing throws;
// - escape keeps only the unreserved bytes and "%XX" triples, and unescape
//   gives back exactly what escape was given;
// - unescape never lengthens its text;
// - parsed names hold no "&" or "="; parsed values hold no "&";
// - a query generated from the unescaped pairs (those with a value: an empty
//   one is skipped when text is parsed) parses back to the same pairs.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_support.h"
#include "system/http/url_query.h"

namespace {

namespace http = nubo::system::http;
typedef std::map<std::string, std::string> Query;

bool isUnreserved(unsigned char b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
         b == '.' || b == '_';
}

bool isUpperHex(unsigned char b) { return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F'); }

void checkEscaping(const std::string& text) {
  const std::string escaped = http::escape(text);
  std::size_t plain = 0;
  for (unsigned char b : text) plain += isUnreserved(b) ? 1 : 0;
  FUZZ_CHECK(escaped.size() == plain + 3 * (text.size() - plain), "escaped text has a wrong size");
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(escaped[i]);
    if (b == '%') {
      FUZZ_CHECK(i + 2 < escaped.size() && isUpperHex(static_cast<unsigned char>(escaped[i + 1])) &&
                     isUpperHex(static_cast<unsigned char>(escaped[i + 2])),
                 "a broken escape in the escaped text");
      i += 2;
    } else {
      FUZZ_CHECK(isUnreserved(b), "a reserved byte left unescaped");
    }
  }
  FUZZ_CHECK(http::unescape(escaped) == text, "unescape does not undo escape");
  FUZZ_CHECK(http::unescape(text).size() <= text.size(), "unescape lengthened its text");
}

void checkParsed(const Query& query) {
  for (const auto& entry : query) {
    FUZZ_CHECK(entry.first.find_first_of("&=") == std::string::npos,
               "a parsed name holds a separator");
    FUZZ_CHECK(entry.second.find('&') == std::string::npos, "a parsed value holds an '&'");
    FUZZ_CHECK(!entry.second.empty(), "a pair without a value was kept");
  }
}

void checkGenerated(const Query& unescaped) {
  Query withValues;
  for (const auto& entry : unescaped) {
    if (!entry.second.empty()) withValues.insert(entry);
  }
  const std::string text = http::generateQuery(withValues);
  FUZZ_CHECK(http::parseAndUnescapQuery(text) == withValues,
             "a generated query parses to other pairs: " + text);
  FUZZ_CHECK(withValues.empty() == text.empty(), "an empty query is not the empty text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nbfuzz::AllocationLimit allocations(size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    checkEscaping(text);
    const Query raw = http::parseQuery(text);
    checkParsed(raw);
    const Query unescaped = http::parseAndUnescapQuery(text);
    FUZZ_CHECK(unescaped.size() <= raw.size(), "unescaping made more pairs");
    checkGenerated(unescaped);
  } catch (...) {
    nbfuzz::fail(__FILE__, __LINE__, "threw " + nbfuzz::describeCurrentException());
  }
  return 0;
}
