#ifndef NUBO_SYSTEM_UTIL_BASE64_H
#define NUBO_SYSTEM_UTIL_BASE64_H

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

}}}  // namespace nb::system::util

#endif
