#ifndef NUBO_SYSTEM_UTIL_BASE64_H
#define NUBO_SYSTEM_UTIL_BASE64_H

#include <cstddef>
#include <string>
#include <vector>

namespace nb { namespace system { namespace util {

// Base64 with the standard alphabet, "=" padding and no line breaks.

// Appends the base64 text of the length bytes at data to out; out is not
// cleared first.
void encodeBase64(const unsigned char* data, std::string& out, unsigned int length);

// Decodes length characters of text into out (cleared first). Characters
// outside the alphabet are skipped; the first "=" ends the text. Returns
// false, with a line on standard error, when the last group is incomplete;
// out then holds the bytes decoded before and is to be discarded.
bool decodeBase64(const char* text, unsigned int length, std::vector<unsigned char>& out);
bool decodeBase64(const std::string& text, std::vector<unsigned char>& out);

// The most bytes that `length` characters of text decode to.
std::size_t base64DecodedBound(std::size_t length);

// Decodes like decodeBase64 into out, which holds at least
// base64DecodedBound(length) bytes and need not be initialised; returns the
// number of bytes written. `complete` is false, with a line on standard
// error, when the last group is incomplete.
std::size_t decodeBase64Into(const char* text, std::size_t length, unsigned char* out,
                             bool& complete);

}}}  // namespace nb::system::util

#endif
