#ifndef NUBO_SYSTEM_UTIL_STRING_UTILS_H
#define NUBO_SYSTEM_UTIL_STRING_UTILS_H

#include <cstddef>
#include <string>
#include <vector>

// Stateless helpers over byte strings (std::string) and wide strings
// (std::wstring, one 32-bit character per code point). Strings are plain byte
// sequences: nothing here depends on a locale except the multibyte
// conversions acp_to_wcs / wcs_to_acp, which follow the process's current
// locale (the library never sets one).
//
// White space, wherever these functions trim or split, is exactly the six
// bytes ' ', '\t', '\n', '\v', '\f' and '\r'; bytes from 0x80 up never are.
//
// Every function here costs time linear in the size of its input and output.
namespace nubo { namespace system { namespace util {

// ---- number text ---------------------------------------------------------

std::string to_string(int value);                 // "%d"
std::string to_string(long long value);           // "%lld"
std::string to_string(unsigned int value);        // "%u"
std::string to_string(unsigned long long value);  // "%llu"
// "%f" (six decimals); a text longer than 63 characters is cut to 63.
std::string to_string(double value);
std::string to_string(float value);  // the double form of the value

// Two hexadecimal digits per byte, no separators ("%02X" when upper_case is
// true, else "%02x"). A null `bytes` gives the empty text. Throws
// std::bad_alloc when the text cannot be allocated.
std::string to_hex_string(const unsigned char* bytes, unsigned int count, bool upper_case);

// Number parsing with the C library's conversion rules (strtol / strtoull /
// strtod): leading white space is skipped, a sign is accepted, base 0 reads a
// leading 0x as hexadecimal and a leading 0 as octal. A parse succeeds only
// when the whole text is consumed (trailing white space fails); the empty text
// succeeds with 0. A base other than 0 or 2..36 fails.
//
// int and long: 32-bit on every target; an out-of-range value saturates at
// the 32-bit limits. `value` is written only on success.
bool try_parse(const std::string& text, int& value, int base = 10);
bool try_parse(const std::string& text, long& value, int base = 10);
// 64-bit: saturates at the 64-bit limits; the unsigned form accepts a leading
// '-' and negates in unsigned arithmetic. `value` is written also on failure,
// with the value of the part that was consumed.
bool try_parse(const std::string& text, long long& value, int base = 10);
bool try_parse(const std::string& text, unsigned long long& value, int base = 10);
// Converted as double (float: then rounded to float); `value` is written also
// on failure.
bool try_parse(const std::string& text, float& value);
bool try_parse(const std::string& text, double& value);

// ---- white space -----------------------------------------------------------

bool is_whitespace(char c);
std::string trim_left(const std::string& text);
std::string trim_right(const std::string& text);
std::string trim(const std::string& text);
// True for the empty text and for a text of white space only.
bool is_whitespace(const std::string& text);

// ---- replacing and removing -------------------------------------------------

std::string replace(const std::string& text, char from, char to);
// Every `from` byte becomes the text `to` (an empty `to` removes it).
std::string replace(const std::string& text, char from, const std::string& to);
// Non-overlapping occurrences of `from`, found left to right, become `to`.
// An empty `from`, or one longer than the text, gives a copy of the text.
std::string replace(const std::string& text, const std::string& from, const std::string& to);
std::string remove(const std::string& text, char c);
std::string remove(const std::string& text, const std::string& sub);

// ---- searching ---------------------------------------------------------------

bool starts_with(const std::string& text, const std::string& prefix);
bool ends_with(const std::string& text, const std::string& suffix);
bool starts_with(const std::string& text, char c);  // false for the empty text
bool ends_with(const std::string& text, char c);    // false for the empty text

// Call these two qualified (util::find): with two std::string arguments an
// unqualified call also finds std::find by argument-dependent lookup.
// Position of the first `c` at or after `start`, or std::string::npos.
std::size_t find(const std::string& text, char c, unsigned int start = 0);
// Position of the first occurrence of `sub` at or after `start`, or
// std::string::npos. An empty `sub`, or one longer than the text, is never
// found; a one-character `sub` is searched as a char.
std::size_t find(const std::string& text, const std::string& sub, unsigned int start = 0);
bool contains(const std::string& text, char c);
bool contains(const std::string& text, const std::string& sub);  // true for an empty sub

// ---- joining and repeating ---------------------------------------------------

// Length of the parts joined with a separator of `separator_length` bytes.
// Throws std::length_error when that length does not fit in std::size_t.
std::size_t joined_string_size_(const std::vector<std::string>& parts,
                                std::size_t separator_length);
std::string join(const std::vector<std::string>& parts);
std::string join(const std::vector<std::string>& parts, char separator);
std::string join(const std::vector<std::string>& parts, const std::string& separator);

// The text repeated `count` times; a count below 1 gives the empty text.
std::string operator*(const std::string& text, int count);
std::string operator*(int count, const std::string& text);

// ---- hexadecimal text ----------------------------------------------------------

// Two lower-case hexadecimal digits per byte, high nibble first.
std::string stringToHexString(const std::string& text);
// Each pair of hexadecimal digits (either case) becomes one byte; an odd
// length or any other character gives the empty text.
std::string hexStringToString(const std::string& hex);

// ---- case (C locale letters only) ------------------------------------------------

std::string lowerCase(const std::string& text);
std::string upperCase(const std::string& text);

// ---- conversions ---------------------------------------------------------------------
// Each replaces the content of `out`.

// UTF-8 (RFC 3629) to one wide character per code point. Invalid or truncated
// sequences are dropped and decoding goes on with the next byte that can
// start a sequence. Returns true; false only for a null `text` with a
// non-zero length (the output is then empty).
bool utf8_to_wcs(std::wstring& out, const char* text, unsigned int length);
bool utf8_to_wcs(std::wstring& out, const std::string& text);
// Wide characters to UTF-8; values above 0x10FFFF and surrogates are dropped.
// Returns true; false only for a null `text` with a non-zero length.
bool wcs_to_utf8(std::string& out, const wchar_t* text, unsigned int length);
bool wcs_to_utf8(std::string& out, const std::wstring& text);

// The null-terminated `text` from / to the current locale's multibyte
// encoding. `length` only tells an empty input apart: 0 clears `out` and
// returns true. A null text or a conversion error clears `out` and returns
// false.
bool acp_to_wcs(std::wstring& out, const char* text, unsigned int length);
bool wcs_to_acp(std::string& out, const wchar_t* text, unsigned int length);

// ---- splitting ----------------------------------------------------------------------------

// Splits at `separator`. An empty text gives no parts; max_parts 0 means no
// limit, and the last allowed part holds the rest of the text, separators
// included. With merge_separators, a run of separators counts as one. A
// separator at the very end adds no empty last part.
std::vector<std::string> split(const std::string& text, char separator, unsigned int max_parts = 0,
                               bool merge_separators = false);
// split, then trim on every part.
std::vector<std::string> split_trim(const std::string& text, char separator,
                                    unsigned int max_parts = 0, bool merge_separators = false);

}}}  // namespace nubo::system::util

#endif
