# Installation: the static libraries, libnbsdk.so when the Java natives are
# built, the public headers and the CMake package "nbsdk":
#
#   find_package(nbsdk 2.6 REQUIRED)
#   target_link_libraries(app PRIVATE nbsdk::corvanta)
#
# gives the robot platforms (nbsdk::corvanta, with nbsdk::framework beneath
# it) and, when installed, the JNI library as nbsdk::nbsdk. The package finds
# the libraries the targets need itself (nbsdk-config.cmake.in).
include(CMakePackageConfigHelpers)

set(nbsdk_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/nbsdk)
set(nbsdk_installed_targets nubo_framework nbcorvanta)
if(TARGET nbsdk)
  list(APPEND nbsdk_installed_targets nbsdk)
endif()
install(TARGETS ${nbsdk_installed_targets} EXPORT nbsdk-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT nbsdk-targets NAMESPACE nbsdk:: DESTINATION ${nbsdk_cmake_dir})
# `cmake --install --strip` strips libnbsdk.so; the static libraries lose
# their debug information too (their symbols stay, for linking).
foreach(archive nubo_framework nbcorvanta)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:${archive}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# The public headers are the ones an application includes to use the
# platforms, their features, actions, value types and exceptions, composite
# map files, the log receivers and the library's logging, together with
# every header of the tree that these include (found when installing, by
# cmake/nbsdk_public_headers.cmake). Each keeps its include path below
# include/nbsdk; the private headers of internal_include, the headers that
# bring libcurl or OpenSSL and the test headers stay out.
set(nbsdk_public_header_entries
  nubo/robot_platforms/corvanta_core_platform.h
  nubo/robot_platforms/agent/corvanta_agent_platform.h
  nubo/robot_platforms/customer_log_receiver.h
  nubo/robot_platforms/message_log_fetcher.h
  nubo/robot_platforms/objects/composite_map_reader.h
  nubo/robot_platforms/objects/composite_map_writer.h
  nubo/robot_platforms/objects/composite_map_exception.h
  core/exceptions.h
  features/location_provider/points_map.h
  system/util/log_manager.h
  system/util/log_config.h
  system/util/console_log_appender.h
  system/util/file_log_appender.h)
set(nbsdk_public_header_roots
  ${PROJECT_SOURCE_DIR}/framework/src
  ${PROJECT_SOURCE_DIR}/robotplatforms/nbcorvanta/src)
install(CODE "
  set(NBSDK_HEADER_ROOTS \"${nbsdk_public_header_roots}\")
  set(NBSDK_HEADER_ENTRIES \"${nbsdk_public_header_entries}\")
  set(NBSDK_HEADER_DESTINATION \"${NBSDK_INSTALL_INCLUDEDIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/nbsdk_public_headers.cmake\")")

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/nbsdk-config.cmake.in
  ${PROJECT_BINARY_DIR}/nbsdk-config.cmake
  INSTALL_DESTINATION ${nbsdk_cmake_dir})
# 2.6.x answers a request for 2.6 or an older 2.6.y: the headers are the
# interface, and nothing promises them stable across minor versions. The
# file also refuses a consumer of another pointer width (an armhf package
# for an x86_64 program).
write_basic_package_version_file(${PROJECT_BINARY_DIR}/nbsdk-config-version.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/nbsdk-config.cmake
              ${PROJECT_BINARY_DIR}/nbsdk-config-version.cmake
        DESTINATION ${nbsdk_cmake_dir})
