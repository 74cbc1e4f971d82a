#ifndef NUBO_JNI_BRIDGE_EXCEPTION_TRANSLATION_H
#define NUBO_JNI_BRIDGE_EXCEPTION_TRANSLATION_H

#include <exception>
#include <string>

#include <jni.h>

namespace nubo { namespace jni {

// A Java exception to raise: the class path and the text of its (String)
// constructor.
struct JavaExceptionSpec {
  std::string className;
  std::string message;
};

extern const char* const kCxxStdExceptionClass;

// The exception table of the natives: the Java exception that a native
// exception becomes. Each platform exception has its own class and fixed
// text (the native message is not passed on; the six HTTP statuses share
// RequestFailException); any other standard exception, conversion failures
// included, becomes CxxStdException with its what() text; anything that is
// not a standard exception becomes CxxStdException "unknown native
// exception".
JavaExceptionSpec javaExceptionFor(const std::exception_ptr& error);

// The table of the composite-map file natives: a standard exception becomes
// CxxStdException with what(), anything else java.lang.Exception with the
// native's JNI name.
JavaExceptionSpec javaFileNativeExceptionFor(const std::exception_ptr& error,
                                             const char* nativeName);

// Raises the Java exception: finds the class and constructs it with the
// text. A class that cannot be found leaves the VM's NoClassDefFoundError
// pending instead. Does nothing while another Java exception is pending.
void throwJavaException(JNIEnv* env, const JavaExceptionSpec& exception) noexcept;

// For catch handlers of the natives: turns the exception being handled into
// a pending Java exception by the table above. When a Java exception is
// already pending (a Java method called by the native threw, or a look-up
// failed) that one stays and nothing else is called into the VM.
void translateCurrentException(JNIEnv* env) noexcept;
void translateCurrentFileNativeException(JNIEnv* env, const char* nativeName) noexcept;

}}  // namespace nubo::jni

#endif
