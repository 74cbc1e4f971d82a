# Cross build for the product's 32-bit ARM target (hard-float EABI), with
# Debian's cross compiler and the armhf multiarch -dev packages. Tests run
# under user-mode emulation, so ctest drives the ARM binaries through qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(NBSDK_TARGET_TRIPLE arm-linux-gnueabihf)
set(CMAKE_C_COMPILER ${NBSDK_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${NBSDK_TARGET_TRIPLE}-g++)

# Libraries, headers and CMake package files come from the multiarch paths
# (/usr/lib/arm-linux-gnueabihf, /usr/include/arm-linux-gnueabihf); never from
# the host's x86_64 directories.
set(CMAKE_LIBRARY_ARCHITECTURE ${NBSDK_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${NBSDK_TARGET_TRIPLE} /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/include/x86_64-linux-gnu)

# The ARM dynamic loader and libc come from libc6:armhf at their usual
# multiarch places, so qemu needs no -L prefix. (Pointing -L at the cross
# toolchain's own runtime mixes two libc builds, and guests that start a
# thread or fork then crash.)
find_program(NBSDK_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NBSDK_QEMU_ARM})

# The target's JVM, for the JVM tests (Debian's openjdk-17-jre-headless:armhf
# beside the host's JDK): cmake/nbsdk_java.cmake runs it under the emulator.
set(NBSDK_TARGET_JAVA_HOME /usr/lib/jvm/java-17-openjdk-armhf)
