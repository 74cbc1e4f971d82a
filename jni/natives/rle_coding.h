#ifndef NUBO_JNI_NATIVES_RLE_CODING_H
#define NUBO_JNI_NATIVES_RLE_CODING_H

#include <cstdint>
#include <vector>

namespace nubo { namespace jni {

// The run-length coding of the Java utility class RLEUtil, over the
// library's coder (sentinel 0x81, alternate 0x7F).

// The largest length of a Java array.
const std::uint32_t kMaxJavaArrayLength = 0x7fffffffu;

// Encodes `size` bytes into `out`: the run-length form followed by zero
// bytes, `size` + 16 bytes in all, or 64 bytes more for each time the form
// did not fit (the Java utility's output length; a decoder reads only what
// the form's header gives). The coder resumes where it stopped and the
// buffer's storage grows geometrically, so the cost stays linear. False when
// the output would exceed the largest Java array.
bool encodePadded(const unsigned char* data, std::uint32_t size, std::vector<unsigned char>& out);

// Decodes a run-length form into `out` (exactly the decoded bytes). False
// for a malformed form (the coder's bounded check: bad header, or fewer
// bytes than it declares) and for a decoded length beyond the largest Java
// array; `out` is then empty.
bool decodeBounded(const unsigned char* data, std::uint32_t size, std::vector<unsigned char>& out);

}}  // namespace nubo::jni

#endif
