#include "bridge/java_string.h"

#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "bridge/jni_calls.h"
#include "bridge/local_ref.h"

namespace nubo { namespace jni {

static_assert(std::is_same<jchar, std::uint16_t>::value, "jchar is a 16-bit unsigned unit");

namespace {

const std::uint16_t kReplacement = 0xFFFD;

void appendCodePoint(std::vector<std::uint16_t>& out, std::uint32_t codePoint) {
  if (codePoint >= 0x10000u) {
    codePoint -= 0x10000u;
    out.push_back(static_cast<std::uint16_t>(0xD800u + (codePoint >> 10)));
    out.push_back(static_cast<std::uint16_t>(0xDC00u + (codePoint & 0x3FFu)));
  } else {
    out.push_back(static_cast<std::uint16_t>(codePoint));
  }
}

void appendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80u) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800u) {
    out += static_cast<char>(0xC0u | (codePoint >> 6));
    out += static_cast<char>(0x80u | (codePoint & 0x3Fu));
  } else if (codePoint < 0x10000u) {
    out += static_cast<char>(0xE0u | (codePoint >> 12));
    out += static_cast<char>(0x80u | ((codePoint >> 6) & 0x3Fu));
    out += static_cast<char>(0x80u | (codePoint & 0x3Fu));
  } else {
    out += static_cast<char>(0xF0u | (codePoint >> 18));
    out += static_cast<char>(0x80u | ((codePoint >> 12) & 0x3Fu));
    out += static_cast<char>(0x80u | ((codePoint >> 6) & 0x3Fu));
    out += static_cast<char>(0x80u | (codePoint & 0x3Fu));
  }
}

}  // namespace

std::vector<std::uint16_t> utf8ToUtf16(const char* text, std::size_t size) {
  std::vector<std::uint16_t> out;
  if (text == nullptr) {
    return out;
  }
  out.reserve(size);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* const end = p + size;
  while (p < end) {
    const unsigned char lead = *p;
    if (lead == 0) {
      break;
    }
    if (lead < 0x80u) {
      out.push_back(lead);
      ++p;
      continue;
    }
    // Number of continuation bytes and the range allowed for the first one
    // (the narrower ranges exclude overlong forms, surrogates and values
    // above U+10FFFF).
    unsigned int continuation = 0;
    std::uint32_t codePoint = 0;
    unsigned char low = 0x80u;
    unsigned char high = 0xBFu;
    if (lead >= 0xC2u && lead <= 0xDFu) {
      continuation = 1;
      codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
      continuation = 2;
      codePoint = lead & 0x0Fu;
      if (lead == 0xE0u) low = 0xA0u;
      if (lead == 0xEDu) high = 0x9Fu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
      continuation = 3;
      codePoint = lead & 0x07u;
      if (lead == 0xF0u) low = 0x90u;
      if (lead == 0xF4u) high = 0x8Fu;
    } else {
      out.push_back(kReplacement);
      ++p;
      continue;
    }
    ++p;
    bool complete = true;
    for (unsigned int i = 0; i < continuation; ++i) {
      if (p == end || *p < low || *p > high) {
        complete = false;
        break;
      }
      codePoint = (codePoint << 6) | (*p & 0x3Fu);
      ++p;
      low = 0x80u;
      high = 0xBFu;
    }
    // An incomplete sequence is one replacement; the byte that broke it is
    // read again as the start of what follows.
    appendCodePoint(out, complete ? codePoint : kReplacement);
  }
  return out;
}

std::string utf16ToUtf8(const std::uint16_t* text, std::size_t size) {
  std::string out;
  if (text == nullptr) {
    return out;
  }
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint32_t unit = text[i];
    if (unit >= 0xD800u && unit <= 0xDBFFu && i + 1 < size && text[i + 1] >= 0xDC00u &&
        text[i + 1] <= 0xDFFFu) {
      appendUtf8(out, 0x10000u + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
      ++i;
    } else if (unit >= 0xD800u && unit <= 0xDFFFu) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
  const std::vector<std::uint16_t> units = utf8ToUtf16(text.data(), text.size());
  if (units.size() > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("text too long for a Java string");
  }
  static const jchar kNoUnit = 0;
  const jstring result =
      env->NewString(units.empty() ? &kNoUnit : units.data(), static_cast<jsize>(units.size()));
  if (exceptionPending(env)) {
    if (result != nullptr) env->DeleteLocalRef(result);
    return nullptr;
  }
  return result;
}

std::string readJavaString(JNIEnv* env, jstring text) {
  if (text == nullptr) {
    return std::string();
  }
  const jsize length = env->GetStringLength(text);
  if (length <= 0) {
    return std::string();
  }
  std::vector<jchar> units(static_cast<std::size_t>(length));
  env->GetStringRegion(text, 0, length, units.data());
  throwIfExceptionPending(env);
  return utf16ToUtf8(units.data(), units.size());
}

bool holdsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

std::string readJavaEnumName(JNIEnv* env, jobject constant) {
  LocalRef<jclass> cls = objectClass(env, constant);
  if (!cls) {
    return std::string();
  }
  const jmethodID name = optionalMethodId(env, cls.get(), "name", "()Ljava/lang/String;");
  if (name == nullptr) {
    return std::string();
  }
  LocalRef<jobject> text = callObject(env, constant, name);
  return readJavaString(env, static_cast<jstring>(text.get()));
}

}}  // namespace nubo::jni
