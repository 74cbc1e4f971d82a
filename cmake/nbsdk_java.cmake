# JVM tests: JUnit 4 classes compiled by the build (UseJava's add_jar) and
# run by ctest on the JDK with the JNI checker on (-Xcheck:jni), one ctest
# per test class. Any warning of the checker fails the test: a JNI call
# made with an exception pending or without the required exception check,
# or more local references alive than a native may hold.
#
# On a cross build the classes are still compiled by the host's JDK, and the
# tests run on the target's JVM (NBSDK_TARGET_JAVA_HOME, set by the
# toolchain file) under the emulator, so the natives run as the target
# builds them: 32-bit pointers in the objects' long fields, 32-bit jsize,
# the target's local reference tables.
#
# Sets NBSDK_JVM_TESTS to ON when a JDK 17 or later and JUnit 4 with
# hamcrest are present (Debian: openjdk-17-jdk-headless, junit4), and on a
# cross build the target's JVM (Debian: openjdk-17-jre-headless:armhf).
# NBSDK_JVM is the command that starts the JVM of the tests.
find_package(Java 17 COMPONENTS Runtime Development)
if(Java_FOUND)
  include(UseJava)
  # The jars are architecture-independent files of the host, also on a
  # cross build.
  find_jar(NBSDK_JUNIT4_JAR NAMES junit4 junit PATHS /usr/share/java NO_CMAKE_FIND_ROOT_PATH)
  find_jar(NBSDK_HAMCREST_JAR NAMES hamcrest-core hamcrest PATHS /usr/share/java
           NO_CMAKE_FIND_ROOT_PATH)
endif()
set(NBSDK_JVM ${Java_JAVA_EXECUTABLE})
if(CMAKE_CROSSCOMPILING)
  find_program(NBSDK_TARGET_JAVA java PATHS ${NBSDK_TARGET_JAVA_HOME}/bin
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  # The same emulator as the test binaries' (the toolchain file's), which
  # finds the target's loader and libraries at their multiarch places.
  set(NBSDK_JVM ${CMAKE_CROSSCOMPILING_EMULATOR} ${NBSDK_TARGET_JAVA})
endif()
if(Java_FOUND AND NBSDK_JUNIT4_JAR AND NBSDK_HAMCREST_JAR
   AND (NOT CMAKE_CROSSCOMPILING OR (NBSDK_TARGET_JAVA AND CMAKE_CROSSCOMPILING_EMULATOR)))
  set(NBSDK_JVM_TESTS ON)
  set(CMAKE_JAVA_COMPILE_FLAGS -encoding UTF-8 -Xlint:all,-serial -Werror)
else()
  set(NBSDK_JVM_TESTS OFF)
  message(STATUS "JVM tests disabled: no JDK 17, no JUnit 4 / hamcrest in /usr/share/java, "
                 "or on a cross build no JVM of the target in '${NBSDK_TARGET_JAVA_HOME}'")
endif()

# nbsdk_add_java_jar(<target> SOURCE_DIR <dir> [INCLUDE_JARS <jars or jar targets>...])
# A jar of every .java file under SOURCE_DIR.
function(nbsdk_add_java_jar name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "INCLUDE_JARS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/*.java)
  add_jar(${name} SOURCES ${sources} INCLUDE_JARS ${ARG_INCLUDE_JARS}
          OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/jars)
endfunction()

# nbsdk_add_jvm_tests(SOURCE_DIR <dir> PACKAGE <java package>
#                     CLASSPATH <jar files>... [JVM_ARGS <args>...]
#                     [ENVIRONMENT <VAR=value>...])
# One ctest "jvm.<Class>" for each <Class>Test.java directly in SOURCE_DIR,
# run by JUnit's console runner with the given class path.
function(nbsdk_add_jvm_tests)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;PACKAGE" "CLASSPATH;JVM_ARGS;ENVIRONMENT" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${ARG_SOURCE_DIR}/*Test.java)
  string(REPLACE ";" ":" classpath "${ARG_CLASSPATH};${NBSDK_JUNIT4_JAR};${NBSDK_HAMCREST_JAR}")
  foreach(test IN LISTS tests)
    get_filename_component(class ${test} NAME_WE)
    add_test(NAME jvm.${class}
             COMMAND ${NBSDK_JVM} -Xcheck:jni -Xshare:auto -XX:+UseSerialGC
                     -XX:TieredStopAtLevel=1 -Xmx512m ${ARG_JVM_ARGS} -cp ${classpath}
                     org.junit.runner.JUnitCore ${ARG_PACKAGE}.${class})
    set_tests_properties(jvm.${class} PROPERTIES
      FAIL_REGULAR_EXPRESSION
        "WARNING in native method;WARNING: JNI local refs;SIGPIPE handler modified"
      TIMEOUT 300
      ENVIRONMENT "${ARG_ENVIRONMENT}")
    if(CMAKE_CROSSCOMPILING)
      # An emulated JVM keeps about two cores busy (the translated VM and
      # its compiler and collector threads): ctest counts them, so the tests
      # beside it keep their share of the machine.
      set_property(TEST jvm.${class} PROPERTY PROCESSORS 2)
    endif()
  endforeach()
endfunction()
