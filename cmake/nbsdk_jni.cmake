# The JNI headers and the way the JNI shared libraries are linked.
#
# Android builds take jni.h from the NDK's sysroot. Everywhere else it comes
# from the JDK: JAVA_HOME when it is set, otherwise the JDK that owns the
# javac on the PATH (Debian has no /usr/lib/jvm/default-java unless
# default-jdk is installed, and FindJNI finds nothing without one of the
# two). The cross build uses the host JDK's headers: jni.h is the same for
# every target and jni_md.h picks the widths from the compiler (jlong is
# long long on 32-bit ARM). Only the headers are needed, since the library
# is loaded by a running VM and links no JVM library; the JVM component is
# therefore optional (the JVM tests of the cross build run the target's own
# JVM, cmake/nbsdk_java.cmake).
if(ANDROID)
  find_package(JNI REQUIRED)
else()
  if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(NBSDK_JAVAC_FOR_JNI javac DOC "javac of the JDK whose JNI headers are used")
    if(NBSDK_JAVAC_FOR_JNI)
      file(REAL_PATH "${NBSDK_JAVAC_FOR_JNI}" nbsdk_javac_real)
      cmake_path(GET nbsdk_javac_real PARENT_PATH nbsdk_jdk_bin)
      cmake_path(GET nbsdk_jdk_bin PARENT_PATH JAVA_HOME)
    endif()
  endif()
  find_package(JNI REQUIRED OPTIONAL_COMPONENTS JVM)
endif()

# nbsdk_add_jni_library(<name>): a shared library made of the JNI objects
# (the nbsdk_jni object library, so that each library holds one copy of the
# natives and of the static platform libraries) and any further sources.
# Only the JNI entry points are exported (jni/exports.map): the framework's
# symbols stay inside, so they neither leak into the application's process
# nor clash with another copy. Every symbol must resolve at link time.
function(nbsdk_add_jni_library name)
  set(map ${PROJECT_SOURCE_DIR}/jni/exports.map)
  add_library(${name} SHARED ${ARGN})
  target_link_libraries(${name} PRIVATE nbsdk_jni)
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${map})
  target_link_options(${name} PRIVATE
    -Wl,--no-undefined -Wl,--exclude-libs,ALL -Wl,--version-script=${map})
endfunction()
