#include "bridge/exception_translation.h"

#include <cstring>

#include "core/exceptions.h"
#include "bridge/java_string.h"
#include "bridge/jni_calls.h"
#include "bridge/jni_log.h"
#include "bridge/local_ref.h"

namespace nubo { namespace jni {

const char* const kCxxStdExceptionClass = "com/brenwix/corvanta/exceptions/CxxStdException";

namespace {

const char* const kRequestFail = "com/brenwix/corvanta/exceptions/RequestFailException";
const char* const kRequestFailText = "Request Failed";

#define NUBO_JAVA_EXCEPTION(name) "com/brenwix/corvanta/exceptions/" name

bool isPlainAscii(const std::string& text) {
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == 0 || b >= 0x80u) {
      return false;
    }
  }
  return true;
}

// Out of memory while building the exception's text: the class with a
// fixed text, which needs no allocation here.
void throwOutOfMemory(JNIEnv* env) noexcept {
  if (exceptionPending(env)) {
    return;
  }
  const jclass cls = env->FindClass(kCxxStdExceptionClass);
  if (cls != nullptr && !exceptionPending(env)) {
    env->ThrowNew(cls, "std::bad_alloc");
  }
  if (cls != nullptr) {
    env->DeleteLocalRef(cls);
  }
}

}  // namespace

JavaExceptionSpec javaExceptionFor(const std::exception_ptr& error) {
  namespace rp = nubo::robot_platforms;
  try {
    std::rethrow_exception(error);
  } catch (const rp::HttpBadRequestException&) {
    return {kRequestFail, kRequestFailText};
  } catch (const rp::HttpUnauthorizedException&) {
    return {kRequestFail, kRequestFailText};
  } catch (const rp::HttpForbiddenException&) {
    return {kRequestFail, kRequestFailText};
  } catch (const rp::HttpNotFoundException&) {
    return {kRequestFail, kRequestFailText};
  } catch (const rp::HttpInternalServerErrorException&) {
    return {kRequestFail, kRequestFailText};
  } catch (const rp::HttpGatewayTimeoutException&) {
    return {kRequestFail, kRequestFailText};
  } catch (const rp::UnsupportedCommandException&) {
    return {NUBO_JAVA_EXCEPTION("UnsupportedCommandException"), "Unsupported Command."};
  } catch (const rp::UnauthorizedRequestException&) {
    return {NUBO_JAVA_EXCEPTION("UnauthorizedRequestException"), "Unauthorized request."};
  } catch (const rp::RequestTimeOutException&) {
    return {NUBO_JAVA_EXCEPTION("RequestTimeOutException"), "Request Time Out."};
  } catch (const rp::PathFindFailException&) {
    return {NUBO_JAVA_EXCEPTION("PathFindFailException"), "Failed to find path."};
  } catch (const rp::ParseInvalidException&) {
    return {NUBO_JAVA_EXCEPTION("ParseInvalidException"), "Failed to parse device data."};
  } catch (const rp::OutOfResourceException&) {
    return {NUBO_JAVA_EXCEPTION("OutOfResourceException"), "Out of Resource."};
  } catch (const rp::OperationFailException&) {
    return {NUBO_JAVA_EXCEPTION("OperationFailException"), "Operation Failed."};
  } catch (const rp::InvalidArgumentsException&) {
    return {NUBO_JAVA_EXCEPTION("InvalidArgumentException"), "Invalid Argument."};
  } catch (const rp::ConnectionTimeOutException&) {
    return {NUBO_JAVA_EXCEPTION("ConnectionTimeOutException"), "Connection Time Out."};
  } catch (const rp::ConnectionLostException&) {
    return {NUBO_JAVA_EXCEPTION("ConnectionLostException"), "Connection Lost."};
  } catch (const rp::ConnectionFailException&) {
    return {NUBO_JAVA_EXCEPTION("ConnectionFailException"), "Connection Failed."};
  } catch (const rp::AlreadyConnectedException&) {
    return {NUBO_JAVA_EXCEPTION("AlreadyConnectedException"), "Already Connected to the device."};
  } catch (const std::exception& e) {
    return {kCxxStdExceptionClass, e.what()};
  } catch (...) {
    // Not a standard exception: still no C++ exception may leave a native.
    return {kCxxStdExceptionClass, "unknown native exception"};
  }
}

JavaExceptionSpec javaFileNativeExceptionFor(const std::exception_ptr& error,
                                             const char* nativeName) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return {kCxxStdExceptionClass, e.what()};
  } catch (...) {
    return {"java/lang/Exception", nativeName != nullptr ? nativeName : ""};
  }
}

#undef NUBO_JAVA_EXCEPTION

void throwJavaException(JNIEnv* env, const JavaExceptionSpec& exception) noexcept {
  if (exceptionPending(env)) {
    return;
  }
  try {
    LocalRef<jclass> cls = findClass(env, exception.className.c_str());
    if (!cls) {
      return;  // the VM's NoClassDefFoundError is what Java sees
    }
    if (isPlainAscii(exception.message)) {
      env->ThrowNew(cls.get(), exception.message.c_str());
      return;
    }
    // A text that is not plain ASCII (what() may carry bytes from the
    // robot) is handed over as UTF-16 through the (String) constructor.
    const jmethodID constructor = methodId(env, cls.get(), "<init>", "(Ljava/lang/String;)V");
    if (constructor == nullptr) {
      return;
    }
    LocalRef<jstring> text = adoptLocal(env, newJavaString(env, exception.message));
    if (!text) {
      return;
    }
    LocalRef<jobject> thrown = adoptLocal(env, env->NewObject(cls.get(), constructor, text.get()));
    if (exceptionPending(env) || !thrown) {
      return;
    }
    env->Throw(static_cast<jthrowable>(thrown.get()));
  } catch (...) {
    throwOutOfMemory(env);
  }
}

namespace {

void translate(JNIEnv* env, const std::exception_ptr& error, const char* fileNativeName) noexcept {
  if (exceptionPending(env)) {
    logError("native call ended with a Java exception pending");
    return;
  }
  try {
    const JavaExceptionSpec exception = fileNativeName != nullptr
                                            ? javaFileNativeExceptionFor(error, fileNativeName)
                                            : javaExceptionFor(error);
    logError("native exception: %s: %s", exception.className.c_str(), exception.message.c_str());
    throwJavaException(env, exception);
  } catch (...) {
    throwOutOfMemory(env);
  }
}

}  // namespace

void translateCurrentException(JNIEnv* env) noexcept {
  translate(env, std::current_exception(), nullptr);
}

void translateCurrentFileNativeException(JNIEnv* env, const char* nativeName) noexcept {
  translate(env, std::current_exception(), nativeName);
}

}}  // namespace nubo::jni
